// Signals, in-app notifications and notification (automation) rules. Signals keep each user's
// own triage (read, acknowledged, snoozed, archived); the other routes answer an empty record or
// list until a screen needs more.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["signals", "GET", "/api/admin/signals"],
  ["setSignalState", "PATCH", "/api/admin/signals/:signalId/state"],
  ["notificationRules", "GET", "/api/admin/notification-rules"],
  ["simulateNotificationRule", "POST", "/api/admin/notification-rules/simulate"],
  ["createNotificationRule", "POST", "/api/admin/notification-rules", "rule"],
  ["patchNotificationRule", "PATCH", "/api/admin/notification-rules/:ruleId"],
  ["setSignalConcernEnabled", "PATCH", "/api/admin/accounts/:accountId/signal-concerns/:concernId"],
  ["signalRuleActivity", "GET", "/api/admin/signal-rule-activity"],
  ["retroactiveConcernSimulation", "GET", "/api/admin/accounts/:accountId/signal-concerns/:concernId/retroactive-simulation"],
  ["notificationRuleProposals", "GET", "/api/admin/notification-rule-proposals", "proposals"],
  ["proposeAutomation", "POST", "/api/admin/notification-rule-proposals"],
  ["reviewNotificationRuleProposal", "POST", "/api/admin/notification-rule-proposals/:proposalId/review"],
];

const HOUR = 3_600_000;

// Times come from the clock when the state is made, so what is stale stays so whenever tests run.
function signalFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const signal = (fields) => ({
    severity: "warning",
    polarity: "negative",
    occurrenceCount: 1,
    periodFrom: null,
    periodTo: null,
    deltaPercent: null,
    openedAt: at(-3 * HOUR),
    lastObservedAt: at(-1 * HOUR),
    readAt: null,
    acknowledgedAt: null,
    decisionCaseId: null,
    ...fields,
  });
  return [
    // Measured 30 hours ago and not since; its case is among the loaded ones.
    signal({
      id: "sig-stale",
      accountId: "acc-1",
      accountName: "Loja Centro",
      ruleKey: "revenue_decline",
      severity: "critical",
      message: "As vendas caíram 18% na comparação com as quatro semanas anteriores.",
      occurrenceCount: 3,
      periodFrom: "2026-11-01",
      periodTo: "2026-11-28",
      deltaPercent: -18.456,
      openedAt: at(-72 * HOUR),
      lastObservedAt: at(-30 * HOUR),
      decisionCaseId: "case-loaded",
      evidence: {
        metricKey: "revenue_28d",
        operator: "lt",
        threshold: -15,
        sample: 412.6,
        context: {
          windowDays: 28,
          comparedWith: "previous_period",
          items: [
            { itemId: "MLB4012345678", title: "Fone de ouvido Bluetooth sem fio", revenue: 5210.5, deltaPercent: -32.1 },
            { itemId: "MLB4012345690", revenue: 1800 },
            { itemId: 17, title: "sem id de texto", revenue: 10 },
          ],
          seasonalExclusions: [{ itemId: "MLB4012345701", title: "Kit 3 panos de microfibra", season: "natal", windowLabel: "dezembro" }],
        },
      },
    }),
    // A rise, its variation written as text; already read by everyone who sees it.
    signal({
      id: "sig-positive",
      accountId: "acc-1",
      accountName: "Loja Centro",
      ruleKey: "revenue_growth",
      severity: "info",
      polarity: "positive",
      message: "As vendas subiram acima do esperado nesta semana.",
      deltaPercent: "3.456",
      readAt: at(-2 * HOUR),
    }),
    // Computed over data the account does not confirm as recent; its case lies outside the loaded window.
    signal({
      id: "sig-unreliable",
      accountId: "acc-2",
      accountName: "Casa & Jardim",
      ruleKey: "integration_sync_stale",
      severity: "warning",
      message: "A última sincronização de pedidos falhou.",
      dataFreshness: { reliable: false, lastSyncAt: at(-50 * HOUR) },
      decisionCaseId: "case-far",
    }),
    // A rule the page has no title for, over data with no synchronisation time.
    signal({
      id: "sig-unknown-rule",
      accountId: "acc-2",
      accountName: "Casa & Jardim",
      ruleKey: "customMetric_drop--rate",
      severity: "info",
      message: "<b>Métrica</b> personalizada fora do intervalo.",
      openedAt: at(-5 * HOUR),
      lastObservedAt: at(-4 * HOUR),
      dataFreshness: { reliable: false, lastSyncAt: null },
    }),
  ];
}

export function initialState() {
  return {
    // As the list delivers them, without the per-user triage fields (those come from signalTriage).
    signals: signalFixtures(Date.now()),
    // `${userId}:${signalId}` -> { readAt, acknowledgedAt, snoozedUntil, archived }
    signalTriage: new Map(),
  };
}

const TRIAGE_ACTIONS = ["read", "acknowledge", "snooze", "archive"];

const triageOf = (state, who, signalId) => state.signalTriage.get(`${who.user.id}:${signalId}`) ?? {};

function signalView(state, who, signal) {
  const triage = triageOf(state, who, signal.id);
  return { ...signal, readAt: triage.readAt ?? signal.readAt, acknowledgedAt: triage.acknowledgedAt ?? signal.acknowledgedAt };
}

const hiddenFor = (state, who, signal, now) => {
  const triage = triageOf(state, who, signal.id);
  return triage.archived === true || (typeof triage.snoozedUntil === "number" && triage.snoozedUntil > now);
};

export const HANDLERS = {
  signals: ({ state, query, who }) => {
    const accountId = query.get("accountId");
    const limit = Number(query.get("limit"));
    const now = Date.now();
    const list = state.signals
      .filter((s) => !accountId || s.accountId === accountId)
      .filter((s) => !hiddenFor(state, who, s, now))
      .slice(0, Number.isInteger(limit) && limit > 0 ? limit : 200)
      .map((s) => signalView(state, who, s));
    return json(200, { signals: list });
  },
  setSignalState: ({ state, params, body, who }) => {
    const signal = state.signals.find((s) => s.id === params.signalId);
    if (!signal) return error(404, "Sinal não encontrado.", "signal_not_found");
    const action = body?.action;
    if (!TRIAGE_ACTIONS.includes(action)) return error(400, "Ação de triagem inválida.", "invalid_signal_action");
    const key = `${who.user.id}:${signal.id}`;
    const triage = { ...(state.signalTriage.get(key) ?? {}) };
    const now = new Date().toISOString();
    if (action === "read") triage.readAt = triage.readAt ?? now;
    if (action === "acknowledge") {
      triage.acknowledgedAt = now;
      triage.readAt = triage.readAt ?? now;
    }
    if (action === "snooze") {
      const hours = body.snoozeHours;
      if (typeof hours !== "number" || !Number.isFinite(hours) || hours <= 0) return error(400, "Informe por quantas horas adiar.", "invalid_snooze_hours");
      triage.snoozedUntil = Date.now() + hours * HOUR;
    }
    if (action === "archive") triage.archived = true;
    state.signalTriage.set(key, triage);
    return json(200, { signal: signalView(state, who, signal) });
  },
};
