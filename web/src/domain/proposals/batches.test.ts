import { describe, expect, it } from "vitest";
import {
  batchRiskNote,
  checkState,
  groupPending,
  priceOrPromotionNote,
  riskSummary,
  rowEngaged,
  rowExpired,
  rowExpiresAt,
  rowRisk,
  selectableIds,
  selectedProposals,
  selectionCountText,
  approveSelectedIntro,
  approveSelectedQuestion,
  confirmApproveSelectedText,
  toggleIds,
  type PendingRow,
} from "./batches";
import type { Proposal } from "./proposal";

const NOW = Date.UTC(2026, 4, 10, 12, 0);
const inMinutes = (m: number) => new Date(NOW + m * 60_000).toISOString();

function proposal(id: string, fields: Partial<Proposal> = {}): Proposal {
  return {
    id,
    accountId: "acc-1",
    accountName: "Loja Azul",
    operationType: "listing.pause",
    targetId: `MLB${id}`,
    requestedChange: {},
    rationale: "",
    riskLevel: "normal",
    expiresAt: inMinutes(60),
    ...fields,
  };
}

const shape = (rows: PendingRow[]) => rows.map((r) => (r.kind === "single" ? r.proposal.id : r.members.map((m) => m.id)));

describe("grouping", () => {
  it("folds a batch into one row where its first member stands, keeping the rest in place", () => {
    const list = [
      proposal("a"),
      proposal("b1", { batchId: "B" }),
      proposal("c", { batchId: "C" }),
      proposal("d"),
      proposal("b2", { batchId: "B" }),
      proposal("b3", { batchId: "B" }),
    ];
    const rows = groupPending(list);
    // A batch with one member in the list is a single row.
    expect(shape(rows)).toEqual(["a", ["b1", "b2", "b3"], "c", "d"]);
    expect(rows.map((r) => r.key)).toEqual(["a", "batch:B", "c", "d"]);
  });

  it("gives a group its highest risk, earliest expiry, expired and engaged when any member is", () => {
    const [group] = groupPending([
      proposal("1", { batchId: "B", riskLevel: "normal", expiresAt: inMinutes(300) }),
      proposal("2", { batchId: "B", riskLevel: "high", expiresAt: inMinutes(-5) }),
      proposal("3", { batchId: "B", riskLevel: "fiscal", expiresAt: inMinutes(100) }),
    ]);
    expect(rowRisk(group)).toBe("fiscal");
    expect(rowExpiresAt(group)).toBe(inMinutes(-5));
    expect(rowExpired(group, NOW)).toBe(true);
    expect(rowEngaged(group, new Set(["3"]))).toBe(true);
    expect(rowEngaged(group, new Set(["x"]))).toBe(false);
  });

  it.each([
    ["fiscal and high", ["fiscal", "high", "high", "normal"], "1 fiscal · 2 de risco alto"],
    ["only high", ["high", "normal"], "1 de risco alto"],
    ["only fiscal", ["fiscal", "fiscal"], "2 fiscal"],
    ["none of either", ["normal"], ""],
  ] as const)("risk summary: %s", (_name, risks, text) => {
    expect(riskSummary(risks.map((riskLevel) => ({ riskLevel })))).toBe(text);
  });
});

describe("selection", () => {
  const list = [
    proposal("open"),
    proposal("expired", { expiresAt: inMinutes(0) }),
    proposal("engaged"),
    proposal("g1", { batchId: "G" }),
    proposal("g2", { batchId: "G" }),
  ];
  const engaged = new Set(["engaged"]);

  it("lets only proposals that are neither engaged nor expired be selected", () => {
    expect(selectableIds(list, engaged, NOW)).toEqual(["open", "g1", "g2"]);
  });

  it.each([
    ["none selected", [], { checked: false, indeterminate: false, disabled: false }],
    ["some selected", ["g1"], { checked: false, indeterminate: true, disabled: false }],
    ["all selected", ["g1", "g2"], { checked: true, indeterminate: false, disabled: false }],
  ])("group check state: %s", (_name, selected, state) => {
    expect(checkState(["g1", "g2"], new Set(selected))).toEqual(state);
  });

  it("disables a check with nothing selectable under it", () => {
    expect(checkState([], new Set(["x"]))).toEqual({ checked: false, indeterminate: false, disabled: true });
  });

  it("selects all unless all are selected, then clears only those", () => {
    const some = toggleIds(new Set(["g1", "other"]), ["g1", "g2"]);
    expect([...some].sort()).toEqual(["g1", "g2", "other"]);
    expect([...toggleIds(some, ["g1", "g2"])]).toEqual(["other"]);
  });

  it("counts as selected only what is still selectable, in list order", () => {
    const selected = new Set(["g2", "expired", "engaged", "open", "gone"]);
    expect(selectedProposals(list, selected, engaged, NOW).map((p) => p.id)).toEqual(["open", "g2"]);
  });
});

describe("approve-selected texts", () => {
  it.each([
    [1, "1 proposta selecionada", "Serão aprovadas 1 proposta selecionada desta seleção.", "Confirma aprovar 1 proposta selecionada agora?", "Confirmar aprovação de 1 proposta"],
    [3, "3 propostas selecionadas", "Serão aprovadas 3 propostas selecionadas desta seleção.", "Confirma aprovar 3 propostas selecionadas agora?", "Confirmar aprovação de 3 propostas"],
  ])("%i selected", (n, count, intro, question, confirm) => {
    expect([selectionCountText(n), approveSelectedIntro(n), approveSelectedQuestion(n), confirmApproveSelectedText(n)]).toEqual([count, intro, question, confirm]);
  });

  it("notes the price and promotion changes, one or many", () => {
    const kinds = (...operationType: string[]) => operationType.map((k) => ({ operationType: k }));
    expect(priceOrPromotionNote(kinds("listing.pause", "ads.campaign.update"))).toBeUndefined();
    expect(priceOrPromotionNote(kinds("listing.price.update", "listing.pause"))).toBe(
      "1 destas propostas altera preço ou promoção — revise a lista abaixo antes de confirmar.",
    );
    expect(priceOrPromotionNote(kinds("listing.price.update", "promotion.item.indicate"))).toBe(
      "2 destas propostas alteram preço ou promoção — revise a lista abaixo antes de confirmar.",
    );
  });

  it("notes the risk of the selection only when some is fiscal or high", () => {
    expect(batchRiskNote([{ riskLevel: "normal" }])).toBeUndefined();
    expect(batchRiskNote([{ riskLevel: "fiscal" }, { riskLevel: "high" }])).toBe(
      "Risco do lote: 1 fiscal · 1 de risco alto — confira cada uma na lista abaixo antes de confirmar.",
    );
  });
});
