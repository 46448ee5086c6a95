// The rules of the Full replenishment screen: the plan's records, counters, chart data, the
// default-policy note and the policy form's checks.
import { list, num, obj, text } from "./records";
import { plural, pt } from "./counting";

export interface PlanPolicy {
  source: string;
  leadTimeDays: number | null;
  safetyStockDays: number | null;
  targetCoverageDays: number | null;
}

export interface Recommendation {
  itemId: string;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  fulfillmentMode: string | null;
  classification: string | null;
  risk: string;
  dailyVelocity: number | null;
  availableQuantity: number | null;
  coverageDays: number | null;
  reorderQuantity: number;
  revenueAtRisk: number | null;
  recommendation: string;
  policy: PlanPolicy | null;
  depot: { availableQuantity: number; listingCount: number } | null;
}

export interface Plan {
  generatedAt: string | null;
  caution: string | null;
  recommendations: Recommendation[];
}

// Numbers the panel sends as text ("1.25").
const numeric = (value: unknown): number | null => {
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value !== "string" || value.trim() === "") return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
};

export function readPlan(answer: unknown): Plan {
  const a = obj(answer);
  return {
    generatedAt: text(a.generatedAt),
    caution: text(a.caution),
    recommendations: list(a.recommendations).map((raw) => {
      const r = obj(raw);
      const evidence = obj(r.evidence);
      const policy = evidence.policy ? obj(evidence.policy) : null;
      const depot = evidence.depot ? obj(evidence.depot) : null;
      return {
        itemId: text(r.item_id) ?? "",
        title: text(r.title),
        sellerSku: text(r.seller_sku),
        thumbnailUrl: text(r.thumbnail_url),
        fulfillmentMode: text(r.fulfillment_mode),
        classification: text(r.classification),
        risk: text(r.risk) ?? "healthy",
        dailyVelocity: numeric(r.daily_velocity),
        availableQuantity: num(r.available_quantity),
        coverageDays: numeric(r.coverage_days),
        reorderQuantity: num(r.reorder_quantity) ?? 0,
        revenueAtRisk: numeric(r.estimated_revenue_at_risk),
        recommendation: text(r.recommendation) ?? "",
        policy: policy && {
          source: text(policy.source) ?? "default",
          leadTimeDays: num(policy.leadTimeDays),
          safetyStockDays: num(policy.safetyStockDays),
          targetCoverageDays: num(policy.targetCoverageDays),
        },
        depot: depot && { availableQuantity: num(depot.availableQuantity) ?? 0, listingCount: num(depot.listingCount) ?? 0 },
      };
    }),
  };
}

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
    withReorder: recs.filter((r) => r.reorderQuantity > 0).length,
  };
}

export const CHART_CAP = 12;

// At-risk items with a known coverage, lowest first.
export function coverageChartData(recs: readonly Recommendation[]): { label: string; coverage: number }[] {
  return recs
    .filter((r) => (r.risk === "rupture" || r.risk === "critical") && r.coverageDays !== null)
    .sort((a, b) => a.coverageDays! - b.coverageDays!)
    .slice(0, CHART_CAP)
    .map((r) => ({ label: r.sellerSku?.trim() || r.title || r.itemId, coverage: r.coverageDays! }));
}

const policyValues = (p: PlanPolicy) => `lead time ${p.leadTimeDays ?? "—"}d, estoque de segurança ${p.safetyStockDays ?? "—"}d, cobertura-alvo ${p.targetCoverageDays ?? "—"}d`;

export function defaultPolicyNote(recs: readonly Recommendation[]): string | null {
  const defaults = recs.map((r) => r.policy).filter((p): p is PlanPolicy => p !== null && p.source === "default");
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
  if (r.risk !== "rupture" || !r.depot || r.depot.availableQuantity <= 0) return null;
  return `Depósito: ${pt(r.depot.availableQuantity)} un. em ${pt(r.depot.listingCount)} ${plural(r.depot.listingCount, "anúncio", "anúncios")} fora do Full.`;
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
