import { describe, expect, it } from "vitest";
import { calendarDay, exclusionDraft, itemEditDraft, newCampaignDraft, removeFromAllDraft, type NewCampaignFields } from "./form-rules";

const WHY = "Campanha de fim de ano com margem boa.";
// Local times: "today" is the 5th in any time zone the tests run in.
const LATE_ON_THE_5TH = new Date(2026, 11, 5, 23, 30);
const EARLY_ON_THE_5TH = new Date(2026, 11, 5, 0, 10);

const fields = (over: Partial<NewCampaignFields> = {}): NewCampaignFields => ({
  name: "Natal relâmpago",
  startDate: "2026-12-05",
  finishDate: "2026-12-10",
  maxDurationDays: "",
  listingIds: [],
  rationale: WHY,
  ...over,
});

describe("a new campaign", () => {
  it.each([
    ["a valid one", {}, []],
    ["a short name", { name: "ab" }, ["O nome da campanha deve ter entre 3 e 100 caracteres."]],
    ["a day that does not exist", { finishDate: "2026-02-30" }, ["startDate e finishDate devem usar uma data válida no formato YYYY-MM-DD."]],
    ["a date in another format", { startDate: "05/12/2026" }, ["startDate e finishDate devem usar uma data válida no formato YYYY-MM-DD."]],
    ["an end before the start", { startDate: "2026-12-10", finishDate: "2026-12-06" }, ["A data final não pode ser anterior à data inicial."]],
    ["a start yesterday", { startDate: "2026-12-04" }, ["A data inicial não pode ser anterior a hoje."]],
    ["19 days without a maximum", { startDate: "2026-12-06", finishDate: "2026-12-25" }, ["O prazo máximo desta campanha é de 14 dia(s)."]],
    ["14 days exactly", { startDate: "2026-12-06", finishDate: "2026-12-20" }, []],
    ["6 days with a maximum of 5", { startDate: "2026-12-06", finishDate: "2026-12-12", maxDurationDays: "5" }, ["O prazo máximo desta campanha é de 5 dia(s)."]],
    ["a maximum above 14 still capped", { startDate: "2026-12-06", finishDate: "2026-12-25", maxDurationDays: "30" }, ["O prazo máximo desta campanha é de 14 dia(s)."]],
    ["a maximum of zero", { maxDurationDays: "0" }, ["Duração máxima deve ser um número maior que 0."]],
    ["no rationale", { rationale: "curta" }, ["Justifique a mudança com 10 a 1000 caracteres."]],
  ])("%s", (_name, over, errors) => {
    expect(newCampaignDraft(fields(over), EARLY_ON_THE_5TH).errors).toEqual(errors);
  });

  it("takes today from the local calendar, late in the evening too", () => {
    expect(newCampaignDraft(fields({ startDate: "2026-12-05" }), LATE_ON_THE_5TH).errors).toEqual([]);
    expect(newCampaignDraft(fields({ startDate: "2026-12-04" }), LATE_ON_THE_5TH).errors).toEqual(["A data inicial não pode ser anterior a hoje."]);
  });

  it("sends the change, the maximum only when given, and the chosen listings in the rationale", () => {
    const plain = newCampaignDraft(fields(), EARLY_ON_THE_5TH);
    expect(plain.request).toEqual({
      operationType: "promotion.seller_campaign.create",
      change: { name: "Natal relâmpago", startDate: "2026-12-05", finishDate: "2026-12-10" },
      rationale: WHY,
    });
    expect([plain.keyPrefix, plain.keyTarget]).toEqual(["promotion-campaign-create", ""]);
    const full = newCampaignDraft(fields({ maxDurationDays: "7", listingIds: ["MLB1", "MLB2"] }), EARLY_ON_THE_5TH);
    expect(full.request?.change).toMatchObject({ maxDurationDays: 7 });
    expect(full.request?.rationale).toBe(
      `${WHY}\n\nAnúncios pretendidos para esta campanha (indicar cada um manualmente em "Editar promoção deste item" assim que a campanha existir, com o promotionId real): MLB1, MLB2.`,
    );
  });

  it("reads calendar days", () => {
    expect([calendarDay("2024-02-29") !== null, calendarDay("2025-02-29"), calendarDay("2025-02-30"), calendarDay("2025-3-1")]).toEqual([true, null, null, null]);
  });
});

describe("an item's price in a promotion", () => {
  const edit = (dealPrice: string, topDealPrice = "", promotionId = "SELLER-1") => itemEditDraft("MLB1", promotionId, { dealPrice, topDealPrice, rationale: WHY });

  it.each([
    ["thousands with a point", "1.500", "", { dealPrice: 1500 }],
    ["a decimal comma", "149,90", "", { dealPrice: 149.9 }],
    ["both, and a maximum", "1.234,5", "1.200", { dealPrice: 1234.5, topDealPrice: 1200 }],
  ])("reads %s", (_name, deal, top, change) => {
    expect(edit(deal, top).request?.change).toEqual({ itemId: "MLB1", promotionId: "SELLER-1", ...change });
  });

  it.each([
    ["no promotion", edit("10", "", " "), ["Informe o ID da promoção."]],
    ["no price", edit(""), ["Preço com desconto deve ser um número maior que 0."]],
    ["a zero maximum", edit("10", "0"), ["Preço com desconto máximo deve ser maior que 0."]],
    ["a maximum above the price", edit("1.500", "1.500,01"), ["Preço com desconto máximo não pode ser maior que o preço com desconto."]],
  ])("refuses %s", (_name, draft, errors) => {
    expect(draft.errors).toEqual(errors);
    expect(draft.request).toBeNull();
  });

  it("keys each proposal by item and promotion", () => {
    expect([edit("10").keyPrefix, edit("10").keyTarget]).toEqual(["promotion-item-indicate", "MLB1:SELLER-1"]);
    expect(removeFromAllDraft("MLB1", WHY).request).toEqual({ operationType: "promotion.item.remove_all", change: { itemId: "MLB1" }, rationale: WHY });
  });
});

describe("the exclusion from promotions", () => {
  it.each([
    ["the whole account", { scope: "seller", listingId: "", desired: "exclude" }, [], "seller", true],
    ["one listing, included again", { scope: "item", listingId: " mlb9 ", desired: "include" }, [], "MLB9", false],
    ["one listing without its id", { scope: "item", listingId: "", desired: "exclude" }, ["Informe o ID do anúncio (MLB)."], "", true],
    ["no state", { scope: "seller", listingId: "", desired: null }, ["Selecione o estado desejado (excluir ou remover exclusão)."], "seller", false],
  ] as const)("%s", (_name, f, errors, target, excluded) => {
    const draft = exclusionDraft({ ...f, rationale: WHY });
    expect(draft.errors).toEqual(errors);
    expect(draft.keyTarget).toBe(target);
    if (errors.length === 0) expect(draft.request).toMatchObject({ operationType: "promotion.exclusion.update", targetId: target, change: { excluded } });
  });
});
