import { describe, expect, it } from "vitest";
import { canAcceptLink, canManage, canRevokeFolder, deviceStatus, folderDirectionSentence, folderStatus, isDeviceUsable, isLinkLive, linkDirection, linkStatus } from "./brain-share";
import { classificationFilterOptions, listingClassificationTags } from "./classification";
import { listingStatus, listingTags, pageRangeText, remainingCount } from "./listings";
import { listingTypeLabel, orderModalityLabel, orderQuestionText, orderStatus, ORDER_STATUSES, shippingMethodLabel } from "./orders";
import { revenueConcentrationSentence, salesProductStatus, salesTrend, stoppedProductExplanation, stoppedReason, turnoverCurve } from "./sales";
import { coverageDaysReading, visitsReading } from "./stock";
import { timelineDateText, timelineSource, TIMELINE_SOURCES } from "./timeline";
import { canRevokePairing, pairingDateText, pairingStatus, phoneHintText } from "./whatsapp";

// Dates are shown in the machine's zone; these expectations are written for Brasília's.
process.env.TZ = "America/Sao_Paulo";

describe("code tables", () => {
  // [name, lookup, code, label, tone]
  const cases: [string, (code: string) => { label: string; tone: string }, string, string, string][] = [
    ["timeline operation", timelineSource, "operation", "Operações", "accent"],
    ["timeline analysis", timelineSource, "analysis", "Análises", "positive"],
    ["timeline unknown", timelineSource, "billing", "billing", "neutral"],
    ["timeline prototype name", timelineSource, "constructor", "constructor", "neutral"],
    ["device revoked", deviceStatus, "revoked", "Revogado", "negative"],
    ["link proposed", linkStatus, "proposto", "Proposto", "warning"],
    ["link accepted", linkStatus, "aceito", "Aceito", "positive"],
    ["folder revoked", folderStatus, "revoked", "Revogada", "negative"],
    ["pairing pending", pairingStatus, "pending", "Pendente", "warning"],
    ["pairing paired", pairingStatus, "paired", "Pareado", "positive"],
    ["listing under review", listingStatus, "under_review", "Em revisão", "accent"],
    ["listing other code", listingStatus, "suspended", "suspended", "neutral"],
    ["sales product paused", salesProductStatus, "paused", "Pausado", "warning"],
    ["trend new", salesTrend, "new", "novo no período", "accent"],
    ["trend down", salesTrend, "down", "caindo", "negative"],
    ["stopped selling", stoppedReason, "stopped_selling", "vendia e parou", "negative"],
    ["never sold with stock", stoppedReason, "never_sold_with_stock", "estoque parado, sem venda", "warning"],
    ["order cancelled", orderStatus, "cancelled", "Cancelado", "warning"],
    ["order payment required", orderStatus, "payment_required", "Aguardando pagamento", "neutral"],
    ["order unknown", orderStatus, "in_mediation", "in_mediation", "neutral"],
  ];
  it.each(cases)("%s", (_name, lookup, code, label, tone) => {
    expect(lookup(code)).toMatchObject({ label, tone });
  });

  it("keeps the orders the screens list them in", () => {
    expect(TIMELINE_SOURCES.map((s) => s.code)).toEqual(["operation", "signal", "case", "connection", "sync", "analysis"]);
    expect(ORDER_STATUSES.map((s) => s.code)).toEqual(["paid", "partially_refunded", "cancelled", "confirmed", "payment_required", "invalid"]);
  });

  it("reads missing statuses and hints", () => {
    expect(listingStatus(null)).toEqual({ label: "—", tone: "neutral" });
    expect(salesProductStatus(undefined)).toEqual({ label: "não informado", tone: "neutral" });
    expect(salesTrend("unknown")).toEqual({ label: "sem comparação", tone: "neutral", hint: "Sem venda no período anterior para comparar." });
    expect(turnoverCurve("b")).toEqual({ label: "Curva B — giro intermediário", tone: "accent" });
    expect(turnoverCurve("E")).toBeUndefined();
  });

  const texts: [string, string, string][] = [
    ["shipping fulfilment", shippingMethodLabel("fulfillment"), "Full (estoque no Mercado Livre)"],
    ["shipping cross docking", shippingMethodLabel("cross_docking"), "Coleta (Mercado Livre retira)"],
    ["shipping missing", shippingMethodLabel(null), "Não informado"],
    ["shipping other", shippingMethodLabel("custom"), "custom"],
    ["listing type premium", listingTypeLabel("gold_pro"), "Premium"],
    ["listing type diamond", listingTypeLabel("gold_premium"), "Diamante"],
    ["listing type missing", listingTypeLabel(""), "Não informado"],
    ["order modality", orderModalityLabel("flex"), "Flex"],
    ["order modality missing", orderModalityLabel(undefined), "Não informado"],
    ["link direction to me", linkDirection("proposed_to_me"), "Recebido de"],
    ["link direction other", linkDirection("valueOf"), "valueOf"],
    ["folder sent", folderDirectionSentence("sent", "Boreal"), "Você compartilha com Boreal"],
    ["folder received", folderDirectionSentence("received", "Boreal"), "Boreal compartilha com você"],
    ["timeline date", timelineDateText("2026-12-05T13:30:00Z"), "05/12/2026, 10:30"],
    ["timeline unreadable date", timelineDateText("ontem à noite"), "ontem à noite"],
    ["pairing date paired", pairingDateText({ status: "paired", pairedAt: "2026-11-02T10:00:00Z", createdAt: "2026-11-01T10:00:00Z" }), "02/11/2026, 07:00"],
    ["pairing date created", pairingDateText({ status: "pending", pairedAt: null, createdAt: "2026-11-03T08:00:00Z" }), "03/11/2026, 05:00"],
    ["pairing date unreadable", pairingDateText({ status: "pending", createdAt: "x" }), "—"],
    ["phone hint", phoneHintText({ status: "paired", phoneHint: "•••• 4321" }), "•••• 4321"],
    ["phone hint absent", phoneHintText({ status: "paired", phoneHint: null }), "—"],
  ];
  it.each(texts)("%s", (_name, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe("what may be done", () => {
  it("follows status, direction and role", () => {
    expect([isDeviceUsable({ status: "active" }), isDeviceUsable({ status: "revoked" })]).toEqual([true, false]);
    expect(["proposto", "aceito", "revogado"].map((status) => isLinkLive({ status }))).toEqual([true, true, false]);
    expect(canAcceptLink({ direction: "proposed_to_me", status: "proposto" })).toBe(true);
    expect(canAcceptLink({ direction: "proposed_by_me", status: "proposto" })).toBe(false);
    expect(canAcceptLink({ direction: "proposed_to_me", status: "aceito" })).toBe(false);
    expect(canRevokeFolder({ direction: "sent", status: "active" })).toBe(true);
    expect(canRevokeFolder({ direction: "received", status: "active" })).toBe(false);
    expect(canRevokeFolder({ direction: "sent", status: "revoked" })).toBe(false);
    expect(["owner", "admin", "consultant", undefined].map(canManage)).toEqual([true, true, false, false]);
    expect(["pending", "paired", "revoked"].map((status) => canRevokePairing({ status }))).toEqual([true, true, false]);
  });
});

describe("listing tags and page lines", () => {
  const cases = [
    { name: "catalogue only", listing: { catalogListing: true, catalogProductId: "MLB-P1", variationsCount: 0 }, tags: [["Catálogo", "MLB-P1"]] },
    { name: "catalogue flag unknown, nothing else", listing: { catalogListing: null }, tags: [] },
    { name: "known not catalogue, nothing else", listing: { catalogListing: false, fulfillment: false }, tags: [["Normal", undefined]] },
    { name: "full, catalogue and variations in order", listing: { fulfillment: true, logisticType: "fulfillment", catalogListing: true, variationsCount: 3 }, tags: [["Full", "fulfillment"], ["Catálogo", undefined], ["3 variações", undefined]] },
    { name: "one variation", listing: { catalogListing: false, variationsCount: 1 }, tags: [["1 variação", undefined]] },
  ];
  it.each(cases)("$name", ({ listing, tags }) => {
    expect(listingTags(listing).map((t) => [t.label, t.hint])).toEqual(tags);
  });

  it("writes the page range and what remains", () => {
    expect(pageRangeText({ offset: 100, returned: 50, total: 320 })).toBe("101–150 de 320");
    expect(pageRangeText({ offset: 1000, returned: 50, total: 2400 })).toBe("1.001–1.050 de 2.400");
    expect(pageRangeText({ offset: 0, returned: 0, total: 320 })).toBeUndefined();
    expect(pageRangeText({ offset: 0, returned: 5, total: 0 })).toBeUndefined();
    expect([remainingCount(320, 150), remainingCount(10, 50), remainingCount(0, 0)]).toEqual([170, 0, undefined]);
  });
});

describe("sales sentences", () => {
  const explanations = [
    { reason: "never_sold_with_stock", stock: 3, cancelled: 0, text: "Tem estoque, porém nunca vendeu no período coberto." },
    { reason: "never_sold_with_stock", stock: 0, cancelled: 2, text: "Nunca vendeu — sem estoque hoje." },
    { reason: "stopped_selling", stock: 1, cancelled: 2, text: "Vendia e parou — parte das vendas do período anterior foi cancelada ou devolvida; tem estoque hoje." },
    { reason: "stopped_selling", stock: null, cancelled: 2, text: "Vendia e parou — parte das vendas do período anterior foi cancelada ou devolvida; sem estoque hoje." },
    { reason: "stopped_selling", stock: 4, cancelled: 0, text: "Tem estoque, porém está parado." },
    { reason: "stopped_selling", stock: 0, cancelled: null, text: "Vendia e parou; sem estoque disponível hoje." },
  ];
  it.each(explanations)("$reason, stock $stock, cancelled $cancelled", ({ reason, stock, cancelled, text }) => {
    expect(stoppedProductExplanation({ reason, availableQuantity: stock, previousCancelledUnits: cancelled })).toBe(text);
  });

  it("counts refunded revenue alone as a reason too", () => {
    expect(stoppedProductExplanation({ reason: "stopped_selling", availableQuantity: 2, previousRefundedRevenue: 10.5 })).toMatch(/cancelada ou devolvida; tem estoque/);
  });

  const concentration: [number | null, number | null, string | undefined][] = [
    [1, 1, "1 anúncio de 1 que vendeu faz metade do faturamento do período."],
    [1, 12, "1 anúncio de 12 que venderam faz metade do faturamento do período."],
    [3, 40, "3 anúncios de 40 que venderam fazem metade do faturamento do período."],
    [0, 0, undefined],
    [2, null, undefined],
  ];
  it.each(concentration)("concentration %s of %s", (k, n, text) => {
    expect(revenueConcentrationSentence(k, n)).toBe(text);
  });
});

describe("classification tags", () => {
  it("sorts behaviour, then curve, then modality", () => {
    const tags = listingClassificationTags({
      modality: "full",
      curve: "B",
      tags: { nuncaVendeu: true, campeaoDeVendas: true, maisVendido: false },
    });
    expect(tags.map((t) => [t.value, t.label, t.tone])).toEqual([
      ["behavior:campeao_de_vendas", "Campeão de vendas", "positive"],
      ["behavior:nunca_vendeu", "Nunca vendeu", "neutral"],
      ["curve:B", "Curva B", "accent"],
      ["modality:full", "Full", "accent"],
    ]);
  });

  it("leaves out what the listing does not have or the table does not know", () => {
    expect(listingClassificationTags({ curve: "E", modality: "mercado_envios", tags: null }).map((t) => t.value)).toEqual(["curve:E"]);
  });

  it("offers the asked kinds in the same order, whatever order they are asked in", () => {
    expect(classificationFilterOptions(["modality", "curve"]).map((t) => t.value)).toEqual([
      "curve:A", "curve:B", "curve:C", "curve:E",
      "modality:full", "modality:flex", "modality:catalogo", "modality:tradicional", "modality:nao_informado",
    ]);
    expect(classificationFilterOptions()).toHaveLength(13);
    expect(classificationFilterOptions()[0].value).toBe("behavior:campeao_de_vendas");
  });
});

describe("orders and stock", () => {
  const questions = [
    { name: "several items, known account", q: { orderId: "200001", itemCount: 3, primaryItemId: "MLB1", accountLabel: "Loja Centro", screen: "Pedidos" }, text: "Analisar o pedido 200001 (3 itens, produto principal MLB1) da conta Loja Centro (tela: Pedidos)." },
    { name: "one item, no account", q: { orderId: "200002", itemCount: 1, primaryItemId: "MLB2", screen: "Pedidos" }, text: "Analisar o pedido 200002 (produto MLB2) (tela: Pedidos)." },
  ];
  it.each(questions)("$name", ({ q, text }) => {
    expect(orderQuestionText(q)).toBe(text);
  });

  it("explains missing stock readings instead of showing zero", () => {
    expect(coverageDaysReading(0)).toBe(0);
    expect(coverageDaysReading(null)).toMatchObject({ label: "indeterminada" });
    expect(visitsReading(undefined)).toMatchObject({ label: "não coletado", hint: "A sincronização ainda não trouxe tráfego deste anúncio no período. Não significa zero visita." });
    expect(visitsReading(Number.NaN)).toMatchObject({ label: "não coletado" });
  });
});
