// Signals, in-app notifications, notification (automation) rules, concerns and the automations
// list. Signals keep each user's own triage (read, acknowledged, snoozed, archived); rules, rule
// proposals and the automation proposals are in the state. Switching on anything that acts (a
// rule with an action other than notify, the signal rules of all clients) needs a session with
// the verification code (403 `totp_required`); a concern switch reports such rules as `ok: false`.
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
  ["automations", "GET", "/api/admin/automations", "automations"],
  ["setSignalRules", "PATCH", "/api/admin/automations/signal-rules"],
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
    notificationRules: structuredClone(RULES),
    ruleProposals: structuredClone(RULE_PROPOSALS),
    // What "Propor uma automação" sent, as sent.
    automationProposals: [],
  };
}

// The rules of the concerns, for all clients (accountId null) and acc-1's own versions. Acting
// rules carry an action besides notify.
const NOTIFY = [{ type: "notify" }];
const ACT = [{ type: "notify" }, { type: "pause_campaign" }];
const baseRule = (fields) => ({
  description: null,
  accountId: null,
  comparisonMode: "threshold",
  comparisonOperator: "lt",
  threshold: 10,
  periodDays: 7,
  minimumSample: 0,
  severity: "warning",
  channels: ["desktop", "email"],
  cooldownMinutes: 1440,
  consecutiveEvaluations: 1,
  recoveryEvaluations: 2,
  isEnabled: true,
  actions: NOTIFY,
  ...fields,
});
const RULES = [
  baseRule({ id: "rule-revenue", ruleKey: "revenue_decline", name: "Vendas caindo", description: "Queda de faturamento contra o período anterior.", metricKey: "revenue", comparisonMode: "previous_period", comparisonOperator: "lte", threshold: -20, minimumSample: 10, severity: "critical" }),
  baseRule({ id: "rule-orders", ruleKey: "orders_decline", name: "Pedidos caindo", metricKey: "orders", comparisonMode: "previous_period", comparisonOperator: "lte", threshold: -15 }),
  baseRule({ id: "rule-visits", ruleKey: "visits_decline", name: "Visitas caindo", metricKey: "visits", comparisonMode: "previous_period", comparisonOperator: "lte", threshold: -25 }),
  baseRule({ id: "rule-conversion", ruleKey: "conversion_low", name: "Conversão baixa", metricKey: "conversion_percent", threshold: 1.5, isEnabled: false, severity: "info" }),
  baseRule({ id: "rule-roas", ruleKey: "roas_below_target", name: "ROAS abaixo da meta", metricKey: "roas", threshold: 3, isEnabled: false, actions: ACT }),
  baseRule({ id: "rule-ads-spend", ruleKey: "ads_spend_without_revenue", name: "Gasto sem venda", metricKey: "ads_spend_without_revenue", comparisonOperator: "gt", threshold: 200, isEnabled: false, actions: ACT }),
  baseRule({ id: "rule-stockouts", ruleKey: "high_revenue_stockouts", name: "Campeão sem estoque", metricKey: "high_revenue_stockouts", comparisonOperator: "gt", threshold: 0, isEnabled: false }),
  baseRule({ id: "rule-stockouts-acc1", ruleKey: "high_revenue_stockouts", accountId: "acc-1", name: "Campeão sem estoque (Loja Centro)", metricKey: "high_revenue_stockouts", comparisonOperator: "gt", threshold: 0 }),
  baseRule({ id: "rule-full", ruleKey: "full_relevant_stockouts", name: "Full sem estoque", metricKey: "full_stockouts", comparisonOperator: "gt", threshold: 0 }),
  baseRule({ id: "rule-sustained", ruleKey: "sustained_stockouts", name: "Ruptura de quem vendia toda semana", metricKey: "sustained_stockouts", comparisonOperator: "gt", threshold: 0, isEnabled: false }),
  baseRule({ id: "rule-claims", ruleKey: "open_claims", name: "Reclamações abertas", metricKey: "open_claims", comparisonOperator: "gte", threshold: 3 }),
  baseRule({ id: "rule-promotions", ruleKey: "promotion_expiring_soon", name: "Promoção acabando", metricKey: "promotions_expiring", comparisonOperator: "gt", threshold: 0, isEnabled: false }),
  baseRule({ id: "rule-growth", ruleKey: "revenue_growth", name: "Vendas subindo", metricKey: "revenue", comparisonMode: "previous_period", comparisonOperator: "gte", threshold: 20, severity: "info" }),
];

const CONCERN_KEYS = {
  vendas_cairam: ["revenue_decline", "orders_decline"],
  ninguem_ve_ou_compra: ["visits_decline", "conversion_low"],
  ads_sem_retorno: ["roas_below_target", "ads_spend_without_revenue", "ads_acos_above_cap", "ads_impressions_drop", "ads_budget_exhausting", "ads_paused_with_stock"],
  vou_ficar_sem_estoque: ["high_revenue_stockouts", "full_relevant_stockouts", "sustained_stockouts"],
  reputacao_em_risco: ["claims_affecting_reputation", "open_claims", "account_restrictions", "performance_low", "logistics_late_shipments"],
  anuncio_parou_sem_eu_ver: ["listing_paused_relevant", "buybox_losses"],
  promocoes_terminando: ["promotion_expiring_soon"],
  dados_do_quorvane_desatualizados: ["integration_sync_stale", "api_usage_anomaly"],
  pendencia_fiscal: ["fiscal_pending_reviews"],
};

// Rule proposals by the agent: a whole rule, a payload without one (its rationale carries markup
// that must stay text), and one already decided.
const RULE_PROPOSALS = [
  {
    id: "rp-1",
    status: "pending_approval",
    payload: { name: "Visitas despencando", ruleKey: "visits_drop_agent", metricKey: "visits", comparisonMode: "threshold", comparisonOperator: "lt", threshold: 100, periodDays: 7 },
    rationale: "As visitas da Loja Centro caíram três semanas seguidas.",
    account_name: "Loja Centro",
    proposed_by: "agente-analise",
    review_note: null,
  },
  {
    id: "rp-2",
    status: "pending_approval",
    payload: { name: "Regra sem métrica", windowDays: 14, threshold: "alto" },
    rationale: "<script>alert(1)</script>Vale olhar a carteira toda.",
    account_name: null,
    proposed_by: "agente-analise",
    review_note: null,
  },
  {
    id: "rp-3",
    status: "rejected",
    payload: { name: "Pedidos zerados", metricKey: "orders", comparisonMode: "threshold", comparisonOperator: "eq", threshold: 0, periodDays: 1 },
    rationale: "Dia sem pedido.",
    account_name: "Casa & Jardim",
    proposed_by: "agente-analise",
    review_note: "Sazonal, não precisa.",
  },
];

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

const acts = (rule) => (rule.actions ?? []).some((a) => a.type !== "notify");
const totpRequired = () => error(403, "Ligar uma automação que age exige a verificação em duas etapas nesta sessão.", "totp_required");
const effective = (state, ruleKey, accountId) =>
  state.notificationRules.find((r) => r.ruleKey === ruleKey && r.accountId === accountId) ?? state.notificationRules.find((r) => r.ruleKey === ruleKey && r.accountId === null);
const OPERATORS = { lt: (a, b) => a < b, lte: (a, b) => a <= b, gt: (a, b) => a > b, gte: (a, b) => a >= b, eq: (a, b) => a === b };
const RULE_FIELDS = ["name", "description", "threshold", "minimumSample", "severity", "channels", "cooldownMinutes", "consecutiveEvaluations", "recoveryEvaluations", "isEnabled"];
const DELIVERY = {
  channels: [
    { channel: "desktop", delivers: true, reason: null },
    { channel: "windows", delivers: true, reason: null },
    { channel: "whatsapp", delivers: false, reason: "Nenhum número pareado recebe avisos ainda." },
    { channel: "email", delivers: true, reason: null },
  ],
  warning: "O WhatsApp não entrega avisos hoje: nenhum número está pareado.",
};

function consultancySignalRules(state) {
  const rules = state.notificationRules.filter((r) => r.accountId === null);
  const enabled = rules.filter((r) => r.isEnabled).length;
  return { enabled, total: rules.length };
}

function automationEntries(state, accountId) {
  const signals = consultancySignalRules(state);
  const autopilot = state.stock?.autopilot ?? {};
  const allOn = signals.enabled === signals.total;
  const allOff = signals.enabled === 0;
  return [
    {
      key: "stock_autopilot",
      category: "estoque",
      scope: "account",
      title: "Piloto automático de estoque",
      description: "Reduz o estoque dos anúncios quando o estoque mestre cai.",
      state: "partial",
      stateReason: "Ligado só em parte das contas.",
      consultancyEnabledCount: null,
      consultancyTotalCount: null,
      consultancyEnabled: null,
      trigger: "Uma venda ou uma edição no estoque mestre.",
      configGrain: "Por conta, em Estoque → Autopiloto.",
      configHref: "/inventory/autopiloto",
      timesActed: 12,
      actedLabel: "reduções",
      lastActedAt: new Date(Date.now() - 30 * HOUR).toISOString(),
      blockedReason: null,
      globalProcessNote: null,
      togglable: true,
      accounts: state.accounts.map((a) => ({
        accountId: a.id,
        accountName: a.label ?? a.clientName ?? a.id,
        enabled: autopilot[a.id]?.enabled ?? false,
        trippedAt: autopilot[a.id]?.trippedAt ?? null,
        configuredNote: a.id === accountId ? "Teto de 30 reduções por hora." : null,
        timesActed: a.id === "acc-1" ? 12 : 0,
        lastActedAt: a.id === "acc-1" ? new Date(Date.now() - 30 * HOUR).toISOString() : null,
      })),
    },
    {
      key: "signal_rules",
      category: "sinais",
      scope: "consultancy",
      title: "Regras de aviso da consultoria",
      description: "Os avisos padrão que valem para todos os clientes.",
      state: allOn ? "on" : allOff ? "off" : "partial",
      stateReason: null,
      consultancyEnabledCount: signals.enabled,
      consultancyTotalCount: signals.total,
      consultancyEnabled: allOn ? true : allOff ? false : null,
      trigger: "A cada avaliação das métricas da conta.",
      configGrain: "Na aba Regras de aviso.",
      configHref: "/automacoes",
      timesActed: 0,
      actedLabel: "avisos",
      lastActedAt: null,
      blockedReason: null,
      globalProcessNote: null,
      togglable: true,
      accounts: [],
    },
    {
      key: "data_sync",
      category: "dados",
      scope: "platform",
      title: "Sincronização dos dados",
      description: "Atualiza pedidos, anúncios e estoque.",
      state: "blocked",
      stateReason: "Controlado pela plataforma.",
      consultancyEnabledCount: null,
      consultancyTotalCount: null,
      consultancyEnabled: null,
      trigger: "A cada 15 minutos.",
      configGrain: "Não se configura aqui.",
      configHref: "//evil.example/sync",
      timesActed: 3,
      actedLabel: "sincronizações",
      lastActedAt: "invalida",
      blockedReason: "A plataforma sincroniza todas as contas; não há interruptor por consultoria.",
      globalProcessNote: "Não deveria aparecer: o motivo do bloqueio vem antes.",
      togglable: false,
      accounts: [],
    },
    {
      key: "weekly_report",
      category: "relatorios",
      scope: "platform",
      title: "Relatório semanal",
      description: "Resumo da semana por e-mail.",
      state: "advisory",
      stateReason: "Só manda o resumo.",
      consultancyEnabledCount: null,
      consultancyTotalCount: null,
      consultancyEnabled: null,
      trigger: "Toda segunda às 8h.",
      configGrain: "Em Relatórios.",
      configHref: "https://evil.example/relatorios",
      timesActed: 0,
      actedLabel: "relatórios",
      lastActedAt: null,
      blockedReason: null,
      globalProcessNote: "O processo roda para a plataforma inteira.",
      togglable: false,
      accounts: [],
    },
  ];
}

const RETRO = {
  vendas_cairam: { coverage: "complete", totalWouldHaveAlerted: 4, knowableWouldHaveAlerted: 4, rules: [{ ruleKey: "revenue_decline", knowable: true }, { ruleKey: "orders_decline", knowable: true }] },
  ninguem_ve_ou_compra: {
    coverage: "partial",
    totalWouldHaveAlerted: null,
    knowableWouldHaveAlerted: 2,
    rules: [{ ruleKey: "visits_decline", knowable: true }, { ruleKey: "conversion_low", knowable: false, reason: "A conversão diária só é guardada há 10 dias." }],
  },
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
  notificationRules: ({ state, query }) => {
    const accountId = query.get("accountId");
    const rules = state.notificationRules.filter((r) => r.accountId === null || (accountId && r.accountId === accountId));
    return json(200, { rules, delivery: DELIVERY });
  },
  signalRuleActivity: ({ query }) => {
    if (!query.get("accountId")) return error(400, "Informe a conta.", "account_required");
    const opened = query.get("accountId") === "acc-1" ? { revenue_decline: 3, orders_decline: 1, visits_decline: 0 } : {};
    return json(200, { windowDays: 30, rules: Object.entries(opened).map(([ruleKey, n]) => ({ ruleKey, opened: n })) });
  },
  setSignalConcernEnabled: ({ state, params, body, who, newId }) => {
    const keys = CONCERN_KEYS[params.concernId];
    if (!keys) return error(404, "Preocupação desconhecida.", "concern_not_found");
    if (typeof body?.enabled !== "boolean") return error(400, "Informe enabled.", "invalid_body");
    const rules = keys.map((ruleKey) => {
      const rule = effective(state, ruleKey, params.accountId);
      if (!rule) return { ruleKey, ok: false, blockedReason: "Ainda não existe regra padrão para este aviso." };
      if (body.enabled && acts(rule) && !who.user.totpEnabled) return { ruleKey, ok: false, blockedReason: "Esta regra age sozinha e exige a verificação em duas etapas nesta sessão." };
      if (body.enabled && ruleKey === "sustained_stockouts") return { ruleKey, ok: false, blockedReason: "Avaliada anúncio por anúncio: ligue pelo estoque." };
      // The switch of one account never changes the rule of every client: it gets its own copy.
      const own = rule.accountId === params.accountId ? rule : { ...structuredClone(rule), id: newId("rule"), accountId: params.accountId };
      if (own !== rule) state.notificationRules.push(own);
      own.isEnabled = body.enabled;
      return { ruleKey, ok: true, blockedReason: null };
    });
    return json(200, { concernId: params.concernId, rules });
  },
  retroactiveConcernSimulation: ({ params, query }) => {
    const windowDays = Number(query.get("windowDays") ?? 30);
    const known = RETRO[params.concernId];
    if (known) return json(200, { windowDays, ...known });
    return json(200, { windowDays, coverage: "none", totalWouldHaveAlerted: null, knowableWouldHaveAlerted: null, rules: [{ ruleKey: "x", knowable: false, reason: "Sem histórico diário desta métrica." }] });
  },
  simulateNotificationRule: ({ state, body }) => {
    const account = state.accounts.find((a) => a.id === body?.account);
    if (!account) return error(404, "Conta não encontrada.", "account_not_found");
    const { metricKey, comparisonMode, comparisonOperator, threshold, periodDays, minimumSample } = body;
    if (!OPERATORS[comparisonOperator] || typeof threshold !== "number" || !Number.isInteger(periodDays)) return error(400, "Hipótese inválida.", "invalid_simulation");
    const current = 8000;
    const previous = 10000;
    const deltaPercent = -20;
    const sample = 42;
    const eligible = (minimumSample ?? 0) <= sample;
    const observed = comparisonMode === "previous_period" ? deltaPercent : current;
    const matched = eligible && OPERATORS[comparisonOperator](observed, threshold);
    return json(200, {
      accountName: account.label ?? account.clientName,
      periodFrom: "2026-11-28",
      periodTo: "2026-12-04",
      metricKey,
      eligible,
      matched,
      reason: eligible ? (matched ? "O número do período cruzou o limite." : "O número do período ficou dentro do limite.") : null,
      observation: { current, previous, deltaPercent, sample, reliable: metricKey !== "visits", unavailableReason: eligible ? null : `A amostra do período (${sample}) ficou abaixo do mínimo pedido.` },
      persisted: false,
    });
  },
  createNotificationRule: ({ state, body, who, newId }) => {
    const name = typeof body?.name === "string" ? body.name.trim() : "";
    if (name.length < 3 || typeof body?.ruleKey !== "string") return error(400, "Regra inválida.", "invalid_rule");
    const accountId = body.accountId ?? null;
    if (state.notificationRules.some((r) => r.ruleKey === body.ruleKey && r.accountId === accountId)) return error(409, "Já existe uma regra com essa chave aqui.", "rule_exists");
    const rule = baseRule({ ...body, id: newId("rule"), accountId, name, actions: NOTIFY });
    if (rule.isEnabled && acts(rule) && !who.user.totpEnabled) return totpRequired();
    state.notificationRules.push(rule);
    return json(201, { rule });
  },
  patchNotificationRule: ({ state, params, body, who }) => {
    const rule = state.notificationRules.find((r) => r.id === params.ruleId);
    if (!rule) return error(404, "Regra não encontrada.", "rule_not_found");
    if (body?.isEnabled === true && !rule.isEnabled && acts(rule) && !who.user.totpEnabled) return totpRequired();
    for (const field of RULE_FIELDS) if (body && field in body) rule[field] = body[field];
    return json(200, { rule });
  },
  notificationRuleProposals: ({ state }) => json(200, { proposals: state.ruleProposals }),
  reviewNotificationRuleProposal: ({ state, body, params, newId }) => {
    const proposal = state.ruleProposals.find((p) => p.id === params.proposalId);
    if (!proposal) return error(404, "Proposta não encontrada.", "proposal_not_found");
    if (proposal.status !== "pending_approval") return error(409, "Esta proposta já foi decidida.", "proposal_already_reviewed");
    if (!["approved", "rejected"].includes(body?.decision)) return error(400, "Decisão inválida.", "invalid_decision");
    proposal.status = body.decision;
    proposal.review_note = typeof body.note === "string" ? body.note : null;
    if (body.decision === "approved") state.notificationRules.push(baseRule({ ...proposal.payload, id: newId("rule"), isEnabled: true }));
    return json(200, { proposal });
  },
  proposeAutomation: ({ state, body }) => {
    for (const field of ["titulo", "pedido", "motivo"]) if (typeof body?.[field] !== "string" || body[field].trim() === "") return error(400, "Proposta incompleta.", "invalid_proposal");
    state.automationProposals.push(body);
    const quando = body.quando === "toda_semana" ? `toda ${body.diaDaSemana} às ${body.horario}` : body.quando === "todo_dia" ? `todo dia às ${body.horario}` : "quando a conta mudar";
    return json(201, {
      resumo: `Proposta "${body.titulo}" na fila de aprovação.`,
      quando,
      primeiraVez: body.quando === "quando_a_conta_mudar" ? null : "2026-12-07T12:00:00Z",
      warning: body.account ? null : "Vale para a carteira inteira: confira antes de aprovar.",
    });
  },
  automations: ({ state, query }) => json(200, { automations: automationEntries(state, query.get("accountId")) }),
  setSignalRules: ({ state, body, who }) => {
    if (typeof body?.enabled !== "boolean") return error(400, "Informe enabled.", "invalid_body");
    // Switching every rule on re-arms the ones that act.
    if (body.enabled && !who.user.totpEnabled) return totpRequired();
    for (const rule of state.notificationRules) if (rule.accountId === null) rule.isEnabled = body.enabled;
    return json(200, { enabled: body.enabled, ...consultancySignalRules(state) });
  },
};
