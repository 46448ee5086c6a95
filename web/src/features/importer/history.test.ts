// The importer's kept history, its account options and the texts of a finished import.
import { describe, expect, it } from "vitest";
import {
  accountOption,
  completionSummary,
  historyEntry,
  historyLine,
  logTime,
  parseHistory,
  readImportEvent,
  withEntry,
  type HistoryEntry,
} from "./history";

const entry = (n: number): HistoryEntry => ({ id: `${n}-123`, accountMeliUserId: "123", accountLabel: "Loja", createdAt: new Date(n).toISOString() });

describe("import history", () => {
  it.each([
    ["nothing stored", null],
    ["text that is not JSON", "{oops"],
    ["an object", '{"id":"1"}'],
    ["a number", "7"],
  ])("%s reads as an empty history", (_name, text) => {
    expect(parseHistory(text)).toEqual([]);
  });

  it("drops entries without text id, account and time, and keeps the first 30", () => {
    const stored = [
      { id: 1, accountMeliUserId: "1", createdAt: "x" },
      { id: "a", createdAt: "x" },
      { id: "b", accountMeliUserId: 5, createdAt: "x" },
      "nada",
      null,
      ...Array.from({ length: 31 }, (_, i) => entry(i)),
    ];
    const history = parseHistory(JSON.stringify(stored));
    expect(history.map((e) => e.id)).toEqual(Array.from({ length: 30 }, (_, i) => `${i}-123`));
  });

  it("a 31st entry pushes the oldest out; the same id replaces the older copy", () => {
    const thirty = Array.from({ length: 30 }, (_, i) => entry(30 - i));
    const next = withEntry(thirty, entry(31));
    expect(next).toHaveLength(30);
    expect(next[0].id).toBe("31-123");
    expect(next.map((e) => e.id)).not.toContain("1-123");
    const again = withEntry(next, { ...entry(20), accountLabel: "Nova" });
    expect(again.filter((e) => e.id === "20-123")).toEqual([{ ...entry(20), accountLabel: "Nova" }]);
    expect(again[0].id).toBe("20-123");
    expect(again).toHaveLength(30);
  });

  it("an entry carries the event's figures and the account's label, or the selector when it is not listed", () => {
    const event = { type: "complete" as const, batchDirectory: "D:\\saida\\lote-1", reportPath: "D:\\saida\\lote-1\\relatorio.md", items: 3, userProducts: 2, groupedSaleConditions: 1, failures: 0 };
    const when = new Date("2026-12-05T14:07:09.000Z");
    const options = [{ value: "123456789", label: "Loja Centro" }];
    expect(historyEntry(event, "123456789", options, when)).toEqual({
      id: `${when.getTime()}-123456789`,
      accountMeliUserId: "123456789",
      accountLabel: "Loja Centro",
      createdAt: "2026-12-05T14:07:09.000Z",
      batchDirectory: "D:\\saida\\lote-1",
      reportPath: "D:\\saida\\lote-1\\relatorio.md",
      items: 3,
      userProducts: 2,
      groupedSaleConditions: 1,
      failures: 0,
    });
    expect(historyEntry(event, "555", options, when).accountLabel).toBe("555");
  });

  it("reads a stored field of another type as absent: a dash for a figure, the selector for the label, no folder", () => {
    const stored = [{ ...entry(1), accountLabel: { nome: "Loja" }, batchDirectory: 5, items: 4, userProducts: "2", groupedSaleConditions: null, failures: 0 }];
    const [read] = parseHistory(JSON.stringify(stored));
    expect(read).toEqual({ ...entry(1), accountLabel: "123", items: 4, failures: 0 });
    expect(historyLine(read)).toBe("4 MLB · — MLBU · — agrupadas · 0 falhas");
  });
});

describe("account option", () => {
  it.each([
    [{ id: "a", meliUserId: 123, label: "Loja", clientName: "Cliente" }, { value: "123", label: "Loja" }],
    [{ id: "a", meli_user_id: "77", label: "", client_name: "Casa & Jardim", nickname: "CJ" }, { value: "77", label: "Casa & Jardim" }],
    [{ id: "a", meliUserId: 9, nickname: "APELIDO", name: "Nome" }, { value: "9", label: "APELIDO" }],
    [{ id: "a", meliUserId: 9 }, { value: "9", label: "—" }],
  ])("%j", (account, option) => {
    expect(accountOption(account)).toEqual(option);
  });
});

describe("import events", () => {
  it.each([
    ["a progress line", { type: "progress", message: "Lendo 3 referências…" }, { kind: "progress", message: "Lendo 3 referências…" }],
    [
      "a completion with figures of another type",
      { type: "complete", batchDirectory: { path: "D:\\x" }, reportPath: "D:\\x\\r.md", items: "3", userProducts: 2, groupedSaleConditions: null, failures: [1] },
      { kind: "complete", event: { type: "complete", reportPath: "D:\\x\\r.md", userProducts: 2 } },
    ],
    ["a line whose message is not text", { type: "progress", message: { text: "x" } }, null],
    ["null", null, null],
    ["a list", [{ type: "complete" }], null],
    ["text", "complete", null],
  ])("%s", (_name, event, read) => {
    expect(readImportEvent(event)).toEqual(read);
  });

  it("a completion without figures reads as an empty package, drawn with dashes", () => {
    const read = readImportEvent({ type: "complete", items: "5", failures: "2" });
    if (read?.kind !== "complete") throw new Error("not a completion");
    expect(completionSummary(read.event).title).toBe("Pacote sem anúncios");
    expect(historyLine(historyEntry(read.event, "123", [], new Date(0)))).toBe("— MLB · — MLBU · — agrupadas · — falhas");
  });
});

describe("completion summary", () => {
  it.each([
    [{ items: 5, failures: 2 }, "warning", "Pacote concluído com falhas", "Pacote gerado com 5 anúncio(s), mas 2 referência(s) não entraram — confira o relatório do lote."],
    [{ items: 0, failures: 0 }, "warning", "Pacote sem anúncios", "Nenhum anúncio foi importado deste Markdown — confira se o arquivo tem referências de MLB desta conta."],
    [{ items: 5, failures: 0 }, "positive", "Pacote concluído", "Pacote importado com sucesso — 5 anúncio(s), nenhuma falha."],
  ])("%j", (figures, tone, title, message) => {
    expect(completionSummary({ type: "complete", ...figures })).toEqual({ tone, title, message });
  });
});

it("log time is hours, minutes and seconds with two digits each", () => {
  expect(logTime(new Date(2026, 11, 5, 9, 3, 7))).toBe("09:03:07");
});
