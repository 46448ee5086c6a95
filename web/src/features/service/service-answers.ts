// Customer service's panel answers as this screen reads them. The case and plan lists must be lists
// (or the section shows its failure); a case or plan without its id is left out and counted, since
// the screen cannot triage or key it. Inside the reputation overview every part is optional: a
// part of another type reads as absent, and the block that draws it shows its absent value.
import { flag, id, isRecord, listOf, num, object, record, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

// An object of any keys kept as sent (a case's evidence, a plan's targets); anything else is absent.
const keyed = () => v.fallback(v.optional(v.custom<Record<string, unknown>>(isRecord)), undefined);

const ServiceCaseShape = object({
  id: id(),
  caseType: text(),
  externalId: text(),
  reason: text(),
  responseGuidance: text(),
  priority: text(),
  workflowStatus: text(),
  affectsReputation: flag(),
  deadlineAt: text(),
  assignedTo: text(),
  status: text(),
  decisionCaseId: text(),
  evidence: keyed(),
});
export type ServiceCase = Read<typeof ServiceCaseShape>;
export const CasesAnswer = object({ cases: rowsOf(ServiceCaseShape) });

// Members only name a responsible and fill the responsible's choices: one without an id can be
// neither, and is dropped.
const MemberShape = object({ id: id(), display_name: text(), permission: text() });
export type Member = Read<typeof MemberShape>;
export const MembersAnswer = v.pipe(
  rowsOf(MemberShape),
  v.transform((members) => members.rows),
);

// A chart's day without its date cannot be placed on the axis.
const ClaimsDay = object({ date: id(), claims: num(), mediations: num() });
const LateDay = object({ date: id(), count: num() });
const ClaimedProduct = object({ title: text(), mlb: text(), count: num() });

const QualityReadingShape = record({ value: num(), available: flag(), sourcePeriod: text(), note: text(), reason: text() });

const TierShape = object({ key: text(), label: text(), minSales: num(), minRevenue: num() });
export type Tier = Read<typeof TierShape>;

const TierRequirementsShape = record({
  evaluationWindow: record({ from: text(), to: text(), description: text() }),
  accountSalesInWindow: record({ count: num(), revenue: num(), note: text() }),
  tiers: rowsField(TierShape),
  qualityRequirements: record({
    maxClaimsRatePercent: num(),
    maxMediatedClaimsRatePercent: num(),
    maxCancellationRatePercent: num(),
    maxWrongShipmentRatePercent: num(),
    minAccountAgeMonths: num(),
  }),
  accountQuality: record({
    claims: QualityReadingShape,
    mediatedClaims: QualityReadingShape,
    cancellations: QualityReadingShape,
    wrongShipments: QualityReadingShape,
  }),
  source: text(),
});
export type TierRequirements = NonNullable<Read<typeof TierRequirementsShape>>;

export const ReputationOverviewAnswer = object({
  reputation: record({
    available: flag(),
    levelId: text(),
    levelLabel: text(),
    powerSellerStatus: text(),
    accountStatus: record({ siteStatus: text(), listAllowed: flag(), sellAllowed: flag() }),
    transactions: record({ ratings: record({ negative: num() }) }),
    nextTier: record({ reason: text() }),
    tierRequirements: TierRequirementsShape,
  }),
  claims: record({ total: num(), byDay: rowsField(ClaimsDay), byProduct: rowsField(ClaimedProduct) }),
  mediations: record({ total: num() }),
  lateShipments: record({ total: num(), byDay: rowsField(LateDay), note: text() }),
});
export type ReputationOverview = Read<typeof ReputationOverviewAnswer>;

// An action without its words has nothing to show.
const PlanAction = object({ priority: num(), action: id() });

const RecoveryPlanShape = object({
  id: id(),
  periodFrom: text(),
  periodTo: text(),
  createdAt: text(),
  status: text(),
  diagnosis: record({ total: num(), critical: num(), reputation: num(), overdue: num(), resolved: num() }),
  targetMetrics: keyed(),
  actions: listOf(PlanAction),
});
export type RecoveryPlan = Read<typeof RecoveryPlanShape>;
export const RecoveryPlansAnswer = rowsOf(RecoveryPlanShape);

// The writes' answers: what the screen says after each.
export const SyncAnswer = object({ snapshots: num(), normalizedCases: num() });
export const CaseChangeAnswer = object({ policy: text() });
export const PlanCreatedAnswer = object({ period: record({ from: text(), to: text() }) });
