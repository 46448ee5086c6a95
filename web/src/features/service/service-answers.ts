// Customer service's panel answers as this screen reads them. The case and plan lists must be lists
// (or the section shows its failure); a case or plan without its id is left out and counted, since
// the screen cannot triage or key it. Inside the reputation overview every part is optional: a
// part of another type reads as absent, and the block that draws it shows its absent value.
import { flag, id, listOf, num, rowsField, rowsOf, text, v, type Read, type Shape } from "@/api/answer";

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

// A record with the given fields. An object shape alone takes a list for a record whose fields are
// all absent; here a list is not one.
const recordOf = <E extends v.ObjectEntries>(entries: E) => v.pipe(v.custom<Record<string, unknown>>(isRecord), v.object(entries));
// A part of an answer: a record, or absent when it is anything else.
const part = <E extends v.ObjectEntries>(entries: E) => v.fallback(v.optional(recordOf(entries)), undefined);
// Rows inside a field, also when the key is missing: a missing key would take the field's bare
// fallback ([]) without it being turned into rows.
const rowsAt = <T>(item: Shape<T>) => v.optional(rowsField(item), []);
// An object of any keys kept as sent (a case's evidence, a plan's targets); anything else is absent.
const keyed = () => v.fallback(v.optional(v.custom<Record<string, unknown>>(isRecord)), undefined);

const ServiceCaseShape = recordOf({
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
export const CasesAnswer = recordOf({ cases: rowsOf(ServiceCaseShape) });

// Members only name a responsible and fill the responsible's choices: one without an id can be
// neither, and is dropped.
const MemberShape = recordOf({ id: id(), display_name: text(), permission: text() });
export type Member = Read<typeof MemberShape>;
export const MembersAnswer = v.pipe(
  rowsOf(MemberShape),
  v.transform((members) => members.rows),
);

// A chart's day without its date cannot be placed on the axis.
const ClaimsDay = recordOf({ date: id(), claims: num(), mediations: num() });
const LateDay = recordOf({ date: id(), count: num() });
const ClaimedProduct = recordOf({ title: text(), mlb: text(), count: num() });

const QualityReadingShape = part({ value: num(), available: flag(), sourcePeriod: text(), note: text(), reason: text() });

const TierShape = recordOf({ key: text(), label: text(), minSales: num(), minRevenue: num() });
export type Tier = Read<typeof TierShape>;

const TierRequirementsShape = part({
  evaluationWindow: part({ from: text(), to: text(), description: text() }),
  accountSalesInWindow: part({ count: num(), revenue: num(), note: text() }),
  tiers: rowsAt(TierShape),
  qualityRequirements: part({
    maxClaimsRatePercent: num(),
    maxMediatedClaimsRatePercent: num(),
    maxCancellationRatePercent: num(),
    maxWrongShipmentRatePercent: num(),
    minAccountAgeMonths: num(),
  }),
  accountQuality: part({
    claims: QualityReadingShape,
    mediatedClaims: QualityReadingShape,
    cancellations: QualityReadingShape,
    wrongShipments: QualityReadingShape,
  }),
  source: text(),
});
export type TierRequirements = NonNullable<Read<typeof TierRequirementsShape>>;

export const ReputationOverviewAnswer = recordOf({
  reputation: part({
    available: flag(),
    levelId: text(),
    levelLabel: text(),
    powerSellerStatus: text(),
    accountStatus: part({ siteStatus: text(), listAllowed: flag(), sellAllowed: flag() }),
    transactions: part({ ratings: part({ negative: num() }) }),
    nextTier: part({ reason: text() }),
    tierRequirements: TierRequirementsShape,
  }),
  claims: part({ total: num(), byDay: rowsAt(ClaimsDay), byProduct: rowsAt(ClaimedProduct) }),
  mediations: part({ total: num() }),
  lateShipments: part({ total: num(), byDay: rowsAt(LateDay), note: text() }),
});
export type ReputationOverview = Read<typeof ReputationOverviewAnswer>;

// An action without its words has nothing to show.
const PlanAction = recordOf({ priority: num(), action: id() });

const RecoveryPlanShape = recordOf({
  id: id(),
  periodFrom: text(),
  periodTo: text(),
  createdAt: text(),
  status: text(),
  diagnosis: part({ total: num(), critical: num(), reputation: num(), overdue: num(), resolved: num() }),
  targetMetrics: keyed(),
  actions: listOf(PlanAction),
});
export type RecoveryPlan = Read<typeof RecoveryPlanShape>;
export const RecoveryPlansAnswer = rowsOf(RecoveryPlanShape);

// The writes' answers: what the screen says after each.
export const SyncAnswer = recordOf({ snapshots: num(), normalizedCases: num() });
export const CaseChangeAnswer = recordOf({ policy: text() });
export const PlanCreatedAnswer = recordOf({ period: part({ from: text(), to: text() }) });
