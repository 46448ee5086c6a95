import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { ActionsAnswer, activityCell, AutopilotAnswer, BlockedLinksAnswer, checkedExclusion, exclusionText, listExclusion, platformLine, SummaryAnswer } from "./autopilot-rules";
import { depotLine, GeneratedAnswer, planCounters, readPlan } from "./full-rules";
import { CommitAnswer, CostsAnswer, IncidentsAnswer, LinksAnswer, MovementsAnswer, PreviewGroupsAnswer, ProductsAnswer, ProposalCreatedAnswer, RuptureAnswer, UnlinkedAnswer } from "./records";
import { assumptionsSentence, bootstrapGroups, linkBadges, linkTotals, movementLine, previewNote, proposalBlock } from "./stock-rules";

const read = (shape: Shape, answer: unknown) => readAnswer(shape, answer);
const by = (shape: Shape) => (answer: unknown) => readAnswer(shape, answer);
// The first row of a list answer, or the answer itself.
const firstOf = (shape: Shape, answer: unknown) => {
  const read = readAnswer(shape, answer) as { rows?: unknown[] };
  return read.rows ? read.rows[0] : read;
};

describe("a stock answer of the wrong shape fails as its request", () => {
  it.each([
    ["products that are not a list", by(ProductsAnswer), { products: { id: "p1" } }],
    ["products missing", by(ProductsAnswer), {}],
    ["a list where the products record is read", by(ProductsAnswer), [{ id: "p1", sku: "A" }]],
    ["costs that are null", by(CostsAnswer), { costs: null }],
    ["links as a text", by(LinksAnswer), "sem vínculos"],
    ["movements that are null", by(MovementsAnswer), { movements: null }],
    ["incidents missing", by(IncidentsAnswer), { total: 1 }],
    ["the rupture risks as a list", by(RuptureAnswer), []],
    ["the unlinked listings as null", by(UnlinkedAnswer), null],
    ["preview groups that are a record", by(PreviewGroupsAnswer), { groups: { sku: "A" } }],
    ["commit results missing", by(CommitAnswer), { ok: true }],
    ["a created proposal as a text", by(ProposalCreatedAnswer), "criada"],
    ["the account's pilot as a list", by(AutopilotAnswer), [{ enabled: true }]],
    ["the pilot's summary as a number", by(SummaryAnswer), 7],
    ["actions that are not a list", by(ActionsAnswer), { actions: "nenhuma" }],
    ["a product's links that are null", by(BlockedLinksAnswer), { links: null }],
    ["a plan as a list", readPlan, []],
    ["a plan whose recommendations are a record", readPlan, { generatedAt: "2026-12-10T12:00:00Z", recommendations: { item_id: "MLB1" } }],
    ["a generated plan as a text", by(GeneratedAnswer), "ok"],
  ])("%s", (_name, reader, answer) => {
    expect(() => reader(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("a field of another type reads as absent", () => {
  it.each([
    [
      "a product's quantity as text, its name as a number, its counts as text",
      ProductsAnswer,
      { products: [{ id: "p1", sku: "A", name: 5, quantity_on_hand: "12", autopilot_enabled: "true", confirmed_links: "2", blocked_links: null, has_open_oversell: 1 }] },
      { quantityOnHand: null, name: null, autopilotEnabled: false, confirmedLinks: null, blockedLinks: null, hasOpenOversell: false },
    ],
    [
      "a link's title as a record, its quantity as text, Full as a word",
      LinksAnswer,
      { links: [{ itemId: "MLB1", title: { text: "x" }, availableQuantity: "4", fulfillment: "sim", syncStatus: 3, linkStatus: null }] },
      { itemId: "MLB1", linkId: null, title: null, availableQuantity: null, fulfillment: false, syncStatus: null, linkStatus: null },
    ],
    [
      "a movement's numbers as text",
      MovementsAnswer,
      { movements: [{ id: "m1", kind: 2, delta: "+5", balance_after: "13", oversold_quantity: [], reason: false }] },
      { id: "m1", kind: null, delta: null, balanceAfter: null, oversoldQuantity: null, reason: null },
    ],
    [
      "an oversell's quantity as text",
      IncidentsAnswer,
      { incidents: [{ id: "inc-1", quantity: "2", source_order_id: 2000000123 }] },
      { id: "inc-1", quantity: null, source_order_id: null },
    ],
    [
      "a cost as text",
      CostsAnswer,
      { costs: [{ productId: "p1", status: "approved", unitCost: "19,90" }] },
      { productId: "p1", status: "approved", unitCost: null, currencyId: null },
    ],
    [
      "a preview group's quantity as text",
      PreviewGroupsAnswer,
      { groups: [{ sku: "KIT", listings: [], proposedQuantity: "7", sampleTitle: 1 }] },
      { sku: "KIT", proposedQuantity: null, sampleTitle: null },
    ],
    [
      "a created proposal without its id, alone or under proposal",
      ProposalCreatedAnswer,
      { proposal: { id: 42, nextStep: "Aprove." } },
      { id: null, nextStep: "Aprove." },
    ],
  ])("%s", (_name, shape, answer, expected) => {
    expect(firstOf(shape, answer)).toMatchObject(expected);
  });

  it("reads the plan's numbers sent as text, nothing from a text that is no number, and leaves out an item without its id", () => {
    const { recommendations, leftOut } = readPlan({
      recommendations: [
        { item_id: "MLB1", daily_velocity: "1.25", coverage_days: "0", estimated_revenue_at_risk: "1520.50", reorder_quantity: 3 },
        { item_id: "MLB2", daily_velocity: "1,25", coverage_days: " ", estimated_revenue_at_risk: true, reorder_quantity: "3", evidence: "x", risk: 4 },
        { title: "sem anúncio", risk: "rupture" },
      ],
    });
    expect(recommendations.map((r) => [r.daily_velocity, r.coverage_days, r.estimated_revenue_at_risk, r.reorder_quantity])).toEqual([
      [1.25, 0, 1520.5, 3],
      [null, null, null, null],
    ]);
    expect([recommendations[1].evidence, recommendations[1].risk]).toEqual([{ policy: null, depot: null }, null]);
    expect(leftOut).toBe(1);
  });

  it("reads the parts of the rupture risks that are missing or mistyped as absent, and items that are not a list as none", () => {
    const r = readAnswer(RuptureAnswer, { totals: "4", assumptions: { period: [], maxDaysCover: "14", configuredPolicyItems: 1 }, matched: "4", items: null });
    expect(r.totals).toEqual({ rupture: null, critical: null, attention: null, sem_previsao: null });
    expect(r.assumptions).toEqual({
      period: { days: null, from: null, to: null },
      defaultLeadTimeDays: null,
      defaultSafetyStockDays: null,
      maxDaysCover: null,
      configuredPolicyItems: 1,
    });
    expect([r.matched, r.caution, r.items]).toEqual([null, null, { rows: [], leftOut: 0 }]);
    expect(readAnswer(RuptureAnswer, {}).items).toEqual({ rows: [], leftOut: 0 });
  });

  it("reads the pilot's summary and switch with nulls where they are not what they should be", () => {
    const summary = readAnswer(SummaryAnswer, { windowDays: "7", groups: null, lastRun: { status: 3, thisAccount: "ok", totals: null } });
    expect(summary).toEqual({
      windowDays: null,
      groups: { rows: [], leftOut: 0 },
      lastRun: {
        status: null,
        finishedAt: null,
        thisAccount: null,
        errorMessage: null,
        totals: { accountsAttempted: null, accountsSucceeded: null, accountsFailed: null, accountsTripped: null },
      },
    });
    expect(readAnswer(SummaryAnswer, { lastRun: "ontem" }).lastRun).toBeNull();
    expect(readAnswer(AutopilotAnswer, { enabled: "true", maxActionsPerHour: "30", trippedKind: 1 })).toEqual({
      enabled: null,
      maxActionsPerHour: null,
      trippedAt: null,
      trippedReason: null,
      trippedKind: null,
    });
  });
});

describe("a row without what identifies it is left out and counted", () => {
  it.each([
    [
      "products without an id or a SKU, or that are no record",
      ProductsAnswer,
      { products: [{ id: "p1", sku: "A" }, { id: "", sku: "B" }, { id: "p3" }, { id: "p4", sku: "  " }, { id: 5, sku: "C" }, null, "p6"] },
      ["p1"],
      6,
    ],
    ["links without a listing id", LinksAnswer, { links: [{ itemId: "MLB1" }, { linkId: "l2" }, { itemId: "" }] }, ["MLB1"], 2],
    ["movements and incidents without an id", MovementsAnswer, { movements: [{ id: "m1" }, { kind: "loss", delta: -1 }] }, ["m1"], 1],
    ["an oversell without an id", IncidentsAnswer, { incidents: [{ quantity: 2 }, { id: "inc-2" }] }, ["inc-2"], 1],
    ["a cost without its product", CostsAnswer, { costs: [{ status: "approved", unitCost: 1 }, { productId: "p1" }] }, ["p1"], 1],
    ["a commit result without its SKU", CommitAnswer, { results: [{ status: "created" }, { sku: "A", status: "created" }] }, ["A"], 1],
    ["actions without an id", ActionsAnswer, { actions: [{ skip_reason: "credential_failure" }, { id: "a2" }] }, ["a2"], 1],
  ])("%s", (_name, shape, answer, ids, leftOut) => {
    const { rows, leftOut: counted } = read(shape, answer) as { rows: Record<string, unknown>[]; leftOut: number };
    expect(rows.map((r) => r.id ?? r.itemId ?? r.productId ?? r.sku)).toEqual(ids);
    expect(counted).toBe(leftOut);
  });

  it("leaves out a SKU group whole when one of its listings cannot be read, and counts each group and loose listing", () => {
    const unlinked = readAnswer(UnlinkedAnswer, {
      groupedBySku: [
        { sku: "KIT", listings: [{ itemId: "MLB1" }, { itemId: "MLB2" }] },
        { sku: "DUO", listings: [{ itemId: "MLB3" }, { title: "sem id" }] },
        { sku: "", listings: [{ itemId: "MLB4" }] },
        { sku: "SOLO", listings: "MLB5" },
      ],
      withoutSku: [{ itemId: "MLB9" }, { itemId: null }],
    });
    expect(unlinked.groupedBySku.map((g) => g.sku)).toEqual(["KIT"]);
    expect(unlinked.withoutSku.map((l) => l.itemId)).toEqual(["MLB9"]);
    expect(unlinked.leftOut).toBe(4);
    expect(readAnswer(UnlinkedAnswer, { groupedBySku: null })).toEqual({ groupedBySku: [], withoutSku: [], leftOut: 0 });
  });

  it("keeps only the blocked links it could read, and counts the rest it could not", () => {
    const links = readAnswer(BlockedLinksAnswer, {
      links: [
        { sync_status: "blocked", external_listing_id: "MLB1", block_reason: 3 },
        { sync_status: "in_sync", external_listing_id: "MLB2" },
        { sync_status: "blocked" },
      ],
    });
    expect(links).toEqual({ rows: [{ sync_status: "blocked", external_listing_id: "MLB1", block_reason: null }], leftOut: 1 });
  });
});

describe("what the screens draw from a value that did not come", () => {
  // Never a number made up from a field that could not be read.
  const UNREADABLE = /NaN|undefined|null|\[object Object\]/;
  const [product] = readAnswer(ProductsAnswer, { products: [{ id: "p1", sku: "A", quantity_on_hand: "3", confirmed_links: "1", blocked_links: "2" }] }).rows;
  const [movement] = readAnswer(MovementsAnswer, { movements: [{ id: "m1", delta: "5" }] }).rows;
  const rupture = readAnswer(RuptureAnswer, { assumptions: "30 dias" });
  const [group] = readAnswer(PreviewGroupsAnswer, { groups: [{ sku: "KIT", listings: [{ itemId: "MLB1" }], proposedQuantity: "7" }] }).rows;
  const summary = readAnswer(SummaryAnswer, { groups: [{ trigger: "sweep", status: "applied", count: "5" }], lastRun: { status: "completed", totals: { accountsAttempted: 2 } } });
  const plan = readPlan({ recommendations: [{ item_id: "MLB1", risk: "rupture", reorder_quantity: "20", evidence: { depot: { availableQuantity: 7, listingCount: "2" } } }] });

  it.each([
    ["a product's link badges", () => linkBadges(product).map((b) => b.text).join(" · "), "— confirmados"],
    ["the sum of the links", () => JSON.stringify(linkTotals([product])), '{"confirmed":0,"suggested":0,"blocked":0,"needsIncrease":0}'],
    ["a movement", () => Object.values(movementLine(movement)).filter(Boolean).join(""), "— · — → saldo —"],
    [
      "the rupture's assumptions",
      () => assumptionsSentence(rupture, (iso) => iso ?? "—"),
      "Premissas do cálculo: Janela de — dias (— a —); prazo de reposição de — dias; estoque de segurança de — dias; entram na lista os itens com até — dias de cobertura.",
    ],
    [
      "the note of a preview",
      () => previewNote(3, group.proposedQuantity),
      "Nome e SKU preenchidos a partir do anúncio selecionado. Este SKU tem 3 anúncios; o maior estoque entre eles é — unidades — confirme a quantidade real antes de criar.",
    ],
    ["an activity cell", () => activityCell(summary.groups.rows, "sweep", "applied", new Date()), "— · último nunca"],
    [
      "the platform's line",
      () => platformLine(summary.lastRun!.totals),
      "Na plataforma inteira: 2 contas entraram na passada, — sem interrupção, — com falha, — cortadas pelo disjuntor.",
    ],
    ["a depot line", () => depotLine(plan.recommendations[0]) ?? "", "Depósito: 7 un. em — anúncios fora do Full."],
    ["the plan's counters", () => JSON.stringify(planCounters(plan.recommendations)), '{"analysed":1,"rupture":1,"critical":0,"withReorder":0}'],
  ])("%s", (_name, draw, expected) => {
    const drawn = draw();
    expect(drawn).toBe(expected);
    expect(drawn).not.toMatch(UNREADABLE);
  });

  it("offers nothing an unread count or quantity would decide", () => {
    // No confirmed-link count: out of the batch; an emptied field without a proposed quantity: refused.
    expect(listExclusion(product)).toBe("sem_vinculo_confirmado");
    expect(exclusionText("vinculo_travado", { ...product, blockedLinks: null })).not.toMatch(UNREADABLE);
    expect(bootstrapGroups([group], { KIT: "" })).toEqual({ ok: false, error: "Quantidade inválida no grupo KIT. Informe um número inteiro de 0 a 999999 antes de confirmar." });
    expect(bootstrapGroups([group], { KIT: "4" })).toMatchObject({ ok: true });
  });

  it("does not trust a link check that left a listing out: the one it could not read may be in Full", () => {
    const check = readAnswer(LinksAnswer, { links: [{ itemId: "MLB1", linkStatus: "confirmed" }, { itemId: 7, fulfillment: true }] });
    expect(checkedExclusion(check.rows, check.leftOut)).toBe("nao_conferido");
    expect(checkedExclusion(check.rows)).toBeNull();
    // A link whose status did not come counts as confirmed, so its Full still blocks a proposal.
    const [full] = readAnswer(LinksAnswer, { links: [{ itemId: "MLB2", fulfillment: true, linkStatus: 1 }] }).rows;
    expect(proposalBlock([full])).toMatch(/^Este produto tem anúncio confirmado em Full/);
  });
});
