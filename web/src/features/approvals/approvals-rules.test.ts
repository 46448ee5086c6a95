import { describe, expect, it } from "vitest";
import {
  canContinueCleanup,
  cleanupButtonText,
  cleanupConfirmText,
  cleanupCountKeyPart,
  cleanupCountText,
  cleanupSummary,
  COUNT_REASONS,
  executeAllNotes,
  queueCount,
  readCleanupAnswer,
  tabBadge,
  undoOutcome,
  undoPublicationNote,
  undoRule,
  undoToast,
  visibleApproved,
  withoutProposal,
} from "./approvals-rules";

describe("queue counts", () => {
  it.each([
    ["loading", { loading: true, failed: false, fetched: 0 }, 0, { kind: "loading" }, null],
    ["failed", { loading: false, failed: true, fetched: 0 }, 0, { kind: "unmeasured", reason: "falha ao carregar a fila pendente" }, { text: "não medido", muted: true }],
    ["below the limit", { loading: false, failed: false, fetched: 49 }, 49, { kind: "exact", count: 49 }, { text: "49", muted: false }],
    ["at the limit", { loading: false, failed: false, fetched: 50 }, 50, { kind: "atLeast", count: 50 }, { text: "pelo menos 50", muted: false }],
    // The count may differ from what was fetched (kept proposals, a filter): the fetch decides.
    ["a filtered count of a full list", { loading: false, failed: false, fetched: 50 }, 7, { kind: "atLeast", count: 7 }, { text: "pelo menos 7", muted: false }],
    ["empty", { loading: false, failed: false, fetched: 0 }, 0, { kind: "exact", count: 0 }, { text: "0", muted: false }],
  ])("%s", (_name, list, count, expected, badge) => {
    const measured = queueCount(list, count, COUNT_REASONS.pending);
    expect(measured).toMatchObject(expected);
    expect(tabBadge(measured)).toEqual(badge);
  });
});

describe("what each list shows", () => {
  const p = (id: string) => ({ id });
  it("takes out of the approved list what is handled in the pending one, and keeps approved ones acted on", () => {
    const fetched = [p("a"), p("b"), p("c")];
    const engagedPending = new Map([["b", p("b")], ["x", p("x")]]);
    const engagedApproved = new Map([["c", p("c")], ["d", p("d")], ["x", p("x")]]);
    expect(visibleApproved(fetched, engagedPending, engagedApproved).map((q) => q.id)).toEqual(["a", "c", "d"]);
  });

  it("lists the open cases that have no proposal", () => {
    expect(withoutProposal([{ id: "1", operationProposalId: null }, { id: "2", operationProposalId: "prop-1" }])).toEqual([{ id: "1", operationProposalId: null }]);
  });

  it.each([
    [10, 0, []],
    [50, 0, ["neutral"]],
    [3, 1, ["negative"]],
    [60, 4, ["neutral", "negative"]],
  ])("execute-all with %i approved and %i expired has notes %j", (a, e, tones) => {
    const notes = executeAllNotes(a, e);
    expect(notes.map((n) => n.tone)).toEqual(tones);
    if (e > 1) expect(notes.at(-1)?.text).toBe(`${e} delas já expiraram e serão recusadas pelo Quorvane — o lote segue nas demais.`);
  });
});

describe("clean-up words", () => {
  it.each([
    ["none to delete", 0, ["expired"], null, "Não há proposta vencida a excluir de todos os clientes."],
    ["none to close", 0, ["execution_interrupted"], "Loja Centro", "Não há proposta interrompida no meio a encerrar do cliente Loja Centro."],
    ["none to clean, three kinds", 0, ["execution_interrupted", "expired", "rejected"], null, "Não há proposta vencida, recusada e interrompida no meio a limpar de todos os clientes."],
    ["one", 1, ["rejected", "expired"], null, "1 proposta(s) vencida e recusada de todos os clientes."],
    ["several", 4, ["expired", "rejected"], "Loja Centro", "4 proposta(s) vencidas e recusadas do cliente Loja Centro."],
  ])("count preview: %s", (_name, total, statuses, client, text) => {
    expect(cleanupCountText(total, statuses, client)).toBe(text);
  });

  it("keys the count by the chosen statuses in their canonical order", () => {
    expect(cleanupCountKeyPart(["execution_interrupted", "rejected", "expired", "rejected"])).toBe("expired+rejected+execution_interrupted");
  });

  it("lets an unknown count through but not a zero or nothing chosen", () => {
    expect([canContinueCleanup(["expired"], null), canContinueCleanup(["expired"], 0), canContinueCleanup([], 3), canContinueCleanup(["expired"], 2)]).toEqual([
      true,
      false,
      false,
      true,
    ]);
  });

  it.each([
    [["execution_interrupted"], "Encerrar todas as interrompidas no meio", "tira da fila"],
    [["expired", "failed"], "Excluir todas as vencidas e que falharam", "exclui"],
    [["execution_interrupted", "expired"], "Excluir as vencidas e encerrar as interrompidas no meio", "tira da fila"],
  ])("confirm step of %j", (statuses, button, verb) => {
    expect(cleanupButtonText(statuses)).toBe(button);
    expect(cleanupConfirmText(2, statuses, null)).toContain(`Isto ${verb} 2 proposta(s) `);
    expect(cleanupConfirmText(null, statuses, null)).toContain(`Isto ${verb} TODAS as propostas `);
    expect(cleanupConfirmText(2, statuses, null).includes("Encerrar não desfaz nada no Mercado Livre")).toBe(statuses.includes("execution_interrupted"));
  });

  it.each([
    ["nothing", { deleted: 0, byStatus: {} }, "Nenhuma proposta foi excluída — não havia nada a limpar nesse escopo."],
    ["no breakdown", { deleted: 2, byStatus: {} }, "2 propostas excluídas."],
    ["one kind, one", { deleted: 1, byStatus: { expired: 1 } }, "1 proposta vencida excluída."],
    ["one kind, several", { deleted: 3, byStatus: { rejected: 3 } }, "3 propostas recusadas excluídas."],
    ["several kinds, largest first", { deleted: 4, byStatus: { rejected: 1, expired: 3 } }, "4 propostas excluídas: 3 propostas vencidas, 1 proposta recusada."],
    [
      "deleted and closed",
      { deleted: 1, byStatus: { failed: 1, execution_interrupted: 2 } },
      "1 proposta que falhou excluída. 2 propostas interrompidas no meio encerradas — elas saem da fila, e o registro delas continua guardado.",
    ],
    [
      "only one closed",
      { deleted: 0, byStatus: { execution_interrupted: 1 } },
      "1 proposta interrompida no meio encerrada — ela sai da fila, e o registro dela continua guardado.",
    ],
  ])("summary: %s", (_name, answer, text) => {
    expect(cleanupSummary(answer)).toBe(text);
  });

  it("keeps the counts above zero, and without a total adds up what was deleted", () => {
    expect(readCleanupAnswer({ deleted: 2, byStatus: { expired: 2, rejected: 0, failed: undefined } })).toEqual({ deleted: 2, byStatus: { expired: 2 } });
    expect(readCleanupAnswer({ byStatus: { expired: 3, rejected: 1, execution_interrupted: 2 } })).toEqual({
      deleted: 4,
      byStatus: { expired: 3, rejected: 1, execution_interrupted: 2 },
    });
    expect(readCleanupAnswer({})).toEqual({ deleted: 0, byStatus: {} });
  });
});

describe("undo", () => {
  it.each([
    ["listing.content.update", { kind: "reverse", label: "Desfazer" }],
    ["promotion.item.indicate", { kind: "reverse", label: "Desfazer" }],
    ["listing.publish", { kind: "pause", label: "Pausar o anúncio" }],
    ["inventory.stock.update", { kind: "none" }],
    ["listing.price.update", { kind: "none", reason: 'A operação "listing.price.update" não tem desfazer definido nesta versão — nenhuma ação será tentada.' }],
  ])("%s", (kind, rule) => {
    expect(undoRule(kind)).toMatchObject(rule);
  });

  it("names outcomes and sums them in the toast", () => {
    expect(["reversed", "paused", "skipped_irreversible", "boom"].map((o) => undoOutcome(o).label)).toEqual(["Desfeito", "Pausado", "Sem desfazer", "Erro"]);
    expect(undoToast(["reversed", "paused", "skipped_irreversible"])).toEqual({ tone: "success", message: "2 de 3 desfeitas." });
    expect(undoToast(["reversed", "error"])).toEqual({ tone: "error", message: "1 de 2 não foram desfeitas.", detail: "Veja o detalhe de cada uma abaixo." });
    expect([undoPublicationNote(0), undoPublicationNote(1)?.startsWith("Para a publicação selecionada,"), undoPublicationNote(3)?.startsWith("Para as 3 publicações")]).toEqual([
      null,
      true,
      true,
    ]);
  });
});
