// The finance centre's words and checks: coverage badges, the KPI notes, the revenue bridge, the
// realised fee, the cost editor, the import mapping, fixed expenses, settings and DRE coverage.
import type { Label } from "@/domain/labels/tone";
import { checkCost, type CostInput } from "@/domain/sales/cost-rules";
import { parseDecimalText } from "@/ui/format/decimal-text";
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";

export { coverageBadge } from "@/domain/pricing/coverage";

const MISSING_INPUTS: Readonly<Record<string, string>> = { unitCost: "custo de produto", sellerShippingCost: "frete pago pelo vendedor" };

export const missingInputsText = (inputs: readonly string[]) => `Falta: ${inputs.map((input) => MISSING_INPUTS[input] ?? input).join(", ")}.`;

export const COST_SOURCES: Readonly<Record<string, string>> = { manual: "Digitado aqui", spreadsheet: "Planilha importada", erp: "ERP" };
export const costSourceLabel = (source: string) => COST_SOURCES[source] ?? source;

export const NOT_APPLICABLE = "não se aplica";

export interface Totals {
  units: number | null;
  unitsWithCost: number | null;
  costCoveragePercent: number | null;
  complete: boolean;
  missingInputs: string[];
}

// Units sold without a cost; none when the counts are unknown.
export function unitsWithoutCost(t: Pick<Totals, "units" | "unitsWithCost">): number | null {
  if (t.units === null || t.unitsWithCost === null) return null;
  return Math.max(0, t.units - t.unitsWithCost);
}

const withoutCostSentence = (k: number, units: number) => `${formatCount(k)} de ${formatCount(units)} unidade(s) sem custo cadastrado.`;

// The warning under "Contribuição após Ads" when part of the units has no cost.
export function partialContributionNote(t: Totals): string | undefined {
  const k = unitsWithoutCost(t);
  if (!t.missingInputs.includes("unitCost") || k === null || k <= 0 || t.units === null) return undefined;
  return `Contribuição calculada com custo parcial — ${withoutCostSentence(k, t.units)}`;
}

export interface CoverageCard {
  value: string;
  notes: { text: string; warning: boolean }[];
}

export function costCoverageCard(t: Totals): CoverageCard {
  const notes: CoverageCard["notes"] = [];
  const k = unitsWithoutCost(t);
  if (k !== null && k > 0 && t.units !== null) notes.push({ text: withoutCostSentence(k, t.units), warning: false });
  if (!t.complete) notes.push({ text: missingInputsText(t.missingInputs), warning: true });
  return { value: t.units === null || t.units <= 0 ? NOT_APPLICABLE : formatPercent(t.costCoveragePercent, 1), notes };
}

export interface RevenueBridge {
  grossSales: number | null;
  cancelledOrders: number | null;
  cancelledAmount: number | null;
  paidOrders: number | null;
  paidGrossSales: number | null;
  recognizedRevenue: number | null;
  note: string | null;
}

export interface BridgeRow {
  label: string;
  value: string;
  negative?: boolean;
}

const MINUS = "\u2212";

// A signed amount as the bridge writes it: "−R$ 10,00" for a reduction, "+R$ 10,00" for a rise.
function signedMoney(value: number | null, direction: "reduction" | "difference"): string {
  if (value === null) return formatMoney(null);
  if (direction === "reduction") return `${MINUS}${formatMoney(Math.abs(value))}`;
  if (value === 0) return formatMoney(0);
  return value > 0 ? `${MINUS}${formatMoney(value)}` : `+${formatMoney(-value)}`;
}

// Paid sales minus recognised revenue is shown with its sign: a revenue above the paid sales
// reads as an addition instead of vanishing into a zero.
export function bridgeRows(b: RevenueBridge): BridgeRow[] {
  const gap = b.paidGrossSales === null || b.recognizedRevenue === null ? null : b.paidGrossSales - b.recognizedRevenue;
  return [
    { label: "Vendas do período (painel do MELI, inclui canceladas)", value: formatMoney(b.grossSales) },
    { label: `${MINUS} Pedidos cancelados com estorno integral (${formatCount(b.cancelledOrders)} pedidos)`, value: signedMoney(b.cancelledAmount, "reduction"), negative: true },
    { label: `= Vendas pagas (${formatCount(b.paidOrders)} pedidos)`, value: formatMoney(b.paidGrossSales) },
    { label: `${MINUS} Devoluções parciais e frete pago pelo comprador`, value: signedMoney(gap, "difference"), negative: gap === null || gap >= 0 },
    { label: "= Receita reconhecida", value: formatMoney(b.recognizedRevenue) },
  ];
}

export interface FeeCell {
  kind: "realised";
  amount: string;
  percent: string;
  zeroWarning: boolean;
}

// The fee actually charged in the period, when the listing had revenue; else the official fee
// is one click away.
export function realisedFee(product: { recognizedRevenue: number | null; saleFees: number | null } | undefined): FeeCell | { kind: "none" } {
  if (!product || product.recognizedRevenue === null || product.recognizedRevenue <= 0) return { kind: "none" };
  const fees = product.saleFees ?? 0;
  return {
    kind: "realised",
    amount: formatMoney(fees),
    percent: `${formatPercent((fees / product.recognizedRevenue) * 100, 1)} · realizada (período)`,
    zeroWarning: fees === 0,
  };
}

export const ZERO_FEE_WARNING = "R$ 0,00 pode ser venda sem taxa informada pela MELI — não necessariamente grátis";

// Every error of the cost form at once, each checked by the shared cost rules.
export function costErrors(input: Required<CostInput>): string[] {
  const probes: CostInput[] = [
    { unitCost: input.unitCost },
    { unitCost: "0", taxRate: input.taxRate },
    { unitCost: "0", packagingCost: input.packagingCost },
    { unitCost: "0", handlingCost: input.handlingCost },
  ];
  return probes.flatMap((probe) => {
    const check = checkCost("", probe);
    return check.ok ? [] : [check.error];
  });
}

// Unit, packaging and handling, when all three read.
export function totalUnitCostText(input: Required<CostInput>): string {
  const check = checkCost("", { unitCost: input.unitCost, packagingCost: input.packagingCost, handlingCost: input.handlingCost });
  return check.ok ? formatMoney(check.totalUnitCost) : "—";
}

export const IMPORT_FIELDS: readonly { value: string; label: string }[] = [
  { value: "sellerSku", label: "SKU" },
  { value: "itemId", label: "MLB (código do anúncio)" },
  { value: "unitCost", label: "Custo unitário" },
  { value: "taxRate", label: "Imposto (%)" },
  { value: "packagingCost", label: "Embalagem" },
  { value: "handlingCost", label: "Manuseio" },
];

export const IMPORT_TEMPLATE_NAME = "modelo-custos-quorvane.csv";
export const IMPORT_TEMPLATE = "SKU;Custo;Imposto;Embalagem;Manuseio\nEXEMPLO-SKU-1;19,90;6;1,50;0,80\n";

// Normalized header → field; ignored columns are left out.
export function columnMapping(choices: Readonly<Record<string, string>>): Record<string, string> {
  return Object.fromEntries(Object.entries(choices).filter(([, field]) => field !== ""));
}

// A cost needs a column for it and one that names the listing.
export function mappingReady(choices: Readonly<Record<string, string>>): boolean {
  const fields = Object.values(choices);
  return fields.includes("unitCost") && (fields.includes("sellerSku") || fields.includes("itemId"));
}

const SHOWN_ERRORS = 20;

export function importErrorLines(errors: readonly { row: number | string | null; error: string | null }[]): { lines: string[]; rest: string | undefined } {
  const lines = errors.slice(0, SHOWN_ERRORS).map((e) => `Linha ${e.row ?? "—"}: ${e.error ?? "—"}`);
  const hidden = errors.length - SHOWN_ERRORS;
  return { lines, rest: hidden > 0 ? `+${hidden} erro(s) não exibido(s) aqui.` : undefined };
}

export const ALLOCATION_METHODS: readonly { value: string; label: string }[] = [
  { value: "nenhum", label: "Sem rateio (não entra no DRE)" },
  { value: "por_receita", label: "Ratear por receita" },
  { value: "por_unidade", label: "Ratear por unidade vendida" },
];

export type Checked<T> = { ok: true; value: T } | { ok: false; error: string };

export function checkFixedExpense(description: string, amount: string): Checked<{ description: string; amount: number }> {
  const text = description.trim();
  if (text === "") return { ok: false, error: "Descrição é obrigatória." };
  if (text.length > 200) return { ok: false, error: "Descrição deve ter no máximo 200 caracteres." };
  const value = amount.trim() === "" ? null : parseDecimalText(amount);
  if (value === null || value < 0) return { ok: false, error: "Valor deve ser um número maior ou igual a 0." };
  return { ok: true, value: { description: text, amount: value } };
}

export interface SettingsInput {
  defaultTaxRate: string;
  desiredMarginRate: string;
  defaultPackagingCost: string;
  defaultHandlingCost: string;
  fixedOrderCost: string;
}

export interface SettingsRecord {
  defaultTaxRate: number | null;
  desiredMarginRate: number | null;
  defaultPackagingCost: number;
  defaultHandlingCost: number;
  fixedOrderCost: number;
}

const SETTINGS_RULES: readonly { key: keyof SettingsInput; label: string; percent: boolean }[] = [
  { key: "defaultTaxRate", label: "Alíquota de imposto padrão", percent: true },
  { key: "desiredMarginRate", label: "Margem desejada", percent: true },
  { key: "defaultPackagingCost", label: "Custo de embalagem padrão", percent: false },
  { key: "defaultHandlingCost", label: "Custo de manuseio padrão", percent: false },
  { key: "fixedOrderCost", label: "Custo fixo por pedido", percent: false },
];

// The percentages may be left empty (sent as null); the amounts are required.
export function checkSettings(input: SettingsInput): { ok: true; value: SettingsRecord } | { ok: false; errors: string[] } {
  const errors: string[] = [];
  const values: Record<string, number | null> = {};
  for (const rule of SETTINGS_RULES) {
    const text = input[rule.key];
    if (rule.percent && text.trim() === "") {
      values[rule.key] = null;
      continue;
    }
    const value = text.trim() === "" ? null : parseDecimalText(text);
    const ok = value !== null && value >= 0 && (!rule.percent || value <= 100);
    if (ok) values[rule.key] = value;
    else errors.push(rule.percent ? `${rule.label} deve ser um número entre 0 e 100.` : `${rule.label} deve ser um número maior ou igual a 0.`);
  }
  return errors.length > 0 ? { ok: false, errors } : { ok: true, value: values as unknown as SettingsRecord };
}

export const settingsText = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? String(value).replace(".", ",") : "");

export type Anchor = "financial-cost-cadastro" | "financial-fixed-expenses" | "financial-settings-section";

export interface CoverageStep {
  text: string;
  coverage: string;
  anchor: Anchor;
  complete: boolean;
}

export interface DreCoverage {
  costs: { unitsWithCost: number | null; unitsTotal: number | null; coverage: string };
  fixedExpenses: { allocationMethod: string; monthsCovered: number | null; monthsTotal: number | null; coverage: string };
  taxRate: { configured: boolean; coverage: string };
}

export function coverageSteps(c: DreCoverage): CoverageStep[] {
  return [
    {
      text: `Custos: ${formatCount(c.costs.unitsWithCost)} de ${formatCount(c.costs.unitsTotal)} unidades com custo cadastrado`,
      coverage: c.costs.coverage,
      anchor: "financial-cost-cadastro",
    },
    {
      text:
        c.fixedExpenses.allocationMethod === "nenhum"
          ? "Despesas fixas: rateio desativado"
          : `Despesas fixas: ${formatCount(c.fixedExpenses.monthsCovered)} de ${formatCount(c.fixedExpenses.monthsTotal)} meses`,
      coverage: c.fixedExpenses.coverage,
      anchor: "financial-fixed-expenses",
    },
    { text: c.taxRate.configured ? "Alíquota: ok" : "Alíquota: não configurada", coverage: c.taxRate.coverage, anchor: "financial-settings-section" },
  ].map((step) => ({ ...step, anchor: step.anchor as Anchor, complete: step.coverage === "complete" }));
}

export function coverageTitle(steps: readonly CoverageStep[]): { title: string; badge: Label } {
  const pending = steps.filter((step) => !step.complete).length;
  return pending === 0
    ? { title: "DRE completo neste período", badge: { label: "completo", tone: "positive" } }
    : { title: `${pending} passo(s) pro seu DRE ficar completo`, badge: { label: "cadastro pendente", tone: "warning" } };
}

// Where an incomplete DRE line is filled in; none for lines the user cannot fill here.
export function lineAnchor(key: string): Anchor | undefined {
  if (key === "productCost" || key === "packagingAndHandling") return "financial-cost-cadastro";
  if (key === "fixedExpenses") return "financial-fixed-expenses";
  if (key === "taxes") return "financial-settings-section";
  return undefined;
}

// The current local month as YYYY-MM.
export function currentMonth(now: Date = new Date()): string {
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}`;
}

export const LISTINGS_PAGE_SIZE = 50;

export interface Sort {
  by: "title" | "status";
  direction: "asc" | "desc";
}

// First click ascending, then each click turns it around.
export function nextSort(current: Sort | null, by: Sort["by"]): Sort {
  return current?.by === by ? { by, direction: current.direction === "asc" ? "desc" : "asc" } : { by, direction: "asc" };
}
