import { afterEach, describe, expect, it } from "vitest";
import {
  ACTION_ERRORS,
  actionErrors,
  actionPayload,
  chatNote,
  downloadName,
  initialActionForm,
  noteSlug,
  readActionResult,
  titleSuggestion,
  type ActionForm,
} from "./answer-rules";

describe("titleSuggestion", () => {
  it.each([
    ["a second-level heading, without its hashes", "\n\n## Vendas da semana\n\nTexto", "Vendas da semana"],
    ["the first line with text, CRLF lines", "  \r\n   Resumo do mês  \r\nmais", "Resumo do mês"],
    ["a line of hashes only is skipped", "###\n####### sete", "# sete"],
    ["nothing", " \n\t\n", ""],
    ["cut to 80 without trailing blanks", `${"a".repeat(79)} bcd`, "a".repeat(79)],
  ])("%s", (_name, markdown, expected) => {
    expect(titleSuggestion(markdown)).toBe(expected);
  });
});

describe("chatNote", () => {
  const zones = ["America/Sao_Paulo", "UTC"];
  const before = process.env.TZ;
  afterEach(() => {
    // Assigning undefined would set the text "undefined".
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  });

  // 23:30 in São Paulo is the next day in UTC: the note's date and time are the UTC ones.
  it.each(zones)("names and writes the note in UTC dates, in %s", (zone) => {
    process.env.TZ = zone;
    const time = new Date("2026-12-06T02:30:05.120Z");
    const note = chatNote({ typedTitle: "  Análise de Preço: Fone  ", markdown: "## Texto\n\nCorpo.", accountName: 'Loja "Centro"\\\r\n\t', time });
    expect(note.title).toBe("Análise de Preço: Fone");
    expect(note.path).toBe("03-Relatorios/Chat/2026-12-06-analise-de-preco-fone-023005.md");
    expect(note.content).toBe(
      [
        "---",
        "created: 2026-12-06T02:30:05.120Z",
        "source: quorvane-chat",
        'account: "Loja \\"Centro\\"\\\\\\r\\n\\t"',
        "tags:",
        "  - quorvane",
        "  - chat",
        "  - relatorio",
        "---",
        "",
        "# Análise de Preço: Fone",
        "",
        "## Texto\n\nCorpo.",
        "",
      ].join("\n"),
    );
    const untitled = chatNote({ typedTitle: " ", markdown: "x", accountName: "Carteira", time });
    expect(untitled.title).toBe("Nota do Chat 2026-12-06 02:30");
    expect(untitled.path).toBe("03-Relatorios/Chat/2026-12-06-nota-do-chat-2026-12-06-02-30-023005.md");
    expect(untitled.content).toContain('\naccount: "Carteira"\n');
  });

  it("leaves the account line out for a blank account", () => {
    const note = chatNote({ typedTitle: "T", markdown: "x", accountName: " ", time: new Date("2026-01-02T03:04:05Z") });
    expect(note.content).not.toContain("account:");
  });

  it.each([
    ["accents and symbols", "Ação — Preço & Estoque!", "acao-preco-estoque"],
    ["nothing left", "—!!—", "analise"],
    ["cut to 70", "x".repeat(90), "x".repeat(70)],
  ])("slugs %s", (_name, title, slug) => {
    expect(noteSlug(title)).toBe(slug);
  });

  it("puts the folders into the download's name", () => {
    expect(downloadName("03-Relatorios/Chat/a.md")).toBe("03-Relatorios__Chat__a.md");
  });
});

describe("Criar ação", () => {
  const form = (fields: Partial<ActionForm>): ActionForm => ({ ...initialActionForm("Título bom"), ...fields });
  const proposal = (fields: Partial<ActionForm>) => form({ kind: "proposal", ...fields });

  it.each([
    ["a good case", form({}), []],
    ["a short title", form({ title: " ab " }), [ACTION_ERRORS.title]],
    ["a long title", form({ title: "x".repeat(241) }), [ACTION_ERRORS.title]],
    ["a due date of another form", form({ dueDate: "05/12/2026" }), [ACTION_ERRORS.dueDate]],
    ["a task due date", form({ kind: "task", dueDate: "2026-1-5" }), [ACTION_ERRORS.dueDate]],
    ["a lower-case listing id", proposal({ itemId: " mlb123 " }), []],
    ["a blank inside the listing id", proposal({ itemId: "MLB 123" }), [ACTION_ERRORS.itemId]],
    ["a proposal ignores the due date", proposal({ itemId: "MLB1", dueDate: "amanhã" }), []],
    ["quantity 0", proposal({ itemId: "MLB1", operationType: "listing.stock.update", quantity: "0" }), []],
    ["quantity 999999", proposal({ itemId: "MLB1", operationType: "listing.stock.update", quantity: "999999" }), []],
    ["quantity 1000000", proposal({ itemId: "MLB1", operationType: "listing.stock.update", quantity: "1000000" }), [ACTION_ERRORS.quantity]],
    ["quantity 2.5", proposal({ itemId: "MLB1", operationType: "listing.stock.update", quantity: "2.5" }), [ACTION_ERRORS.quantity]],
    ["no quantity", proposal({ itemId: "MLB1", operationType: "listing.stock.update" }), [ACTION_ERRORS.quantity]],
    [
      "every error in order",
      proposal({ title: "", itemId: "123", operationType: "listing.stock.update", quantity: "-1" }),
      [ACTION_ERRORS.title, ACTION_ERRORS.itemId, ACTION_ERRORS.quantity],
    ],
  ])("checks %s", (_name, input, errors) => {
    expect(actionErrors(input)).toEqual(errors);
  });

  it.each([
    ["case", form({ title: " Caso ", priority: "high", dueDate: "2026-12-20" }), { kind: "case", title: "Caso", priority: "high", dueDate: "2026-12-20" }],
    ["case without due date", form({}), { kind: "case", title: "Título bom", priority: "medium" }],
    ["task", form({ kind: "task", priority: "low" }), { kind: "task", title: "Título bom" }],
    ["pause", proposal({ itemId: " mlb123 ", quantity: "5" }), { kind: "proposal", title: "Título bom", operationType: "listing.pause", itemId: "MLB123" }],
    [
      "stock",
      proposal({ itemId: "MLB9", operationType: "listing.stock.update", quantity: " 40 " }),
      { kind: "proposal", title: "Título bom", operationType: "listing.stock.update", itemId: "MLB9", value: 40 },
    ],
  ])("sends a %s", (_name, input, payload) => {
    expect(actionPayload(input)).toEqual(payload);
  });

  it("reads each kind of result", () => {
    expect(readActionResult({ kind: "proposal", result: { id: "prop-9", operationType: "listing.pause", nextStep: "Aprovar" } }, "proposal")).toEqual({
      kind: "proposal",
      id: "prop-9",
      operationType: "listing.pause",
      nextStep: "Aprovar",
    });
    expect(readActionResult({ kind: "case", result: { case: { id: "case-3" } } }, "case")).toEqual({ kind: "case", id: "case-3" });
    expect(readActionResult({ result: { id: "task-4" } }, "task")).toEqual({ kind: "task", id: "task-4" });
  });
});
