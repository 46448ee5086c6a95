import { describe, expect, it } from "vitest";
import { changeSentence, checkProposalForm, dueInputValue, dueToSend, EMPTY_FORM, FORM_ERRORS, recommendationChanged, type ProposalFormValues } from "./case-form";

const NOW = 1_765_000_000_000;
const form = (fields: Partial<ProposalFormValues>): ProposalFormValues => ({ ...EMPTY_FORM, rationale: "Motivo longo o bastante", ...fields });

describe("the proposal form", () => {
  it("sends the listing id upper-cased, the reason trimmed and an idempotency key of the case and the moment", () => {
    expect(checkProposalForm(form({ itemId: "  mlb123 ", rationale: "  O concorrente baixou.  " }), "case-1", NOW)).toEqual({
      ok: true,
      payload: { operationType: "listing.pause", itemId: "MLB123", change: {}, rationale: "O concorrente baixou.", idempotencyKey: `decision-case-proposal:case-1:${NOW}` },
    });
  });

  it.each([
    ["price", form({ itemId: "MLB1", operationType: "listing.price.update", price: "89.90" }), { price: 89.9 }],
    ["stock", form({ itemId: "MLB1", operationType: "inventory.stock.update", quantity: "0" }), { quantity: 0 }],
    ["content", form({ itemId: "MLB1", operationType: "listing.content.update", description: " Nova " }), { description: " Nova " }],
    ["shipping", form({ itemId: "MLB1", operationType: "listing.shipping.update", freeShipping: true }), { shipping: { free_shipping: true, local_pick_up: false } }],
    ["activate", form({ itemId: "MLB1", operationType: "listing.activate", price: "junk" }), {}],
  ])("builds the %s change", (_name, values, change) => {
    const check = checkProposalForm(values, "c", NOW);
    expect(check.ok && check.payload.change).toEqual(change);
  });

  it.each([
    ["price 0", form({ itemId: "MLB1", operationType: "listing.price.update", price: "0" }), [FORM_ERRORS.price]],
    ["empty price", form({ itemId: "MLB1", operationType: "listing.price.update", price: " " }), [FORM_ERRORS.price]],
    ["price above the top", form({ itemId: "MLB1", operationType: "listing.price.update", price: "1000000000" }), [FORM_ERRORS.price]],
    ["quantity 2.5", form({ itemId: "MLB1", operationType: "inventory.stock.update", quantity: "2.5" }), [FORM_ERRORS.quantity]],
    ["quantity 1000000", form({ itemId: "MLB1", operationType: "inventory.stock.update", quantity: "1000000" }), [FORM_ERRORS.quantity]],
    ["blank description", form({ itemId: "MLB1", operationType: "listing.content.update", description: "   " }), [FORM_ERRORS.description]],
    ["a listing id with letters after", form({ itemId: "MLB12a" }), [FORM_ERRORS.itemId]],
    ["a short reason", form({ itemId: "MLB1", rationale: " curto    " }), [FORM_ERRORS.rationale]],
    [
      "everything at once",
      form({ itemId: "", operationType: "listing.price.update", price: "", rationale: "" }),
      [FORM_ERRORS.itemId, FORM_ERRORS.price, FORM_ERRORS.rationale],
    ],
  ])("refuses %s", (_name, values, errors) => {
    expect(checkProposalForm(values, "c", NOW)).toEqual({ ok: false, errors });
  });

  it("puts the change into the confirm sentence", () => {
    expect(changeSentence({ price: 89.9 })).toBe("Preço muda para R$\u00a089,90.");
    expect(changeSentence({ quantity: 1 })).toBe("Estoque muda para 1 unidade.");
    expect(changeSentence({ description: "ação" })).toBe("Descrição atualizada — 4 caracteres.");
    expect(changeSentence({ shipping: { free_shipping: false, local_pick_up: true } })).toBe("Frete grátis desativado, retirada em loja ativada.");
    expect(changeSentence({})).toBeNull();
  });
});

describe("the editors' values", () => {
  it("round-trips a due time through the local input to the minute, and sends null for an empty or unreadable input", () => {
    const input = dueInputValue("2026-12-20T17:45:30Z");
    expect(input).toMatch(/^2026-12-2\dT\d{2}:45$/);
    expect(dueToSend(input)).toBe("2026-12-20T17:45:00.000Z");
    expect([dueInputValue(null), dueInputValue("ontem")]).toEqual(["", ""]);
    expect([dueToSend(""), dueToSend("não é data")]).toEqual([null, null]);
  });

  it("counts only a real change of the recommendation, blanks aside", () => {
    expect(recommendationChanged("  Rever o preço. ", "Rever o preço.")).toBe(false);
    expect(recommendationChanged("   ", null)).toBe(false);
    expect(recommendationChanged("", "Rever")).toBe(true);
    expect(recommendationChanged("Rever o preço!", "Rever o preço.")).toBe(true);
  });
});
