// The rules of the Full replenishment screen: the plan's records, counters, chart data, the
// default-policy note and the policy form's checks.
import { id, num, object, orNull, part, readAnswer, rowsOf, text, v, type Read } from "@/api/answer";
import { dashOr, plural, pt } from "./counting";


// Numbers the plan sends as text ("1.25"), or as numbers.
const numeric = () => orNull(v.union([v.pipe(v.number(), v.finite()), v.pipe(v.string(), v.trim(), v.nonEmpty(), v.transform(Number), v.finite())]));

const PlanPolicy = v.object({ source: orNull(text()), leadTimeDays: orNull(num()), safetyStockDays: orNull(num()), targetCoverageDays: orNull(num()) });
export type PlanPolicy = Read<typeof PlanPolicy>;

const Recommendation = v.object({
  item_id: id(),
  title: orNull(text()),
  seller_sku: orNull(text()),
  thumbnail_url: orNull(text()),
  fulfillment_mode: orNull(text()),
  classification: orNull(text()),
  risk: orNull(text()),
  daily_velocity: numeric(),
  available_quantity: orNull(num()),
  coverage_days: numeric(),
  reorder_quantity: orNull(num()),
  estimated_revenue_at_risk: numeric(),
  recommendation: orNull(text()),
  evidence: part({ policy: orNull(PlanPolicy), depot: orNull(v.object({ availableQuantity: orNull(num()), listingCount: orNull(num()) })) }),
});
export type Recommendation = Read<typeof Recommendation>;

const PlanAnswer = v.pipe(
  object({ generatedAt: orNull(text()), caution: orNull(text()), recommendations: rowsOf(Recommendation) }),
  v.transform((a) => ({ generatedAt: a.generatedAt, caution: a.caution, recommendations: a.recommendations.rows, leftOut: a.recommendations.leftOut })),
);
export type Plan = Read<typeof PlanAnswer>;

export const readPlan = (answer: unknown): Plan => readAnswer(PlanAnswer, answer);

// A generated plan: the document it was saved as.
export const GeneratedAnswer = object({ artifactId: orNull(text()), documentTitle: orNull(text()) });

export const FULL_RISKS = [
  { value: "rupture", label: "FULL esgotado", tone: "negative" },
  { value: "critical", label: "Crítico", tone: "warning" },
  { value: "attention", label: "Atenção", tone: "accent" },
  { value: "overstock", label: "Excesso", tone: "neutral" },
  { value: "healthy", label: "Saudável", tone: "positive" },
] as const;

export function planCounters(recs: readonly Recommendation[]) {
  return {
    analysed: recs.length,
    rupture: recs.filter((r) => r.risk === "rupture").length,
    critical: recs.filter((r) => r.risk === "critical").length,
    withReorder: recs.filter((r) => (r.reorder_quantity ?? 0) > 0).length,
  };
}

export const CHART_CAP = 12;

// At-risk items with a known coverage, lowest first.
export function coverageChartData(recs: readonly Recommendation[]): { label: string; coverage: number }[] {
  return recs
    .flatMap((r) => ((r.risk === "rupture" || r.risk === "critical") && r.coverage_days !== null ? [{ r, coverage: r.coverage_days }] : []))
    .sort((a, b) => a.coverage - b.coverage)
    .slice(0, CHART_CAP)
    .map(({ r, coverage }) => ({ label: r.seller_sku?.trim() || r.title || r.item_id, coverage }));
}

const policyValues = (p: PlanPolicy) => `lead time ${p.leadTimeDays ?? "—"}d, estoque de segurança ${p.safetyStockDays ?? "—"}d, cobertura-alvo ${p.targetCoverageDays ?? "—"}d`;

export function defaultPolicyNote(recs: readonly Recommendation[]): string | null {
  // A policy that does not say where it came from is the system's default.
  const defaults = recs.map((r) => r.evidence.policy).filter((p): p is PlanPolicy => p !== null && (p.source ?? "default") === "default");
  if (defaults.length === 0) return null;
  const head = defaults.length === 1 ? "1 item está" : `${pt(defaults.length)} itens estão`;
  const first = policyValues(defaults[0]);
  const same = defaults.every((p) => policyValues(p) === first);
  return `${head} sem política própria cadastrada na última geração do plano — usando o padrão do sistema${same ? ` (${first})` : ""}. Use "Editar" na linha para cadastrar uma política própria.`;
}

export function policyLabel(p: PlanPolicy | null): { label: string; hint: string } | null {
  if (!p) return null;
  if (p.source === "configured") return { label: "Política própria", hint: `Política própria — ${policyValues(p)}` };
  return { label: `Cobertura ${p.targetCoverageDays ?? "—"}d`, hint: `Padrão do sistema — ${policyValues(p)}` };
}

export function depotLine(r: Recommendation): string | null {
  const depot = r.evidence.depot;
  if (r.risk !== "rupture" || depot === null || depot.availableQuantity === null || depot.availableQuantity <= 0) return null;
  return `Depósito: ${pt(depot.availableQuantity)} un. em ${dashOr(depot.listingCount)} ${plural(depot.listingCount ?? 0, "anúncio", "anúncios")} fora do Full.`;
}

export const FULL_ROW_CAP = 100;

export const filteredNotice = (shown: number, total: number) => `Mostrando ${pt(shown)} de ${pt(total)} ${plural(total, "item", "itens")}.`;
export const cutNotice = (drawn: number, filtered: number, total: number) =>
  `Mostrando os primeiros ${pt(drawn)} de ${pt(filtered)} ${plural(filtered, "item", "itens")} — o filtro lê os ${pt(total)} do plano. Refine o filtro para alcançar o resto.`;

// --- Policy form ------------------------------------------------------------------------------

export type TriState = "" | "yes" | "no";

export interface PolicyForm {
  leadTimeDays: string;
  safetyStockDays: string;
  targetCoverageDays: string;
  minimumOrderQuantity: string;
  fullReplenishment: TriState;
  isEnabled: TriState;
}

export const EMPTY_POLICY: PolicyForm = { leadTimeDays: "", safetyStockDays: "", targetCoverageDays: "", minimumOrderQuantity: "", fullReplenishment: "", isEnabled: "" };

export const POLICY_ERRORS = {
  itemId: 'ID do item inválido — esperado "MLB" seguido de números.',
  leadTime: "Lead time deve ser um número inteiro entre 0 e 365 dias.",
  safety: "Estoque de segurança deve ser um número inteiro entre 0 e 365 dias.",
  target: "Cobertura-alvo deve ser um número inteiro entre 1 e 730 dias.",
  minimum: "Quantidade mínima de pedido deve ser um número inteiro maior ou igual a 0.",
};

// An optional minus sign and digits, after trimming.
export function wholeNumber(input: string): number | null {
  const trimmed = input.trim();
  return /^-?\d+$/.test(trimmed) ? Number(trimmed) : null;
}

const within = (input: string, min: number, max: number) => {
  const n = wholeNumber(input);
  return n !== null && n >= min && n <= max ? n : null;
};

export type PolicyCheck = { ok: true; body: Record<string, unknown> } | { ok: false; errors: string[] };

// Every problem at once; an empty minimum order and an unset choice are left out of the body.
export function checkPolicy(itemId: string, form: PolicyForm): PolicyCheck {
  const errors: string[] = [];
  const id = itemId.trim().toUpperCase();
  if (!/^MLB\d+$/.test(id)) errors.push(POLICY_ERRORS.itemId);
  const lead = within(form.leadTimeDays, 0, 365);
  if (lead === null) errors.push(POLICY_ERRORS.leadTime);
  const safety = within(form.safetyStockDays, 0, 365);
  if (safety === null) errors.push(POLICY_ERRORS.safety);
  const target = within(form.targetCoverageDays, 1, 730);
  if (target === null) errors.push(POLICY_ERRORS.target);
  const minimumBlank = form.minimumOrderQuantity.trim() === "";
  const minimum = minimumBlank ? null : within(form.minimumOrderQuantity, 0, Number.MAX_SAFE_INTEGER);
  if (!minimumBlank && minimum === null) errors.push(POLICY_ERRORS.minimum);
  if (errors.length > 0) return { ok: false, errors };
  const body: Record<string, unknown> = { itemId: id, leadTimeDays: lead, safetyStockDays: safety, targetCoverageDays: target };
  if (minimum !== null) body.minimumOrderQuantity = minimum;
  if (form.fullReplenishment !== "") body.fullReplenishment = form.fullReplenishment === "yes";
  if (form.isEnabled !== "") body.isEnabled = form.isEnabled === "yes";
  return { ok: true, body };
}
