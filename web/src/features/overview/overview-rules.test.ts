import { describe, expect, it } from "vitest";
import type { AccountSummary, RankingRow, StripCard } from "./overview-model";
import {
  accountLine,
  caseAgeText,
  coverageFill,
  freshnessText,
  growthText,
  headerDescription,
  narrativeDateText,
  rankingCells,
  sortAccounts,
  stripActionLabel,
  stripNote,
  stripPressed,
} from "./overview-rules";

const summary = (name: string, revenue: number | null, roas: number | null): AccountSummary => ({ accountId: name, name, revenue, roas }) as AccountSummary;

describe("the order of the accounts", () => {
  const list = [summary("Zeta", 100, null), summary("Beta", 300, 2), summary("Água", 300, 5), summary("Ágata", null, 2), summary("alfa", 50, null)];
  it("by revenue: larger first, ties by name in Portuguese, without revenue last", () => {
    expect(sortAccounts(list, "porFaturamento").map((a) => a.name)).toEqual(["Água", "Beta", "Zeta", "alfa", "Ágata"]);
  });
  it("by ROAS: those without ROAS go last, ties by name", () => {
    expect(sortAccounts(list, "porRoas").map((a) => a.name)).toEqual(["Água", "Ágata", "Beta", "alfa", "Zeta"]);
  });
});

const card = (destino: StripCard["destino"], medida: StripCard["medida"] = { tipo: "exato", valor: 1 }): StripCard => ({
  id: "c",
  rotulo: "R",
  medida,
  formato: "contagem",
  legendas: [],
  procedencia: "De onde vem.",
  destino,
});

describe("the state strip", () => {
  const off = { onlyCritical: false, order: "porFaturamento" } as const;
  const on = { onlyCritical: true, order: "porRoas" } as const;
  it.each([
    ["critical, filter off", card({ filtro: "critico", secao: "precisa-de-voce" }), off, "Ver só os críticos", false],
    ["critical, filter on", card({ filtro: "critico", secao: "precisa-de-voce" }), on, "Limpar o filtro", true],
    ["by revenue, current", card({ filtro: "porFaturamento", secao: "carteira" }), off, "Ordenar por faturamento", true],
    ["by revenue, not current", card({ filtro: "porFaturamento", secao: "carteira" }), on, "Ordenar por faturamento", false],
    ["by ROAS, current", card({ filtro: "porRoas", secao: "carteira" }), on, "Ordenar por ROAS", true],
    ["section: what needs you", card({ secao: "precisa-de-voce" }), on, "Ir para o que precisa de você", undefined],
    ["section: ranking", card({ secao: "ranking" }), off, "Ver depois de cada mudança", undefined],
    ["section: portfolio", card({ secao: "carteira" }), off, "Ir para a carteira", undefined],
  ] as const)("%s", (_name, c, view, label, pressed) => {
    expect(stripActionLabel(c, view)).toBe(label);
    expect(stripPressed(c, view)).toBe(pressed);
  });

  it("the tooltip puts the reason before the source when the value is not exact", () => {
    expect(stripNote(card({ secao: "ranking" }))).toBe("De onde vem.");
    expect(stripNote(card({ secao: "ranking" }, { tipo: "peloMenos", valor: 3, motivo: "Lista cheia." }))).toBe("Lista cheia.\n\nDe onde vem.");
    expect(stripNote(card({ secao: "ranking" }, { tipo: "naoMedido", motivo: "Sem dados." }))).toBe("Sem dados.\n\nDe onde vem.");
  });
});

describe("the age of a case", () => {
  const now = Date.parse("2026-12-05T00:01:00-03:00");
  it.each([
    ["created yesterday at 23:59, two minutes ago", "2026-12-04T23:59:00-03:00", "aberto hoje"],
    ["in the future", "2026-12-06T10:00:00Z", "aberto hoje"],
    ["exactly one day", "2026-12-04T00:01:00-03:00", "aberto há 1 dia"],
    ["47 hours", "2026-12-03T01:01:00-03:00", "aberto há 1 dia"],
    ["ten days", "2026-11-25T00:00:00-03:00", "aberto há 10 dias"],
    ["unreadable", "ontem", undefined],
    ["missing", null, undefined],
  ])("%s", (_name, createdAt, text) => {
    expect(caseAgeText(createdAt, now)).toBe(text);
  });
});

describe("the texts of a client block", () => {
  it.each([
    [undefined, undefined],
    [{ direction: "up" }, { text: "sem base no período anterior", tone: "neutral" }],
    [{ deltaPercent: 12.34, direction: "up" }, { text: "+12,3% vs. período anterior", tone: "positive" }],
    [{ deltaPercent: -8, direction: "down" }, { text: "-8% vs. período anterior", tone: "negative" }],
    [{ deltaPercent: 0, direction: "flat" }, { text: "0% vs. período anterior", tone: "neutral" }],
  ])("growth %j", (growth, expected) => {
    expect(growthText(growth)).toEqual(expected);
  });

  it("freshness: synchronised or updated at the hour, warning from 90 minutes", () => {
    const now = Date.parse("2026-12-05T13:00:00Z");
    const fresh = freshnessText({ asOf: "2026-12-05T11:31:00Z", source: "daily_sync" }, now);
    expect(fresh?.text).toMatch(/^sincronizado \d\d:31$/);
    expect(fresh?.warning).toBe(false);
    expect(freshnessText({ asOf: "2026-12-05T11:30:00Z", source: "manual" }, now)).toMatchObject({ warning: true });
    expect(freshnessText({ asOf: "2026-12-05T11:30:00Z", source: "manual" }, now)?.text).toMatch(/^atualizado /);
    expect(freshnessText({ asOf: "nunca", source: "daily_sync" }, now)).toBeUndefined();
    expect(freshnessText(undefined, now)).toBeUndefined();
  });

  it("the account line falls back on each part", () => {
    const base = { nickname: null, meliUserId: null, level: null } as unknown as AccountSummary;
    expect(accountLine(base)).toBe("sem apelido · MELI —");
    expect(accountLine({ ...base, nickname: "LJ", meliUserId: "9", level: { levelLabel: "Verde", powerSellerStatus: "gold" } })).toBe("LJ · MELI 9 · Verde");
    expect(accountLine({ ...base, level: { powerSellerLabel: "Líder", levelLabel: "Verde" } })).toBe("sem apelido · MELI — · Líder");
  });

  it("the narrative's date, or the text for an unreadable one", () => {
    expect(narrativeDateText("2026-12-05T12:15:00Z")).toMatch(/^Avaliação gerada por IA em 05\/12 \d\d:15\.$/);
    expect(narrativeDateText("não é data")).toBe("Avaliação por IA — data de geração indisponível.");
  });

  it("the header counts clients and accounts in the singular for one", () => {
    expect(headerDescription("Aurora", undefined)).toBe("Aurora");
    expect(headerDescription("Aurora", { clientsVisible: 1, accountsVisible: 1 })).toBe("Aurora · 1 cliente · 1 conta");
    expect(headerDescription("Aurora", { clientsVisible: 0, accountsVisible: 3 })).toBe("Aurora · 0 clientes · 3 contas");
  });
});

describe("the rail and the ranking", () => {
  it.each([
    [3, 4, 75],
    [0, 0, 0],
    [5, 4, 100],
    [-1, 4, 0],
  ])("coverage %s of %s fills %s%%", (covered, visible, fill) => {
    expect(coverageFill(covered, visible)).toBe(fill);
  });

  const row = (medicao: RankingRow["medicao"]): RankingRow => ({ operacao: "op", rotulo: "Op", frase: "", anuncios: 1, contas: 1, mudancas: 3, medicao });

  it("a growth row measured for sales but not for visits keeps its sales and spans the visit columns", () => {
    const cells = rankingCells(row({ mensuraveis: 9, venda: { subiram: 5, cairam: 1 }, visita: { tipo: "naoMedido", motivo: "sem coleta" } }), true);
    expect(cells).toEqual([
      { kind: "count", value: 9 },
      { kind: "count", value: 5 },
      { kind: "count", value: 3 },
      { kind: "count", value: 1 },
      { kind: "unmeasured", text: "não medido: sem coleta", span: 4 },
    ]);
  });

  it("a row not measured at all is one cell over every measurement column", () => {
    expect(rankingCells(row({ tipo: "naoMedido", motivo: "janela aberta" }), true)).toEqual([{ kind: "unmeasured", text: "janela aberta", span: 8 }]);
    expect(rankingCells(row({ tipo: "naoMedido", motivo: "janela aberta" }), false)).toEqual([{ kind: "unmeasured", text: "janela aberta", span: 5 }]);
  });

  it("a maintenance row has no sales columns; unchanged visits are the rest", () => {
    expect(rankingCells(row({ mensuraveis: 6, venda: { subiram: 0, cairam: 0 }, visita: { comparaveis: 6, ganharam: 1, perderam: 2 } }), false).map((c) => (c.kind === "count" ? c.value : c.text))).toEqual([6, 6, 1, 3, 2]);
  });
});
