import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { OverviewShape, type AccountSummary, type Overview } from "./overview-model";
import { OpenCasesShape } from "./overview-queries";
import {
  campaignsText,
  coverageText,
  headerDescription,
  healthBadgeText,
  rankingCells,
  stripActionLabel,
  stripNote,
  stripValue,
  sumOf,
  waitingText,
} from "./overview-rules";

const read = (answer: unknown): Overview => readAnswer(OverviewShape, answer);
const account = (fields: Record<string, unknown>) => read({ accounts: [{ accountId: "acc-1", ...fields }] }).accounts.rows[0];
const card = (fields: Record<string, unknown>) => read({ faixa: { cartoes: [{ id: "c", ...fields }] } }).faixa.cartoes.rows[0];
const row = (medicao: unknown) => read({ ranking: { crescimento: [{ operacao: "op", medicao }] } }).ranking.crescimento.rows[0];
const view = { onlyCritical: false, order: "porFaturamento" } as const;

describe("reading the overview", () => {
  it.each([
    ["a list", []],
    ["null", null],
    ["a text", "visão geral"],
    ["a number", 42],
  ])("an answer that is %s fails as the request", (_name, answer) => {
    expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    ["an empty record", {}],
    ["every part of another type", { period: "x", coverage: [], faixa: 3, ranking: null, accounts: {}, limitations: "x" }],
    ["null lists", { faixa: { cartoes: null }, ranking: { crescimento: null, manutencao: null }, accounts: null, limitations: null }],
  ])("%s reads as an overview with its parts absent and no rows", (_name, answer) => {
    const overview = read(answer);
    expect(overview.faixa).toEqual({ cartoes: { rows: [], leftOut: 0 } });
    expect(overview.accounts).toEqual({ rows: [], leftOut: 0 });
    expect([overview.ranking.crescimento, overview.ranking.manutencao]).toEqual([{ rows: [], leftOut: 0 }, { rows: [], leftOut: 0 }]);
    expect(overview.ranking.titulo).toBeUndefined();
    expect(overview.limitations).toEqual([]);
    expect(headerDescription("Aurora", overview.coverage)).toBe("Aurora · — clientes · — contas");
    expect(coverageText(overview.coverage.accountsInTotals, overview.coverage.accountsVisible)).toBe("—/—");
  });

  it("cards, ranking rows and accounts without their key are left out and counted", () => {
    const overview = read({
      faixa: { cartoes: [{ id: "ok" }, { rotulo: "sem id" }, { id: "  " }, "cartão"] },
      ranking: { crescimento: [{ operacao: "price.update" }, { operacao: 7 }], manutencao: [null] },
      accounts: [{ accountId: "acc-1" }, { name: "Sem id" }, { accountId: "" }],
    });
    expect([overview.faixa.cartoes.rows.map((c) => c.id), overview.faixa.cartoes.leftOut]).toEqual([["ok"], 3]);
    expect([overview.ranking.crescimento.rows.map((r) => r.operacao), overview.ranking.crescimento.leftOut, overview.ranking.manutencao.leftOut]).toEqual([
      ["price.update"],
      1,
      1,
    ]);
    expect([overview.accounts.rows.map((a) => a.accountId), overview.accounts.leftOut]).toEqual([["acc-1"], 2]);
  });

  const accountCases: [string, Record<string, unknown>, (a: AccountSummary) => unknown, unknown][] = [
    ["revenue as text", { revenue: "120.500" }, (a) => a.revenue, undefined],
    ["nickname null", { nickname: null }, (a) => a.nickname, undefined],
    ["a missing health score has no badge", { healthScore: null }, (a) => a.healthScore, undefined],
    ["a health score of another type", { healthScore: { score: "88", band: 3, causes: "x" } }, (a) => healthBadgeText(a.healthScore!), "— · —"],
    ["the causes null", { healthScore: { score: 31, band: "critico", causes: null } }, (a) => a.healthScore?.causes, []],
    ["campaigns missing", {}, (a) => campaignsText(a.campaigns), "— promoção(ões) · — de ads"],
    ["one campaign count as text", { campaigns: { promotionsActive: 2, adsActive: "3" } }, (a) => sumOf(a.campaigns?.promotionsActive, a.campaigns?.adsActive), undefined],
    ["signals as text", { openSignals: "2", pendingProposals: 3 }, (a) => waitingText(a.openSignals, a.pendingProposals), "— sinais · 3 propostas"],
    ["the ads coverage a flag of another type", { coverage: { ads: { covered: "sim" } } }, (a) => a.coverage?.ads?.covered, undefined],
    ["the listings counts as text", { listings: { active: "120", paused: 8 } }, (a) => a.listings, { paused: 8 }],
  ];
  it.each(accountCases)("an account with %s", (_name, fields, pick, expected) => {
    expect(pick(account(fields))).toEqual(expected);
  });

  it.each([
    ["an exact value as text", { medida: { tipo: "exato", valor: "182450" }, formato: "dinheiro" }, undefined],
    ["an unknown kind of value", { medida: { tipo: "estimado", valor: 3 }, formato: "dinheiro" }, undefined],
    ["an unknown format", { medida: { tipo: "exato", valor: 3 }, formato: "euros" }, undefined],
    ["at least, without its reason", { medida: { tipo: "peloMenos", valor: 4 }, formato: "razao" }, { measure: { tipo: "peloMenos", valor: 4, motivo: "" }, format: "razao" }],
    ["not measured, whatever the format", { medida: { tipo: "naoMedido", motivo: "Sem dados." } }, { measure: { tipo: "naoMedido", motivo: "Sem dados." }, format: "contagem" }],
  ])("a strip card with %s", (_name, fields, value) => {
    expect(stripValue(card(fields))).toEqual(value);
  });

  it("a strip card without a readable destination has no action, and its note is the source alone", () => {
    const c = card({ destino: { filtro: "tudo", secao: 5 }, procedencia: "Pedidos pagos.", legendas: ["uma", 2, null] });
    expect(stripActionLabel(c, view)).toBeUndefined();
    expect(stripNote(c)).toBe("Pedidos pagos.");
    expect(c.legendas).toEqual(["uma"]);
    expect(stripActionLabel(card({ destino: { secao: "ranking" } }), view)).toBe("Ver depois de cada mudança");
  });

  const cells = (medicao: unknown) => rankingCells(row(medicao), true).map((c) => (c.kind === "count" ? (c.value ?? "—") : `${c.text}/${c.span}`));
  it.each([
    ["not a record", "medido", ["—/8"]],
    ["not measured without a reason", { tipo: "naoMedido" }, ["/8"]],
    ["sales counts as text", { mensuraveis: 9, venda: { subiram: "5", cairam: 1 }, visita: { comparaveis: 8, ganharam: 3, perderam: 2 } }, [9, "—", "—", 1, 8, 3, 3, 2]],
    ["visits null", { mensuraveis: 9, venda: { subiram: 5, cairam: 1 }, visita: null }, [9, 5, 3, 1, "—", "—", "—", "—"]],
    ["visits of another kind", { mensuraveis: 2, venda: null, visita: { tipo: "outro", comparaveis: 2, ganharam: 1, perderam: 1 } }, [2, "—", "—", "—", 2, 1, 0, 1]],
  ])("a ranking measurement %s", (_name, medicao, expected) => {
    expect(cells(medicao)).toEqual(expected);
  });
});

describe("reading the open cases", () => {
  it.each([
    ["a record", { cases: [] }],
    ["null", null],
    ["a text", "casos"],
  ])("an answer that is %s fails as the request", (_name, answer) => {
    expect(() => readAnswer(OpenCasesShape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("cases without an id are left out and counted; fields of another type read as absent", () => {
    const { rows, leftOut } = readAnswer(OpenCasesShape, [
      { id: "case-a", title: "Queda", priority: 3, accountName: null, createdAt: 1733400000, summary: ["x"] },
      { id: 12, title: "Número" },
      { title: "Sem id" },
      "caso",
    ]);
    expect(rows).toEqual([{ id: "case-a", title: "Queda" }]);
    expect(leftOut).toBe(3);
  });
});
