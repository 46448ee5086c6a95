// The automations screen's panel answers, as it reads them where they arrive. An answer that is not
// the record or list below fails as its request; inside it a field of another type reads as
// absent, and a rule, an entry or a proposal without its id is left out and counted.
import { flag, id, listOf, num, object, part, raw, rowsField, rowsOf, text, v, type Read } from "@/api/answer";
import type { AuditAccount, AuditEntry } from "./audit-rules";
import type { Activity, Delivery, NotificationRule, RetroSimulation, ToggleOutcome } from "./automation-rules";

// Blank text reads as absent, as the screen writes its own words in its place.
const filled = (value: string | undefined): string | null => (value !== undefined && value.trim() !== "" ? value : null);

const RuleFields = object({
  id: id(),
  ruleKey: text(),
  name: text(),
  description: text(),
  accountId: text(),
  metricKey: text(),
  comparisonMode: text(),
  comparisonOperator: text(),
  threshold: num(),
  periodDays: num(),
  minimumSample: num(),
  severity: text(),
  channels: listOf(v.string()),
  cooldownMinutes: num(),
  consecutiveEvaluations: num(),
  recoveryEvaluations: num(),
  isEnabled: flag(),
  actions: listOf(v.object({ type: v.fallback(v.string(), "") })),
});

const toRule = (r: Read<typeof RuleFields>): NotificationRule => ({
  id: r.id,
  ruleKey: filled(r.ruleKey) ?? "",
  name: filled(r.name) ?? "",
  description: filled(r.description),
  accountId: filled(r.accountId),
  metricKey: filled(r.metricKey) ?? "",
  comparisonMode: filled(r.comparisonMode) ?? "threshold",
  comparisonOperator: filled(r.comparisonOperator) ?? "",
  threshold: r.threshold ?? null,
  periodDays: r.periodDays ?? null,
  minimumSample: r.minimumSample ?? null,
  severity: filled(r.severity) ?? "",
  channels: r.channels,
  cooldownMinutes: r.cooldownMinutes ?? null,
  consecutiveEvaluations: r.consecutiveEvaluations ?? null,
  recoveryEvaluations: r.recoveryEvaluations ?? null,
  isEnabled: r.isEnabled === true,
  actions: r.actions,
});

// A rule without its id cannot be switched or adjusted.
export const RuleShape = v.pipe(RuleFields, v.transform(toRule));

const DeliveryShape = part({
  channels: listOf(v.object({ channel: id(), delivers: flag(), reason: text() })),
  warning: text(),
});

const toDelivery = (d: Read<typeof DeliveryShape>): Delivery => ({
  channels: d.channels.map((c) => ({ channel: c.channel, delivers: c.delivers !== false, reason: filled(c.reason) })),
  warning: filled(d.warning),
});

export interface RulesAnswer {
  rules: NotificationRule[];
  // Rules the server sent without their id.
  leftOut: number;
  delivery: Delivery;
}

export const RulesShape = v.pipe(
  object({ rules: rowsOf(RuleShape), delivery: DeliveryShape }),
  v.transform((a): RulesAnswer => ({ rules: a.rules.rows, leftOut: a.rules.leftOut, delivery: toDelivery(a.delivery) })),
);

export const ActivityShape = v.pipe(
  object({ windowDays: num(), rules: listOf(v.object({ ruleKey: id(), opened: v.pipe(v.number(), v.finite()) })) }),
  v.transform((a): Activity => {
    const opened = new Map<string, number>();
    for (const r of a.rules) opened.set(r.ruleKey, (opened.get(r.ruleKey) ?? 0) + r.opened);
    return { windowDays: a.windowDays ?? null, opened };
  }),
);

export const retroShape = (windowDays: number) =>
  v.pipe(
    object({
      coverage: text(),
      windowDays: num(),
      totalWouldHaveAlerted: num(),
      knowableWouldHaveAlerted: num(),
      rules: listOf(v.object({ knowable: flag(), reason: text() })),
    }),
    v.transform((a): RetroSimulation => {
      const unknowable = a.rules.filter((r) => r.knowable === false);
      return {
        coverage: filled(a.coverage) ?? "none",
        windowDays: a.windowDays ?? windowDays,
        total: a.totalWouldHaveAlerted ?? null,
        knowable: a.knowableWouldHaveAlerted ?? null,
        unknowableReasons: [...new Set(unknowable.map((r) => filled(r.reason)).filter((r): r is string => r !== null))],
        unknowableCount: unknowable.length,
        ruleCount: a.rules.length,
      };
    }),
  );

export const ToggleOutcomeShape = v.pipe(
  object({ rules: listOf(v.object({ ruleKey: text(), ok: flag(), blockedReason: text() })) }),
  v.transform(
    (a): ToggleOutcome => ({
      failed: a.rules.filter((r) => r.ok === false).map((r) => ({ ruleKey: r.ruleKey ?? "", blockedReason: filled(r.blockedReason) })),
      total: a.rules.length,
    }),
  ),
);

const AuditAccountShape = v.pipe(
  object({
    accountId: id(),
    accountName: text(),
    enabled: flag(),
    trippedAt: text(),
    configuredNote: text(),
    timesActed: num(),
    lastActedAt: text(),
  }),
  v.transform(
    (a): AuditAccount => ({
      accountId: a.accountId,
      accountName: filled(a.accountName) ?? a.accountId,
      enabled: a.enabled ?? null,
      trippedAt: filled(a.trippedAt),
      configuredNote: filled(a.configuredNote),
      timesActed: a.timesActed ?? 0,
      lastActedAt: filled(a.lastActedAt),
    }),
  ),
);

const AuditEntryShape = v.pipe(
  object({
    key: id(),
    category: text(),
    scope: text(),
    title: text(),
    description: text(),
    state: text(),
    stateReason: text(),
    consultancyEnabledCount: num(),
    consultancyTotalCount: num(),
    consultancyEnabled: flag(),
    trigger: text(),
    configGrain: text(),
    configHref: text(),
    timesActed: num(),
    actedLabel: text(),
    lastActedAt: text(),
    blockedReason: text(),
    globalProcessNote: text(),
    togglable: flag(),
    accounts: rowsField(AuditAccountShape),
  }),
  v.transform(
    (e): AuditEntry => ({
      key: e.key,
      category: filled(e.category) ?? "",
      scope: filled(e.scope) ?? "",
      title: filled(e.title) ?? e.key,
      description: filled(e.description) ?? "",
      state: filled(e.state) ?? "",
      stateReason: filled(e.stateReason),
      consultancyEnabledCount: e.consultancyEnabledCount ?? null,
      consultancyTotalCount: e.consultancyTotalCount ?? null,
      consultancyEnabled: e.consultancyEnabled ?? null,
      trigger: filled(e.trigger),
      configGrain: filled(e.configGrain),
      configHref: filled(e.configHref),
      timesActed: e.timesActed ?? 0,
      actedLabel: filled(e.actedLabel) ?? "",
      lastActedAt: filled(e.lastActedAt),
      blockedReason: filled(e.blockedReason),
      globalProcessNote: filled(e.globalProcessNote),
      togglable: e.togglable === true,
      accounts: e.accounts.rows,
      accountsLeftOut: e.accounts.leftOut,
    }),
  ),
);

// The list comes as `{ automations: [...] }`.
export const AuditShape = v.pipe(
  object({ automations: rowsOf(AuditEntryShape) }),
  v.transform((a) => a.automations),
);

export const RuleProposalShape = object({
  id: id(),
  status: text(),
  // The payload is the rule the agent proposes; its sentence reads it field by field.
  payload: raw(),
  account_name: text(),
  rationale: text(),
  proposed_by: text(),
  review_note: text(),
});
export type RuleProposal = Read<typeof RuleProposalShape>;

// `notificationRuleProposals` answers the `proposals` field: it must be a list.
export const RuleProposalsShape = rowsOf(RuleProposalShape);

export const ProposedAutomationShape = part({ resumo: text(), quando: text(), primeiraVez: text(), warning: text() });

// A dry run of the rule form: what the rule would have seen in the account's last period.
export const DryRunShape = object({
  eligible: flag(),
  matched: flag(),
  persisted: flag(),
  accountName: text(),
  periodFrom: text(),
  periodTo: text(),
  reason: text(),
  observation: part({ current: num(), previous: num(), deltaPercent: num(), sample: num(), reliable: flag(), unavailableReason: text() }),
});
export type DryRun = Read<typeof DryRunShape>;
