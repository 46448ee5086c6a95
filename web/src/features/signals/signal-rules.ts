// The signal queue's rules: rule titles, groups and triage, staleness, the evidence's readable
// parts, and the queue itself (built from signals and cases, ordered, filtered, counted). Pure:
// time comes in as `now` (epoch milliseconds).
import { id, object, rowsOf, v, type Rows } from "@/api/answer";
import { accountPickerName, type Account } from "@/domain/accounts/vocabulary";
import type { CaseSummary } from "@/domain/cases/case";
import {
  CASE_PRIORITIES,
  CASE_STAGE_LABEL,
  CASE_STAGES,
  CASE_STATUSES,
  caseStage,
  casePriorityLabel,
  casePriorityRank,
  caseStageRank,
  caseStatusLabel,
  type CaseStage,
} from "@/domain/cases/case-labels";
import { dateTimeText } from "@/domain/proposals/proposal-language";
import type { Tone } from "@/domain/labels/tone";
import { formatMoney } from "@/ui/format/numbers";

export interface Signal {
  id: string;
  accountId: string;
  accountName: string;
  ruleKey: string;
  severity: string;
  polarity: string;
  message: string;
  occurrenceCount: number;
  periodFrom: string | null;
  periodTo: string | null;
  deltaPercent: number | string | null;
  openedAt: string | null;
  lastObservedAt: string | null;
  readAt: string | null;
  acknowledgedAt: string | null;
  decisionCaseId: string | null;
  dataFreshness?: { reliable?: boolean; lastSyncAt?: string | null } | null;
  evidence?: SignalEvidence | null;
}

export interface SignalEvidence {
  metricKey?: unknown;
  operator?: unknown;
  threshold?: unknown;
  sample?: unknown;
  context?: unknown;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";
const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

const textOr = (value: unknown, fallback: string | null): string | null => (typeof value === "string" ? value : fallback);

// One signal of the answer, read field by field.
export function readSignal(record: Record<string, unknown> & { id: string }): Signal {
  return {
    id: record.id,
    accountId: textOr(record.accountId, "") ?? "",
    accountName: textOr(record.accountName, "") ?? "",
    ruleKey: textOr(record.ruleKey, "") ?? "",
    severity: textOr(record.severity, "") ?? "",
    polarity: textOr(record.polarity, "") ?? "",
    message: textOr(record.message, "") ?? "",
    occurrenceCount: isNumber(record.occurrenceCount) ? record.occurrenceCount : 1,
    periodFrom: textOr(record.periodFrom, null),
    periodTo: textOr(record.periodTo, null),
    deltaPercent: isNumber(record.deltaPercent) || typeof record.deltaPercent === "string" ? record.deltaPercent : null,
    openedAt: textOr(record.openedAt, null),
    lastObservedAt: textOr(record.lastObservedAt, null),
    readAt: textOr(record.readAt, null),
    acknowledgedAt: textOr(record.acknowledgedAt, null),
    decisionCaseId: isText(record.decisionCaseId) ? record.decisionCaseId : null,
    dataFreshness: isRecord(record.dataFreshness) ? (record.dataFreshness as Signal["dataFreshness"]) : null,
    evidence: isRecord(record.evidence) ? (record.evidence as SignalEvidence) : null,
  };
}

// A signal is triaged by its id: without one it is left out and counted.
const SignalRows = rowsOf(v.pipe(v.looseObject({ id: id() }), v.transform((record) => readSignal(record))));

// The signals come as a list, bare or under `signals`; anything else fails the request.
export const SignalListShape: v.GenericSchema<unknown, Rows<Signal>> = v.union([
  SignalRows,
  v.pipe(object({ signals: SignalRows }), v.transform((answer) => answer.signals)),
]);

// ---- Rule titles --------------------------------------------------------------------------------

export const RULE_TITLES: Readonly<Record<string, string>> = {
  roas_below_target: "ROAS abaixo da meta",
  roas_above_target: "ROAS acima da meta",
  revenue_decline: "Queda de vendas",
  revenue_growth: "Crescimento de vendas",
  orders_decline: "Queda de pedidos pagos",
  visits_decline: "Queda de visitas",
  visits_growth: "Aumento de visitas",
  conversion_low: "Conversão estimada baixa",
  claims_affecting_reputation: "Reclamações afetando reputação",
  open_claims: "Reclamações abertas acumulando",
  account_restrictions: "Restrição operacional na conta",
  ads_impressions_drop: "Queda de impressões em Ads",
  ads_paused_with_stock: "Anúncio de Ads pausado com estoque",
  performance_low: "Performance geral baixa",
  high_revenue_stockouts: "Produto relevante sem estoque",
  ads_spend_without_revenue: "Ads gastando sem receita",
  full_relevant_stockouts: "Produto Full relevante sem estoque",
  logistics_late_shipments: "Envios atrasados",
  listing_paused_relevant: "Anúncio relevante pausado",
  promotion_expiring_soon: "Promoção perto de encerrar",
  fiscal_pending_reviews: "Pendências fiscais aguardando validação",
  integration_sync_stale: "Dados principais desatualizados",
  api_usage_anomaly: "Consumo anômalo de API MELI",
  buybox_losses: "Perda de buybox em catálogo",
  ads_acos_above_cap: "ACOS acima do teto",
  ads_budget_exhausting: "Orçamento de Ads esgotando",
};

// "metric_key-name" and "metricKey" → "Metric key name" / "Metric Key".
export function humaniseRuleKey(key: string): string {
  const spaced = key
    .replace(/[_-]+/g, " ")
    .replace(/([\p{Ll}\d])(\p{Lu})/gu, "$1 $2")
    .trim();
  return spaced === "" ? key : spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

export const ruleTitle = (key: string) => (Object.hasOwn(RULE_TITLES, key) ? RULE_TITLES[key] : humaniseRuleKey(key));

// ---- Group and triage ---------------------------------------------------------------------------

export type SignalGroup = "critico" | "atencao" | "positivo" | "monitoramento";

export const SIGNAL_GROUPS: readonly SignalGroup[] = ["critico", "atencao", "positivo", "monitoramento"];

export const SIGNAL_GROUP_LABEL: Readonly<Record<SignalGroup, { label: string; tone: Tone }>> = {
  critico: { label: "Crítico", tone: "negative" },
  atencao: { label: "Atenção", tone: "warning" },
  positivo: { label: "Positivo", tone: "positive" },
  monitoramento: { label: "Monitoramento", tone: "neutral" },
};

export function signalGroup(signal: Pick<Signal, "severity" | "polarity">): SignalGroup {
  if (signal.polarity === "positive") return "positivo";
  if (signal.severity === "critical") return "critico";
  if (signal.severity === "warning") return "atencao";
  return "monitoramento";
}

export function triageLabel(signal: Pick<Signal, "readAt" | "acknowledgedAt">): { label: string; tone: Tone } {
  if (signal.acknowledgedAt) return { label: "Reconhecido", tone: "positive" };
  if (signal.readAt) return { label: "Lido", tone: "neutral" };
  return { label: "Novo", tone: "accent" };
}

export type TriageAction = "read" | "acknowledge" | "snooze" | "archive";

export function allowedTriage(signal: Pick<Signal, "readAt" | "acknowledgedAt">): Record<TriageAction, boolean> {
  return { read: !signal.readAt && !signal.acknowledgedAt, acknowledge: !signal.acknowledgedAt, snooze: true, archive: true };
}

export const SNOOZE_CHOICES = [
  { hours: 4, label: "4 horas" },
  { hours: 24, label: "1 dia" },
  { hours: 72, label: "3 dias" },
  { hours: 168, label: "7 dias" },
] as const;

export const DEFAULT_SNOOZE_HOURS = 24;

// ---- Staleness and age --------------------------------------------------------------------------

const HOUR_MS = 3_600_000;
export const STALE_AFTER_HOURS = 12;

// Hours since the last observation; none when it cannot be read.
export function hoursSinceObserved(lastObservedAt: string | null | undefined, now: number): number | null {
  if (!isText(lastObservedAt)) return null;
  const at = Date.parse(lastObservedAt);
  return Number.isFinite(at) ? Math.max(0, now - at) / HOUR_MS : null;
}

export function isStale(lastObservedAt: string | null | undefined, now: number): boolean {
  const hours = hoursSinceObserved(lastObservedAt, now);
  return hours !== null && hours > STALE_AFTER_HOURS;
}

export function ageText(hours: number): string {
  if (hours < 48) {
    const n = Math.max(1, Math.round(hours));
    return n === 1 ? "há 1 hora" : `há ${n} horas`;
  }
  const d = Math.floor(hours / 24);
  return d === 1 ? "há 1 dia" : `há ${d} dias`;
}

// The first warning that applies: a stopped measurement, then data not confirmed as recent.
export function signalWarning(signal: Pick<Signal, "lastObservedAt" | "dataFreshness">, now: number): string | null {
  const hours = hoursSinceObserved(signal.lastObservedAt, now);
  if (hours !== null && hours > STALE_AFTER_HOURS) {
    return (
      `Medido pela última vez em ${dateTimeText(signal.lastObservedAt)} e não reobservado desde então (${ageText(hours)}). ` +
      "O valor acima é dessa data: o Quorvane parou de enxergar esta métrica e mantém o sinal aberto de propósito — sem medição nova não dá para afirmar que voltou ao normal."
    );
  }
  const freshness = signal.dataFreshness;
  if (freshness && freshness.reliable === false) {
    if (isText(freshness.lastSyncAt)) {
      return `Este sinal foi calculado sobre dado sincronizado pela última vez em ${dateTimeText(freshness.lastSyncAt)} — pode estar defasado.`;
    }
    return "Este sinal foi calculado sobre dado que a conta ainda não confirma como recente — trate com cautela extra antes de repassar ao cliente.";
  }
  return null;
}

// ---- Variation ----------------------------------------------------------------------------------

// A number, or a text holding one as the engine writes it ("3.456"); anything else is no reading.
export function readDeltaPercent(value: unknown): number | null {
  if (isNumber(value)) return value;
  if (typeof value === "string" && value.trim() !== "") {
    const n = Number(value.trim());
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

const deltaFormat = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 2 });

// "+3,46%": rounded to two decimals, a plus sign from zero up.
export function deltaText(value: number): string {
  const rounded = Math.round(value * 100) / 100 || 0;
  return `${rounded >= 0 ? "+" : ""}${deltaFormat.format(rounded)}%`;
}

// ---- Evidence -----------------------------------------------------------------------------------

export interface EvidenceItem {
  itemId: string;
  title: string;
  revenue: number;
  deltaPercent: number | null;
}

export interface SeasonalExclusion {
  itemId: string;
  title: string;
  window: string;
}

const contextOf = (evidence: SignalEvidence | null | undefined) => (evidence && isRecord(evidence.context) ? evidence.context : {});

export function evidenceItems(evidence: SignalEvidence | null | undefined): EvidenceItem[] {
  const list = contextOf(evidence).items;
  if (!Array.isArray(list)) return [];
  return list
    .filter((e): e is Record<string, unknown> => isRecord(e) && isText(e.itemId) && isNumber(e.revenue))
    .map((e) => ({
      itemId: e.itemId as string,
      title: isText(e.title) ? e.title : (e.itemId as string),
      revenue: e.revenue as number,
      deltaPercent: isNumber(e.deltaPercent) ? e.deltaPercent : null,
    }));
}

export function seasonalExclusions(evidence: SignalEvidence | null | undefined): SeasonalExclusion[] {
  const list = contextOf(evidence).seasonalExclusions;
  if (!Array.isArray(list)) return [];
  return list
    .filter((e): e is Record<string, unknown> => isRecord(e) && isText(e.itemId) && isText(e.season))
    .map((e) => ({
      itemId: e.itemId as string,
      title: isText(e.title) ? e.title : (e.itemId as string),
      window: isText(e.windowLabel) ? e.windowLabel : (e.season as string),
    }));
}

export const itemsHeading = (n: number) => (n === 1 ? "1 anúncio por trás deste sinal" : `${n} anúncios que mais pesaram neste sinal`);
export const exclusionsHeading = (n: number) =>
  n === 1 ? "1 item fora de época, não incluído nesta queda" : `${n} itens fora de época, não incluídos nesta queda`;

export const itemLine = (item: EvidenceItem) =>
  `${formatMoney(item.revenue)}${item.deltaPercent !== null ? ` · ${deltaText(item.deltaPercent)}` : ""}`;

export const OPERATOR_WORDS: Readonly<Record<string, string>> = {
  lt: "menor que",
  lte: "no máximo",
  gt: "maior que",
  gte: "no mínimo",
  eq: "igual a",
};

const plainNumber = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 2 });
const wholeNumber = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 0 });

export interface EvidenceRule {
  rule: string;
  sample: string;
  context: { key: string; label: string; value: string }[];
}

// The rule that fired and its sample, when the evidence carries them; then the plain facts of its context.
export function evidenceRule(evidence: SignalEvidence | null | undefined): EvidenceRule | null {
  if (!evidence) return null;
  const { metricKey, operator, threshold, sample } = evidence;
  if (typeof metricKey !== "string" || typeof operator !== "string" || !isNumber(threshold) || !isNumber(sample)) return null;
  const words = Object.hasOwn(OPERATOR_WORDS, operator) ? OPERATOR_WORDS[operator] : operator;
  const context = Object.entries(contextOf(evidence))
    .filter(([, value]) => value === null || typeof value !== "object")
    .map(([key, value]) => ({
      key,
      label: humaniseRuleKey(key),
      value: value === null ? "—" : typeof value === "number" ? plainNumber.format(value) : typeof value === "boolean" ? (value ? "Sim" : "Não") : String(value),
    }));
  return {
    rule: `Regra que disparou: valor ${words} ${plainNumber.format(threshold)} (métrica avaliada: ${humaniseRuleKey(metricKey)}).`,
    sample: `Amostra usada na avaliação: ${wholeNumber.format(Math.round(sample))}.`,
    context,
  };
}

// ---- The queue ----------------------------------------------------------------------------------

export type SignalOutcome = { kind: "archived" } | { kind: "snoozed"; until: number };

export interface ActedOn {
  signal: Signal;
  outcome: SignalOutcome;
}

export interface QueueItem {
  key: string;
  stage: CaseStage;
  signal: Signal | null;
  case: CaseSummary | null;
  accountId: string;
  accountName: string;
  caseOutOfRange: boolean;
  outcome: SignalOutcome | null;
}

const SEVERITY_RANK: Readonly<Record<string, number>> = { critical: 0, warning: 1, info: 2 };
const severityRank = (severity: string) => (Object.hasOwn(SEVERITY_RANK, severity) ? SEVERITY_RANK[severity] : 3);

const timeOf = (value: string | null | undefined) => {
  const at = isText(value) ? Date.parse(value) : NaN;
  return Number.isFinite(at) ? at : -Infinity;
};

export const lastActivity = (item: QueueItem) =>
  Math.max(timeOf(item.case?.updatedAt), timeOf(item.signal?.lastObservedAt), timeOf(item.signal?.openedAt));

const urgency = (item: QueueItem) => (item.case ? casePriorityRank(item.case.priority) : item.signal ? severityRank(item.signal.severity) : 3);

export function compareItems(a: QueueItem, b: QueueItem): number {
  return caseStageRank(a.stage) - caseStageRank(b.stage) || urgency(a) - urgency(b) || lastActivity(b) - lastActivity(a);
}

// While the cases are still on their way (`casesLoaded` false), a signal's case is not yet known to
// lie outside the loaded window.
export function buildQueue(signals: readonly Signal[], cases: readonly CaseSummary[], actedOn: ReadonlyMap<string, ActedOn>, casesLoaded = true): QueueItem[] {
  const caseById = new Map(cases.map((c) => [c.id, c]));
  const listed = [...signals.filter((s) => !actedOn.has(s.id)).map((signal) => ({ signal, outcome: null })), ...actedOn.values()];
  const attached = new Set<string>();
  const items: QueueItem[] = listed.map(({ signal, outcome }) => {
    const linked = signal.decisionCaseId ? (caseById.get(signal.decisionCaseId) ?? null) : null;
    if (linked) attached.add(linked.id);
    const stage: CaseStage = linked ? caseStage(linked.status) : signal.decisionCaseId ? "tratativa" : "novo";
    return {
      key: linked ? `case:${linked.id}` : `signal:${signal.id}`,
      stage,
      signal,
      case: linked,
      accountId: signal.accountId,
      accountName: signal.accountName,
      caseOutOfRange: casesLoaded && signal.decisionCaseId !== null && linked === null,
      outcome,
    };
  });
  for (const c of cases) {
    if (attached.has(c.id)) continue;
    items.push({ key: `case:${c.id}`, stage: caseStage(c.status), signal: null, case: c, accountId: c.accountId, accountName: c.accountName, caseOutOfRange: false, outcome: null });
  }
  // Two signals of one case would share a key; the second keeps its own.
  const seen = new Set<string>();
  for (const item of items) {
    if (seen.has(item.key) && item.signal) item.key = `signal:${item.signal.id}`;
    seen.add(item.key);
  }
  return items.sort(compareItems);
}

// ---- Filters ------------------------------------------------------------------------------------

export const ALL = "all";
export const UNASSIGNED = "unassigned";

export interface QueueFilters {
  // A stage, or a case status.
  stage: string;
  accountId: string;
  group: string;
  priority: string;
  assignee: string;
}

export const NO_FILTERS: QueueFilters = { stage: ALL, accountId: ALL, group: ALL, priority: ALL, assignee: ALL };

const isStage = (value: string): value is CaseStage => (CASE_STAGES as readonly string[]).includes(value);

function passesStage(item: QueueItem, stage: string): boolean {
  if (stage === ALL) return true;
  if (isStage(stage)) return item.stage === stage;
  return item.case !== null && item.case.status === stage;
}

function passesOthers(item: QueueItem, f: QueueFilters): boolean {
  if (f.accountId !== ALL && item.accountId !== f.accountId) return false;
  if (f.group !== ALL && (item.signal === null || signalGroup(item.signal) !== f.group)) return false;
  if (f.priority !== ALL && (item.case === null || item.case.priority !== f.priority)) return false;
  if (f.assignee === UNASSIGNED && (item.case === null || item.case.assignedTo !== null)) return false;
  if (f.assignee !== ALL && f.assignee !== UNASSIGNED && (item.case === null || item.case.assignedTo !== f.assignee)) return false;
  return true;
}

export const filterQueue = (items: readonly QueueItem[], f: QueueFilters) => items.filter((i) => passesOthers(i, f) && passesStage(i, f.stage));

export interface Option {
  value: string;
  label: string;
}

export interface FilterOptions {
  stages: Option[];
  statuses: Option[];
  accounts: Option[];
  groups: Option[];
  priorities: Option[];
  assignees: Option[];
  people: Option[];
}

const nameOrder = new Intl.Collator("pt-BR", { sensitivity: "base" });

export function filterOptions(items: readonly QueueItem[], cases: readonly CaseSummary[], accounts: readonly Account[], f: QueueFilters): FilterOptions {
  const counted = items.filter((i) => passesOthers(i, f));
  const count = (stage: string) => counted.filter((i) => passesStage(i, stage)).length;
  const people = new Map<string, string>();
  for (const c of cases) if (c.assignedTo !== null) people.set(c.assignedTo, c.assignedName ?? c.assignedTo);
  return {
    stages: [
      { value: ALL, label: `Tudo (${count(ALL)})` },
      ...CASE_STAGES.map((stage) => ({ value: stage, label: `${CASE_STAGE_LABEL[stage]} (${count(stage)})` })),
    ],
    statuses: CASE_STATUSES.map((status) => ({ value: status, label: caseStatusLabel(status).label })),
    accounts: [
      { value: ALL, label: "Todas as contas" },
      ...accounts.map((a) => ({ value: a.id, label: accountPickerName(a) })),
      // An account named by the address that the list does not hold still shows as chosen.
      ...(f.accountId !== ALL && !accounts.some((a) => a.id === f.accountId) ? [{ value: f.accountId, label: f.accountId }] : []),
    ],
    groups: [{ value: ALL, label: "Todos os grupos" }, ...SIGNAL_GROUPS.map((g) => ({ value: g, label: SIGNAL_GROUP_LABEL[g].label }))],
    priorities: [{ value: ALL, label: "Todas as prioridades" }, ...CASE_PRIORITIES.map((p) => ({ value: p, label: casePriorityLabel(p).label }))],
    assignees: [
      { value: ALL, label: "Todos os responsáveis" },
      { value: UNASSIGNED, label: "Sem responsável" },
    ],
    people: [...people].map(([value, label]) => ({ value, label })).sort((a, b) => nameOrder.compare(a.label, b.label)),
  };
}

export const shownLine = (shown: number, loaded: number) =>
  shown > 0 && shown < loaded ? `Mostrando ${shown} de ${loaded} ocorrência(s) — os demais filtros escondem o restante da fila carregada.` : null;
