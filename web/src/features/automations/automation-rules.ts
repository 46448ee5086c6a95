// Pure rules of automations and notification rules: a concern's state from
// its rules, the rule sentence, cooldown text, rule key, polarity, the rule form's checks and
// what a save sends, the automation proposal's checks and body, the relative day and the safe
// configuration link. Time comes in as `now` (epoch ms).
import { formatMoney, formatNumber } from "@/ui/format/numbers";
import { parseDecimalText } from "@/ui/format/decimal-text";
import { CONCERNS, metricLabel, operatorWords, SUSTAINED_STOCKOUTS, type Concern } from "./automation-labels";

export interface NotificationRule {
  id: string;
  ruleKey: string;
  name: string;
  description: string | null;
  accountId: string | null;
  metricKey: string;
  comparisonMode: string;
  comparisonOperator: string;
  threshold: number | null;
  periodDays: number | null;
  minimumSample: number | null;
  severity: string;
  channels: string[];
  cooldownMinutes: number | null;
  consecutiveEvaluations: number | null;
  recoveryEvaluations: number | null;
  isEnabled: boolean;
  actions: { type: string }[];
}

export interface Delivery {
  channels: { channel: string; delivers: boolean; reason: string | null }[];
  warning: string | null;
}

type Rec = Record<string, unknown>;
const isRec = (v: unknown): v is Rec => typeof v === "object" && v !== null && !Array.isArray(v);
const str = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);
const num = (v: unknown): number | null => {
  if (typeof v === "number") return Number.isFinite(v) ? v : null;
  if (typeof v === "string" && v.trim() !== "") {
    const n = Number(v);
    return Number.isFinite(n) ? n : null;
  }
  return null;
};

// A rule acts when any of its actions does more than notify.
export const ruleActs = (rule: Pick<NotificationRule, "actions">) => rule.actions.some((a) => a.type !== "notify");

export interface Activity {
  windowDays: number | null;
  opened: Map<string, number>;
}

export const openedFor = (activity: Activity, keys: readonly string[]) => keys.reduce((sum, k) => sum + (activity.opened.get(k) ?? 0), 0);

// The account's own rule of a key, else the one valid for all clients, else none.
export function effectiveRule(rules: readonly NotificationRule[], ruleKey: string, accountId: string | null): NotificationRule | null {
  return (
    (accountId !== null ? rules.find((r) => r.ruleKey === ruleKey && r.accountId === accountId) : undefined) ??
    rules.find((r) => r.ruleKey === ruleKey && r.accountId === null) ??
    null
  );
}

export type ConcernState = "sem_regra" | "ligada" | "desligada" | "parcial";

export function concernRules(concern: Pick<Concern, "ruleKeys">, rules: readonly NotificationRule[], accountId: string | null): NotificationRule[] {
  return concern.ruleKeys.map((k) => effectiveRule(rules, k, accountId)).filter((r): r is NotificationRule => r !== null);
}

export function concernState(concern: Pick<Concern, "ruleKeys">, rules: readonly NotificationRule[], accountId: string | null): ConcernState {
  const found = concernRules(concern, rules, accountId);
  if (found.length === 0) return "sem_regra";
  const complete = found.length === concern.ruleKeys.length;
  if (complete && found.every((r) => r.isEnabled)) return "ligada";
  if (complete && found.every((r) => !r.isEnabled)) return "desligada";
  return "parcial";
}

export type ConcernAction =
  | { kind: "off"; label: "Desligar" }
  | { kind: "on"; label: "Ligar" | "Ligar o restante"; someActBlocked: boolean }
  | { kind: "blocked"; label: "Não dá para ligar aqui" };

// What a concern's button does: switching on acting rules needs the 2FA proof.
export function concernAction(state: ConcernState, rules: readonly NotificationRule[], totpEnabled: boolean): ConcernAction {
  if (state === "ligada") return { kind: "off", label: "Desligar" };
  if (!totpEnabled && rules.length > 0 && rules.every(ruleActs)) return { kind: "blocked", label: "Não dá para ligar aqui" };
  return { kind: "on", label: state === "parcial" ? "Ligar o restante" : "Ligar", someActBlocked: !totpEnabled && state === "parcial" && rules.some(ruleActs) };
}

const SIMULABLE = new Set(["revenue", "orders", "visits", "conversion_percent", "roas", "ads_spend_without_revenue", "ads_impressions_drop", "ads_acos_above_cap", "buybox_losses"]);

export type SimulationOffer = "offer" | "no_history" | "none_enabled";

export function simulationOffer(rules: readonly NotificationRule[]): SimulationOffer {
  const enabled = rules.filter((r) => r.isEnabled);
  if (enabled.length === 0) return "none_enabled";
  return enabled.some((r) => SIMULABLE.has(r.metricKey)) ? "offer" : "no_history";
}

export interface ToggleOutcome {
  failed: { ruleKey: string; blockedReason: string | null }[];
  total: number;
}

export function toggleOutcomeTitle(outcome: ToggleOutcome): string | null {
  if (outcome.failed.length === 0) return null;
  if (outcome.failed.length === outcome.total) return "Nenhuma regra desta preocupação ligou.";
  return `${outcome.failed.length} de ${outcome.total} regra(s) desta preocupação não ligou.`;
}

export interface RetroSimulation {
  coverage: string;
  windowDays: number;
  total: number | null;
  knowable: number | null;
  unknowableReasons: string[];
  unknowableCount: number;
  ruleCount: number;
}

const isWhole = (n: number) => Number.isInteger(n);
const oneDecimal = (n: number) => (isWhole(n) ? String(n) : n.toFixed(1).replace(".", ","));

export function cooldownText(minutes: number | null): string {
  const m = minutes ?? 0;
  if (m <= 0) return "pode avisar de novo na verificação seguinte";
  if (m < 60) return `${oneDecimal(m)} minuto(s)`;
  if (m < 1440) return `${oneDecimal(m / 60)} hora(s)`;
  return `${oneDecimal(m / 1440)} dia(s)`;
}

const twoDecimals = (n: number) => n.toLocaleString("pt-BR", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

export function metricValueText(metricKey: string, value: number | null): string {
  if (value === null) return "não medido";
  switch (metricKey) {
    case "revenue":
    case "ads_spend_without_revenue":
      return formatMoney(value);
    case "roas":
      return `${twoDecimals(value)}x`;
    case "conversion_percent":
    case "performance_score":
    case "ads_acos_above_cap":
      return `${twoDecimals(value)}%`;
    default:
      return formatNumber(value, 2);
  }
}

export interface SentenceInput {
  metricKey: string;
  comparisonMode: string;
  comparisonOperator: string;
  threshold: number | null;
  periodDays: number | null;
  minimumSample: number | null;
}

export function ruleSentence(r: SentenceInput): string {
  const value =
    r.comparisonMode === "previous_period"
      ? `${r.threshold === null ? "não medido" : formatNumber(r.threshold, 2)}% em relação ao período anterior`
      : metricValueText(r.metricKey, r.threshold);
  const sample = r.minimumSample !== null && r.minimumSample > 0 ? `, e só se o período tiver pelo menos ${formatNumber(r.minimumSample, 2)}` : "";
  return `Me avise quando ${metricLabel(r.metricKey)} ${operatorWords(r.comparisonOperator)} ${value}, olhando os últimos ${r.periodDays ?? "—"} dia(s)${sample}`;
}

export function ruleKeyFromName(name: string): string {
  let key = name
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "_")
    .replace(/^_+|_+$/g, "")
    .slice(0, 60);
  if (key.length < 3) key = `regra_${key}`;
  return `${key}_manual`.slice(0, 80).replace(/_+$/, "");
}

const RISING_IS_GOOD = new Set(["revenue", "orders", "visits", "roas", "conversion_percent"]);

export const rulePolarity = (operator: string, metricKey: string) =>
  (operator === "gt" || operator === "gte") && RISING_IS_GOOD.has(metricKey) ? "positive" : "negative";

// The rule form, as typed.
export interface RuleForm {
  name: string;
  metricKey: string;
  comparisonMode: string;
  comparisonOperator: string;
  threshold: string;
  periodDays: string;
  minimumSample: string;
  severity: string;
  channels: string[];
  cooldownMinutes: string;
  consecutiveEvaluations: string;
  recoveryEvaluations: string;
  scope: "account" | "consultancy";
}

export function newRuleForm(accountId: string | null): RuleForm {
  return {
    name: "",
    metricKey: "revenue",
    comparisonMode: "previous_period",
    comparisonOperator: "lte",
    threshold: "-20",
    periodDays: "7",
    minimumSample: "10",
    severity: "warning",
    channels: ["whatsapp", "email"],
    cooldownMinutes: "1440",
    consecutiveEvaluations: "1",
    recoveryEvaluations: "2",
    scope: accountId ? "account" : "consultancy",
  };
}

const numText = (n: number | null, fallback = "") => (n === null ? fallback : String(n).replace(".", ","));

export function ruleFormOf(rule: NotificationRule): RuleForm {
  return {
    name: rule.name,
    metricKey: rule.metricKey,
    comparisonMode: rule.comparisonMode,
    comparisonOperator: rule.comparisonOperator,
    threshold: numText(rule.threshold),
    periodDays: numText(rule.periodDays),
    minimumSample: numText(rule.minimumSample),
    severity: rule.severity,
    channels: [...rule.channels],
    cooldownMinutes: numText(rule.cooldownMinutes),
    consecutiveEvaluations: numText(rule.consecutiveEvaluations),
    recoveryEvaluations: numText(rule.recoveryEvaluations),
    scope: rule.accountId === null ? "consultancy" : "account",
  };
}

export type RuleFormErrors = Partial<Record<keyof RuleForm, string>>;

export interface ParsedRule {
  name: string;
  threshold: number;
  periodDays: number;
  minimumSample: number;
  cooldownMinutes: number;
  consecutiveEvaluations: number;
  recoveryEvaluations: number;
}

const emptyOr = (text: string, fallback: number) => (text.trim() === "" ? fallback : parseDecimalText(text));
const wholeIn = (n: number | null, min: number, max: number) => n !== null && isWhole(n) && n >= min && n <= max;

export function checkRuleForm(form: RuleForm): { errors: RuleFormErrors; parsed: ParsedRule | null } {
  const errors: RuleFormErrors = {};
  const name = form.name.trim();
  if ([...name].length < 3) errors.name = "Dê um nome de pelo menos 3 letras — é o que você vai ler no aviso.";
  else if ([...name].length > 160) errors.name = "Nome muito longo (máximo 160 letras).";
  const threshold = parseDecimalText(form.threshold);
  if (threshold === null) errors.threshold = "Informe um número.";
  const periodDays = parseDecimalText(form.periodDays);
  if (!wholeIn(periodDays, 1, 90)) errors.periodDays = "Entre 1 e 90 dias, em número redondo.";
  const minimumSample = emptyOr(form.minimumSample, 0);
  if (minimumSample === null || minimumSample < 0) errors.minimumSample = "Zero ou mais.";
  const cooldownMinutes = emptyOr(form.cooldownMinutes, 0);
  if (!wholeIn(cooldownMinutes, 0, 43_200)) errors.cooldownMinutes = "De 0 a 43.200 minutos (30 dias), em número redondo.";
  const consecutive = parseDecimalText(form.consecutiveEvaluations);
  if (!wholeIn(consecutive, 1, 20)) errors.consecutiveEvaluations = "De 1 a 20 verificações, em número redondo.";
  const recovery = parseDecimalText(form.recoveryEvaluations);
  if (!wholeIn(recovery, 1, 20)) errors.recoveryEvaluations = "De 1 a 20 verificações, em número redondo.";
  if (form.channels.length === 0) errors.channels = "Escolha pelo menos um lugar para receber o aviso.";
  if (Object.keys(errors).length > 0) return { errors, parsed: null };
  return {
    errors,
    parsed: {
      name,
      threshold: threshold!,
      periodDays: periodDays!,
      minimumSample: minimumSample!,
      cooldownMinutes: cooldownMinutes!,
      consecutiveEvaluations: consecutive!,
      recoveryEvaluations: recovery!,
    },
  };
}

export interface DryRunInput {
  metricKey: string;
  comparisonMode: string;
  comparisonOperator: string;
  threshold: number;
  periodDays: number;
  minimumSample: number;
}

// The six inputs of a dry run, or the first reason there is none.
export function dryRunInput(form: RuleForm): { input: DryRunInput } | { errors: RuleFormErrors } {
  const errors: RuleFormErrors = {};
  const threshold = parseDecimalText(form.threshold);
  if (threshold === null) errors.threshold = "Informe um número.";
  const periodDays = parseDecimalText(form.periodDays);
  if (!wholeIn(periodDays, 1, 90)) errors.periodDays = "Entre 1 e 90 dias.";
  const minimumSample = emptyOr(form.minimumSample, 0);
  if (minimumSample === null || minimumSample < 0) errors.minimumSample = "Zero ou mais.";
  if (Object.keys(errors).length > 0) return { errors };
  return {
    input: {
      metricKey: form.metricKey,
      comparisonMode: form.comparisonMode,
      comparisonOperator: form.comparisonOperator,
      threshold: threshold!,
      periodDays: periodDays!,
      minimumSample: minimumSample!,
    },
  };
}

export const canDryRun = (metricKey: string, accountId: string | null) => metricKey !== SUSTAINED_STOCKOUTS && accountId !== null;

export type SavePlan = { kind: "patch"; id: string; patch: Record<string, unknown> } | { kind: "create"; body: Record<string, unknown> } | { kind: "nothing" };

// Adjusting within the same scope sends only what changed; otherwise a rule is created.
export function savePlan(form: RuleForm, parsed: ParsedRule, existing: NotificationRule | null, accountId: string | null): SavePlan {
  const sameScope = existing !== null && (existing.accountId === null) === (form.scope === "consultancy");
  if (existing !== null && sameScope) {
    const patch: Record<string, unknown> = {};
    if (parsed.threshold !== existing.threshold) patch.threshold = parsed.threshold;
    if (parsed.minimumSample !== (existing.minimumSample ?? 0)) patch.minimumSample = parsed.minimumSample;
    if (form.severity !== existing.severity) patch.severity = form.severity;
    if (form.channels.join(",") !== existing.channels.join(",")) patch.channels = form.channels;
    if (parsed.cooldownMinutes !== (existing.cooldownMinutes ?? 0)) patch.cooldownMinutes = parsed.cooldownMinutes;
    if (parsed.consecutiveEvaluations !== existing.consecutiveEvaluations) patch.consecutiveEvaluations = parsed.consecutiveEvaluations;
    if (parsed.recoveryEvaluations !== existing.recoveryEvaluations) patch.recoveryEvaluations = parsed.recoveryEvaluations;
    return Object.keys(patch).length === 0 ? { kind: "nothing" } : { kind: "patch", id: existing.id, patch };
  }
  const body: Record<string, unknown> = {
    accountId: form.scope === "account" ? accountId : null,
    ruleKey: existing ? existing.ruleKey : ruleKeyFromName(parsed.name),
    name: parsed.name,
  };
  if (existing?.description) body.description = existing.description;
  Object.assign(body, {
    metricKey: form.metricKey,
    comparisonMode: form.comparisonMode,
    comparisonOperator: form.comparisonOperator,
    threshold: parsed.threshold,
    periodDays: parsed.periodDays,
    minimumSample: parsed.minimumSample,
    polarity: rulePolarity(form.comparisonOperator, form.metricKey),
    severity: form.severity,
    channels: form.channels,
    cooldownMinutes: parsed.cooldownMinutes,
    consecutiveEvaluations: parsed.consecutiveEvaluations,
    recoveryEvaluations: parsed.recoveryEvaluations,
    isEnabled: true,
  });
  return { kind: "create", body };
}

const SEVERITY_ORDER = ["critical", "warning", "info"];
const sevRank = (s: string) => (SEVERITY_ORDER.includes(s) ? SEVERITY_ORDER.indexOf(s) : SEVERITY_ORDER.length);

export const sortRules = (rules: readonly NotificationRule[]) =>
  [...rules].sort(
    (a, b) => Number(b.isEnabled) - Number(a.isEnabled) || sevRank(a.severity) - sevRank(b.severity) || a.name.localeCompare(b.name, "pt-BR"),
  );

// The agent's proposal payload as a sentence, when it holds what a sentence needs.
export function proposalSentence(payload: unknown): string | null {
  if (!isRec(payload)) return null;
  const metric = str(payload.metricKey);
  const mode = str(payload.comparisonMode);
  const op = str(payload.comparisonOperator);
  const threshold = num(payload.threshold);
  const period = num(payload.periodDays);
  const known = (k: string | null, list: string[]) => k !== null && list.includes(k);
  if (metric === null || metricLabel(metric) === metric) return null;
  if (!known(mode, ["threshold", "previous_period"]) || !known(op, ["lt", "lte", "gt", "gte", "eq"])) return null;
  if (threshold === null || period === null || !isWhole(period)) return null;
  return ruleSentence({ metricKey: metric, comparisonMode: mode!, comparisonOperator: op!, threshold, periodDays: period, minimumSample: num(payload.minimumSample) });
}

// The automation proposal form, as typed.
export interface ProposalForm {
  titulo: string;
  pedido: string;
  quando: string;
  diaDaSemana: string;
  horario: string;
  indicador: string;
  comparacao: string;
  valor: string;
  janelaDias: string;
  avisarPor: string[];
  gerarRelatorio: string;
  importancia: string;
  motivo: string;
  valeParaTodaCarteira: boolean;
}

export const NEW_PROPOSAL: ProposalForm = {
  titulo: "",
  pedido: "",
  quando: "quando_a_conta_mudar",
  diaDaSemana: "segunda",
  horario: "09:00",
  indicador: "",
  comparacao: "caiu_mais_que",
  valor: "",
  janelaDias: "",
  avisarPor: ["desktop"],
  gerarRelatorio: "nao_gerar",
  importancia: "media",
  motivo: "",
  valeParaTodaCarteira: false,
};

export type ProposalErrors = Partial<Record<"titulo" | "pedido" | "motivo" | "horario" | "indicador" | "valor", string>>;

const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

export function checkProposal(form: ProposalForm): ProposalErrors {
  const errors: ProposalErrors = {};
  if (form.titulo.trim() === "") errors.titulo = "Dê um nome curto que você reconheça na lista.";
  if (form.pedido.trim() === "") errors.pedido = "Escreva o pedido do jeito que você falaria.";
  if (form.motivo.trim() === "") errors.motivo = "Diga por que — quem for aprovar precisa saber.";
  if (form.quando !== "quando_a_conta_mudar" && !TIME.test(form.horario.trim())) errors.horario = "Use o formato HH:MM, ex.: 09:00.";
  const hasCondition = form.indicador.trim() !== "";
  if (form.quando === "quando_a_conta_mudar" && !hasCondition)
    errors.indicador = "\"Só se a conta mudar\" precisa de ao menos uma condição — preencha o que observar.";
  if (hasCondition && parseDecimalText(form.valor) === null) errors.valor = "O número da condição precisa ser válido.";
  return errors;
}

export function proposalBody(form: ProposalForm, accountId: string | null): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  if (!form.valeParaTodaCarteira && accountId !== null) body.account = accountId;
  body.titulo = form.titulo.trim();
  body.pedido = form.pedido.trim();
  body.quando = form.quando;
  if (form.quando === "toda_semana") body.diaDaSemana = form.diaDaSemana;
  if (form.quando !== "quando_a_conta_mudar") body.horario = form.horario.trim();
  if (form.indicador.trim() !== "") {
    const condition: Record<string, unknown> = { indicador: form.indicador.trim(), comparacao: form.comparacao, valor: parseDecimalText(form.valor) };
    const window = parseDecimalText(form.janelaDias);
    if (form.janelaDias.trim() !== "" && window !== null) condition.janelaDias = window;
    body.soSe = [condition];
  }
  body.avisarPor = form.avisarPor;
  body.gerarRelatorio = form.gerarRelatorio;
  body.importancia = form.importancia;
  body.motivo = form.motivo.trim();
  return body;
}

const DAY_MS = 86_400_000;

export function relativeDay(value: string | null | undefined, now: number): string {
  if (value === null || value === undefined || value === "") return "nunca";
  const at = Date.parse(value);
  if (!Number.isFinite(at)) return "data inválida";
  const days = Math.floor((now - at) / DAY_MS);
  if (days <= 0) return "hoje";
  if (days === 1) return "ontem";
  return `há ${days} dias`;
}

// Only a path of this page: one leading "/", never "//", a backslash or a scheme.
export function safeConfigPath(href: unknown): string | null {
  if (typeof href !== "string") return null;
  const path = href.trim();
  if (!path.startsWith("/") || path.startsWith("//") || path.includes("\\")) return null;
  return path;
}

export { CONCERNS };
