// Promotion policies: their vocabulary, the form's checks and body, the renewal switches' texts
// and the preview's reading.
import { id, isRecord, listOf, num, object, orNull, part, readAnswer, rowsField, rowsOf, v, type Read } from "@/api/answer";
import { labelOf, type Label, type LabelTable } from "@/domain/labels/tone";
import { presentErrors, readNumberText } from "@/domain/proposal-kit/rules";
import { formatNumber, formatPercent, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import { filled } from "./promotions-types";

export const CURVES = ["a", "b", "c"] as const;
export type Curve = (typeof CURVES)[number];

const CURVE_LABELS: Record<Curve, string> = { a: "maior giro", b: "giro intermediário", c: "menor giro" };

// A rule reads whole or not at all: a curve it does not know or a discount that is not a number.
const PolicyRule = v.object({ curve: v.picklist(CURVES), discountPercent: v.pipe(v.number(), v.finite()) });
export type PolicyRule = Read<typeof PolicyRule>;

const Policy = v.object({
  id: id(),
  name: v.fallback(v.string(), ""),
  status: filled(),
  discountCapPercent: orNull(num()),
  marginFloorPercent: orNull(num()),
  rules: listOf(PolicyRule),
  // Campaign creation is allowed unless the policy says it is not.
  allowCampaignCreation: v.fallback(v.boolean(), true),
  autoRenewEnabled: v.fallback(v.boolean(), false),
});
export type Policy = Read<typeof Policy>;

export const PoliciesAnswer = v.pipe(v.object({ policies: rowsOf(Policy) }), v.transform((a) => a.policies));

export const readPolicies = (value: unknown): Policy[] => readAnswer(PoliciesAnswer, value).rows;

const isCurve = (value: unknown): value is Curve => typeof value === "string" && (CURVES as readonly string[]).includes(value);

const POLICY_STATUS: LabelTable = {
  draft: { label: "Rascunho", tone: "neutral" },
  pending_approval: { label: "Pendente de aprovação", tone: "warning" },
  active: { label: "Ativa", tone: "positive" },
  paused: { label: "Pausada", tone: "warning" },
  retired: { label: "Arquivada", tone: "negative" },
};

export const policyStatus = (status: string | null): Label => (status === null ? { label: MISSING, tone: "neutral" } : labelOf(POLICY_STATUS, status));

export const canActivate = (status: string | null) => status === "draft" || status === "pending_approval" || status === "paused";

// "Curva A — maior giro: 15%" for each rule, in the order a, b, c.
export function rulesText(rules: readonly PolicyRule[]): string {
  const sorted = [...rules].sort((x, y) => CURVES.indexOf(x.curve) - CURVES.indexOf(y.curve));
  if (sorted.length === 0) return MISSING;
  return sorted.map((r) => `Curva ${r.curve.toUpperCase()} — ${CURVE_LABELS[r.curve]}: ${formatNumber(r.discountPercent, 2)}%`).join(" · ");
}

export function policySummary(p: Policy): string {
  const cap = p.discountCapPercent === null ? MISSING : `${formatNumber(p.discountCapPercent, 0)}%`;
  const floor = p.marginFloorPercent === null ? "sem piso definido" : `${formatNumber(p.marginFloorPercent, 2)}%`;
  return `Teto de desconto ${cap} · Piso de margem ${floor} · Criação de campanha ${p.allowCampaignCreation ? "permitida" : "bloqueada"}`;
}

// ---- Renewal auto-approval

// A state whose status is not one of the three is left out: its policy says it could not be read.
const AutoApproveState = v.object({ status: v.picklist(["off", "active", "paused_at_cap"]), consecutiveAutoRenewals: orNull(num()) });
export type AutoApproveState = Read<typeof AutoApproveState>;

export const RENEWAL_CAP = 3;

// Policy id → its renewal auto-approval state, for the states that read.
export const AutoApproveAnswer = v.pipe(
  v.custom<Record<string, unknown>>(isRecord),
  v.transform((answer) => {
    const states: Record<string, AutoApproveState> = {};
    for (const [policyId, raw] of Object.entries(answer)) {
      const state = v.safeParse(AutoApproveState, raw);
      if (state.success) states[policyId] = state.output;
    }
    return states;
  }),
);

const AUTO_APPROVE_STATUS: Record<AutoApproveState["status"], Label> = {
  off: { label: "Desligada", tone: "neutral" },
  active: { label: "Renovando sozinha", tone: "positive" },
  paused_at_cap: { label: "Pausada no teto", tone: "warning" },
};

export const autoApproveStatus = (state: AutoApproveState): Label => AUTO_APPROVE_STATUS[state.status];

export function autoApproveExplanation(state: AutoApproveState): string {
  const n = state.consecutiveAutoRenewals ?? MISSING;
  if (state.status === "off") return "Desligada — toda renovação, mesmo idêntica à anterior, espera aprovação humana da proposta.";
  if (state.status === "paused_at_cap") {
    return `Pausada após ${n} renovação(ões) seguida(s) sem revisão humana (teto: ${RENEWAL_CAP}) — há uma proposta pendente esperando aprovação para retomar.`;
  }
  return `Ativa — ${n} de ${RENEWAL_CAP} renovações seguidas aprovadas e executadas sem revisão humana. Só renova sozinha quando a campanha nova é idêntica à que expirou.`;
}

export const AUTO_RENEW_OFF_NOTE = "Sem efeito enquanto \"Auto-renovação\" estiver desligada acima — sem proposta criada na expiração, não há o que aprovar sozinho.";
export const TOTP_REQUIRED_NOTE =
  "Ligar exige a verificação em duas etapas ativa na sua conta: uma renovação sem revisão humana muda a MELI sozinha. Ative em Configurações › Segurança.";

// ---- Runs

const RUN_STATUS: LabelTable = {
  planned: { label: "Planejada", tone: "neutral" },
  pending_approval: { label: "Pendente de aprovação", tone: "warning" },
  executing: { label: "Em execução", tone: "warning" },
  completed: { label: "Concluída", tone: "positive" },
  failed: { label: "Falhou", tone: "negative" },
  guardrail_blocked: { label: "Bloqueada por guardrail", tone: "negative" },
};

export const runStatus = (status: string | null): Label => (status === null ? { label: MISSING, tone: "neutral" } : labelOf(RUN_STATUS, status));
export const triggerText = (triggeredBy: string | null) => (triggeredBy === "manual" ? "Manual" : "Automático");

const PolicyRun = v.object({
  id: id(),
  status: filled(),
  triggeredBy: filled(),
  startedAt: filled(),
  finishedAt: filled(),
  proposalId: filled(),
  errorMessage: filled(),
});
export type PolicyRun = Read<typeof PolicyRun>;

// A policy's detail, read for its runs.
export const RunsAnswer = v.pipe(v.object({ runs: rowsOf(PolicyRun) }), v.transform((a) => a.runs));

export const renewedText = (runId: string, proposalId: string) => `Execução ${runId} registrada. Proposta ${proposalId} aguardando aprovação.`;

// ---- The form

export const POLICY_NAME_MESSAGE = "Nome deve ter entre 3 e 100 caracteres.";
export const CAP_MESSAGE = "Teto de desconto deve ser maior que 0 e no máximo 70%.";
export const FLOOR_MESSAGE = "Piso de margem deve estar entre 0 e 99,99%.";
export const NO_CURVE_MESSAGE = "Ative ao menos uma regra de curva (A, B ou C).";
export const curveMessage = (curve: Curve) => `Desconto da curva ${curve.toUpperCase()} deve ser maior que 0 e no máximo 70%.`;
export const curveAboveCapMessage = (curve: Curve) => `Desconto da curva ${curve.toUpperCase()} não pode passar do teto de desconto.`;

export const DISCOUNT_MAX = 70;
export const FLOOR_MAX = 99.99;

export interface PolicyFields {
  name: string;
  cap: string;
  floor: string;
  curves: Record<Curve, { on: boolean; discount: string }>;
  allowCampaignCreation: boolean;
}

// The number text a field starts with: a decimal comma, nothing for none.
const numberText = (value: number | null) => (value === null ? "" : String(value).replace(".", ","));

export function policyFields(p: Policy | null): PolicyFields {
  const curves = Object.fromEntries(
    CURVES.map((curve) => {
      const rule = p?.rules.find((r) => r.curve === curve);
      return [curve, { on: rule !== undefined, discount: rule ? numberText(rule.discountPercent) : "" }];
    }),
  ) as PolicyFields["curves"];
  return {
    name: p?.name ?? "",
    cap: numberText(p?.discountCapPercent ?? null),
    floor: numberText(p?.marginFloorPercent ?? null),
    curves,
    allowCampaignCreation: p?.allowCampaignCreation ?? true,
  };
}

export interface PolicyBody {
  name: string;
  discountCapPercent: number;
  marginFloorPercent: number | null;
  rules: PolicyRule[];
  allowCampaignCreation: boolean;
}

// The checks, every message at once, and the body when none is listed. A curve's discount above
// the policy's own ceiling could never be applied: it is refused here, not left to the server.
export function policyDraft(f: PolicyFields): { errors: string[]; body: PolicyBody | null } {
  const name = f.name.trim();
  const nameLength = [...name].length;
  const cap = readNumberText(f.cap);
  const capValid = cap !== null && cap > 0 && cap <= DISCOUNT_MAX;
  const floorText = f.floor.trim();
  const floor = floorText === "" ? null : readNumberText(floorText);
  const floorValid = floorText === "" || (floor !== null && floor >= 0 && floor <= FLOOR_MAX);
  const enabled = CURVES.filter((curve) => f.curves[curve].on);
  const rules: PolicyRule[] = [];
  const curveErrors = enabled.map((curve) => {
    const discount = readNumberText(f.curves[curve].discount);
    if (discount === null || discount <= 0 || discount > DISCOUNT_MAX) return curveMessage(curve);
    rules.push({ curve, discountPercent: discount });
    return capValid && discount > cap ? curveAboveCapMessage(curve) : null;
  });
  const errors = presentErrors(
    nameLength < 3 || nameLength > 100 ? POLICY_NAME_MESSAGE : null,
    capValid ? null : CAP_MESSAGE,
    floorValid ? null : FLOOR_MESSAGE,
    enabled.length === 0 ? NO_CURVE_MESSAGE : null,
    ...curveErrors,
  );
  if (errors.length > 0) return { errors, body: null };
  return { errors, body: { name, discountCapPercent: cap!, marginFloorPercent: floor, rules, allowCampaignCreation: f.allowCampaignCreation } };
}

// ---- The preview

const EXCLUSION_REASONS: Readonly<Record<string, string>> = {
  explicit_exclusion: "Excluído manualmente nesta política",
  no_curve_rule: "Sem regra cadastrada para a curva deste item",
  no_cost_no_manual_floor: "Sem custo cadastrado (necessário para o piso de margem)",
  margin_floor_unreachable: "Nenhum desconto respeitaria o piso de margem",
  no_sales_curve_e: "Curva E — sem venda no período, nunca recebe desconto automático",
  unknown_no_visit_data: "Sem dado de visita — nunca verificamos este anúncio",
};

export const exclusionReason = (reason: string) => (Object.hasOwn(EXCLUSION_REASONS, reason) ? EXCLUSION_REASONS[reason] : reason);

export function previewCurveText(curve: string | null): string {
  if (curve === "unknown") return "Desconhecida — sem dado de visita";
  if (curve === "e") return "Curva E — sem venda no período";
  if (isCurve(curve)) return `Curva ${curve.toUpperCase()} — ${CURVE_LABELS[curve]}`;
  return curve ?? MISSING;
}

const PreviewItem = v.object({
  itemId: id(),
  title: filled(),
  curve: filled(),
  discountPercent: orNull(num()),
  finalPrice: orNull(num()),
  marginPercent: orNull(num()),
});
export type PreviewItem = Read<typeof PreviewItem>;

const PreviewAnswer = v.pipe(
  object({
    items: rowsField(PreviewItem),
    summary: part({ includedCount: orNull(num()), candidateCount: orNull(num()), excludedByReason: v.fallback(v.custom<Record<string, unknown>>(isRecord), {}) }),
    note: filled(),
  }),
  v.transform(({ items, summary, note }) => ({
    items: items.rows,
    leftOut: items.leftOut,
    includedCount: summary.includedCount,
    candidateCount: summary.candidateCount,
    // Reasons with a count above 0, the largest first.
    exclusions: Object.entries(summary.excludedByReason)
      .flatMap(([reason, count]) => (isFiniteNumber(count) && count > 0 ? [{ reason, count }] : []))
      .sort((a, b) => b.count - a.count),
    note,
  })),
);
export type Preview = Read<typeof PreviewAnswer>;

export const readPreview = (value: unknown): Preview => readAnswer(PreviewAnswer, value);

// Whole percent; a missing discount is unknown, not zero.
export const previewDiscountText = (percent: number | null) => (percent === null ? MISSING : `${formatNumber(percent, 0)}%`);
export const previewMarginText = (percent: number | null) => (percent === null ? null : formatPercent(percent, 1));
export const previewBadgeText = (p: Preview) => `${p.includedCount ?? MISSING} de ${p.candidateCount ?? MISSING} anúncios entrariam`;
