// A case's records (estimated impact, evidence, suggested action, simulation scenarios) as
// labelled lines, and the words of its audit events and simulations. Pure.
import { caseStatusLabel } from "@/domain/cases/case-labels";
import { dateText, dateTimeText, genericText, kindSentence, moneyText, ratioText, unitsText } from "@/domain/proposals/proposal-language";
import { formatNumber, formatPercent, isFiniteNumber } from "@/ui/format/numbers";

type Value = unknown;
type Record_ = Readonly<Record<string, unknown>>;
type Format = (value: Value, record: Record_) => string;

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

// Generic, with numbers in the Brazilian way.
const plain: Format = (value) => (isFiniteNumber(value) ? formatNumber(value, 2) : genericText(value));
const money: Format = (value, record) => moneyText(value, record.currency);
const percent: Format = (value) => (isFiniteNumber(value) ? formatPercent(value, 1) : genericText(value));
const whole: Format = (value) => (isFiniteNumber(value) ? formatNumber(Math.round(value), 0) : genericText(value));
const units: Format = (value) => unitsText(value);
const ratio: Format = (value) => ratioText(value);
const date: Format = (value) => dateText(value);
const dateTime: Format = (value) => (typeof value === "string" && value !== "" ? dateTimeText(value) : genericText(value));
const yesNo: Format = (value) => (value === true ? "Sim" : value === false ? "Não" : "—");
const spaced: Format = (value) => (typeof value === "string" ? value.replace(/_/g, " ") : genericText(value));

const fromTable =
  (table: Readonly<Record<string, string>>): Format =>
  (value) =>
    typeof value === "string" && Object.hasOwn(table, value) ? table[value] : plain(value, {});

// "<n> dia" / "<n> dias"; an array counts its entries.
const counted =
  (one: string, many: string): Format =>
  (value) => {
    const n = Array.isArray(value) ? value.length : isFiniteNumber(value) ? value : undefined;
    return n === undefined ? genericText(value) : `${formatNumber(n, 2)} ${n === 1 ? one : many}`;
  };
const days = counted("dia", "dias");

const suffixed =
  (suffix: string): Format =>
  (value) =>
    isFiniteNumber(value) ? `${formatNumber(value, 2)}${suffix}` : genericText(value);

const kind: Format = (value) => {
  if (typeof value !== "string") return genericText(value);
  const sentence = kindSentence(value);
  return sentence.known ? sentence.text : `${value} (sem tradução)`;
};

interface RecordField {
  label: string;
  format: Format;
  foldedInto?: string;
}

const field = (label: string, format: Format = plain, foldedInto?: string): RecordField => (foldedInto ? { label, format, foldedInto } : { label, format });

export const RECORD_FIELDS: Readonly<Record<string, RecordField>> = {
  estimatedRevenueAtRisk: field("Faturamento em risco", money),
  currency: field("Moeda", plain, "estimatedRevenueAtRisk"),
  deltaPercent: field("Variação", percent),
  currentValue: field("Valor atual"),
  baselineValue: field("Valor de referência"),
  metricKey: field(
    "Métrica",
    fromTable({ roas: "ROAS", orders: "pedidos", sync_staleness_hours: "horas desde a última sincronização", ads_acos_above_cap: "ACOS acima do teto" }),
  ),
  threshold: field("Limiar"),
  operator: field("Condição", fromTable({ gt: "acima de", gte: "igual ou acima de", lt: "abaixo de", lte: "igual ou abaixo de", eq: "igual a" })),
  sample: field("Amostra", whole),
  competitorPrice: field("Preço do concorrente", money),
  currentPrice: field("Preço atual", money),
  buyboxStatus: field("Buy box", fromTable({ lost: "perdido", won: "ganho", sharing: "dividido com outro vendedor" })),
  claimId: field("Reclamação"),
  periodDays: field("Período", days),
  cost: field("Custo", money),
  units: field("Unidades vendidas", units),
  budget: field("Orçamento diário", money),
  avgRoas: field("ROAS médio", ratio),
  avgDailyCost: field("Custo médio por dia", money),
  utilizationPercent: field("Uso do orçamento", percent),
  stock: field("Estoque", units),
  policy: field("Política de estoque"),
  operationType: field("Operação", kind),
  targetId: field("Anúncio"),
  price: field("Preço sugerido", money),
  action: field("Ação", spaced),
  deadlineHours: field("Prazo", counted("hora", "horas")),
  reason: field("Motivo"),
  promotion_id: field("Campanha"),
  coverageDays: field("Cobertura de estoque", days),
  ruptureRisk: field("Risco de ruptura", fromTable({ high: "alto", medium: "médio", low: "baixo", unknown: "não dá para calcular" })),
  currentStock: field("Estoque atual", units),
  dailyUnits: field("Venda por dia", suffixed(" un./dia")),
  leadTimeDays: field("Prazo de reposição", days),
  name: field("Cenário", fromTable({ conservative: "conservador", expected: "esperado", optimistic: "otimista" })),
  volumeFactor: field("Fator de volume", suffixed("x")),
  available: field("Viável", yesNo),
  revenue: field("Faturamento", money),
  contribution: field("Contribuição", money),
  contributionMarginPercent: field("Margem de contribuição", percent),
  inventory: field("Estoque"),
  values: field("Cenários", counted("cenário", "cenários")),
  commission: field("Comissão", money),
  taxes: field("Impostos", money),
  productCost: field("Custo do produto", money),
  logisticsAndHandling: field("Logística e manuseio", money),
  adsSpend: field("Investimento em Ads", money),
  fixedCosts: field("Custos fixos", money),
  breakEvenRevenue: field("Faturamento de equilíbrio", money),
  maximumAdsSpend: field("Teto de investimento em Ads", money),
  minimumRoas: field("ROAS mínimo", ratio),
  maximumAcosPercent: field("ACOS máximo", percent),
  periodFrom: field("Período de", date),
  periodTo: field("Período até", date),
  context: field("Contexto"),
  currentOrders: field("Pedidos no período", counted("pedido", "pedidos")),
  previousOrders: field("Pedidos no período anterior", counted("pedido", "pedidos")),
  currentConversion: field("Conversão atual"),
  previousConversion: field("Conversão anterior"),
  conversionDeltaPercent: field("Variação da conversão", percent),
  investment: field("Investimento", money),
  attributedRevenue: field("Faturamento atribuído", money),
  items: field("Anúncios", counted("anúncio", "anúncios")),
  itemId: field("Anúncio"),
  horizonDays: field("Janela", days),
  lastSyncAt: field("Última sincronização", dateTime),
  syncState: field("Estado da sincronização"),
  recentTotal: field("Chamadas recentes", whole),
  averageHourly: field("Média por hora", suffixed("/h")),
  stage: field("Etapa"),
  resolution: field("Resolução"),
  resource: field("Recurso"),
  reputation: field("Reputação"),
  affectsReputation: field("Afeta a reputação", yesNo),
  mlb: field("Anúncio"),
  mlbCoverage: field("Anúncio identificado", fromTable({ complete: "Sim", missing: "Não" })),
  ruleKey: field("Regra do sinal", spaced),
  serviceCaseId: field("Caso de atendimento"),
  availableActions: field("Ações disponíveis", counted("ação", "ações")),
  source: field("Origem", fromTable({ chat: "Chat" })),
  messageId: field("Mensagem"),
  status: field("Situação"),
  title: field("Título"),
};

export interface RecordSubLine {
  key: string;
  label: string;
  value: string;
  untranslated: boolean;
}

export interface RecordLine extends RecordSubLine {
  subLines?: RecordSubLine[];
}

export const untranslatedLabel = (key: string) => `${key} (sem tradução)`;

const rawText = (value: unknown) => genericText(value);

function line(key: string, value: unknown, record: Record_): RecordSubLine {
  if (!Object.hasOwn(RECORD_FIELDS, key)) return { key, label: untranslatedLabel(key), value: rawText(value), untranslated: true };
  const entry = RECORD_FIELDS[key];
  return { key, label: entry.label, value: entry.format(value, record), untranslated: false };
}

const folded = (key: string, record: Record_) => {
  const target = Object.hasOwn(RECORD_FIELDS, key) ? RECORD_FIELDS[key].foldedInto : undefined;
  return target !== undefined && Object.hasOwn(record, target);
};

// One line per key in the record's order; an object opens into sub-lines.
export function recordLines(record: unknown): RecordLine[] {
  if (!isRecord(record)) return [];
  const lines: RecordLine[] = [];
  for (const [key, value] of Object.entries(record)) {
    if (folded(key, record)) continue;
    if (isRecord(value) && Object.hasOwn(RECORD_FIELDS, key)) {
      const subLines = Object.entries(value)
        .filter(([sub]) => !folded(sub, value))
        .map(([sub, subValue]) => line(sub, subValue, value));
      lines.push({ key, label: RECORD_FIELDS[key].label, value: "", untranslated: false, subLines });
    } else lines.push(line(key, value, record));
  }
  return lines;
}

export const hasRecord = (record: unknown): record is Record<string, unknown> => isRecord(record) && Object.keys(record).length > 0;

// ---- Simulations ---------------------------------------------------------------------------------

export const SIMULATION_TYPES: Readonly<Record<string, string>> = { price: "Preço", inventory: "Estoque" };
export const simulationTypeLabel = (type: string) => (Object.hasOwn(SIMULATION_TYPES, type) ? SIMULATION_TYPES[type] : type);

export const SIMULATION_INPUT_WORDS: Readonly<Record<string, string>> = {
  leadTimeDays: "prazo de reposição",
  dailyUnits: "venda por dia",
  currentStock: "estoque atual",
  cost: "custo do produto",
  price: "preço",
};

export const missingInputsText = (inputs: readonly string[]) =>
  inputs.length === 0 ? null : `Faltam: ${inputs.map((i) => (Object.hasOwn(SIMULATION_INPUT_WORDS, i) ? SIMULATION_INPUT_WORDS[i] : i)).join(", ")}`;

// The scenarios' own facts (without the scenario list and the empty entries), and each scenario.
export function scenarioParts(scenarios: unknown): { facts: Record<string, unknown>; values: Record<string, unknown>[] } {
  if (!isRecord(scenarios)) return { facts: {}, values: [] };
  const { values, ...rest } = scenarios;
  const facts = Object.fromEntries(Object.entries(rest).filter(([, v]) => v !== null && v !== undefined));
  return { facts, values: Array.isArray(values) ? values.filter(isRecord) : [] };
}

// ---- Events ------------------------------------------------------------------------------------

export const EVENT_LABELS: Readonly<Record<string, string>> = {
  "case.updated": "Caso atualizado",
  "case.proposal_linked": "Proposta criada e vinculada ao caso",
};

export function eventLabel(type: string): string {
  if (Object.hasOwn(EVENT_LABELS, type)) return EVENT_LABELS[type];
  const spaced = type.replace(/[_.-]+/g, " ").trim();
  return spaced === "" ? type : spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

export interface CaseEvent {
  eventType: string;
  actorType: string;
  createdAt: string;
  beforeState: Record<string, unknown> | null;
  afterState: Record<string, unknown> | null;
}

// What an event's rows say: the status change, the other fields, or that nothing visible changed.
export function eventChanges(event: CaseEvent): string[] {
  if (!Object.hasOwn(EVENT_LABELS, event.eventType)) return [];
  const before = isRecord(event.beforeState) ? event.beforeState : {};
  const after = isRecord(event.afterState) ? event.afterState : {};
  const rows: string[] = [];
  const from = before.status;
  const to = after.status;
  const statusChanged = typeof from === "string" && typeof to === "string" && from !== to;
  if (statusChanged) rows.push(`Status mudou de ${caseStatusLabel(from).label} para ${caseStatusLabel(to).label}.`);
  const others = Object.keys(after).filter((k) => k !== "status");
  if (others.length > 0) rows.push(`Outros campos alterados: ${others.join(", ")}`);
  if (rows.length === 0 && event.eventType === "case.updated") rows.push("Caso atualizado sem mudança de status visível neste evento.");
  return rows;
}
