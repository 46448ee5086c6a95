// The decision simulator's question and how its answer reads. The arithmetic is the server's: the
// screen only reads the typed numbers, says what is missing and shows the scenarios.
import { labelOf, type Label, type LabelTable } from "@/domain/labels/tone";
import { parseDecimalText } from "@/ui/format/decimal-text";

export type FieldKind = "currency" | "quantity" | "percent" | "days";

export interface SimulatorField {
  key: string;
  label: string;
  kind: FieldKind;
  needed: boolean;
}

export interface SimulatorGroup {
  legend: string;
  description: string;
  fields: readonly SimulatorField[];
}

const field = (key: string, label: string, kind: FieldKind, needed = false): SimulatorField => ({ key, label, kind, needed });

export const SIMULATOR_GROUPS: readonly SimulatorGroup[] = [
  {
    legend: "Receita",
    description: "Preço e volume do cenário base. Os três cenários variam só o volume.",
    fields: [field("price", "Preço de venda", "currency", true), field("units", "Unidades no período", "quantity", true)],
  },
  {
    legend: "O que sai de cada venda",
    description: "Custo do produto, tarifa do Mercado Livre e imposto — os três que decidem a margem.",
    fields: [
      field("unitCost", "Custo unitário", "currency", true),
      field("saleFeePercent", "Tarifa de venda (%)", "percent", true),
      field("taxPercent", "Imposto (%)", "percent", true),
    ],
  },
  {
    legend: "Custos por unidade",
    description: "Somam ao custo do produto. Em branco contam como zero, não como desconhecido.",
    fields: [
      field("shippingCostPerUnit", "Frete por unidade", "currency"),
      field("packagingCostPerUnit", "Embalagem por unidade", "currency"),
      field("handlingCostPerUnit", "Manuseio por unidade", "currency"),
    ],
  },
  {
    legend: "Investimento e meta",
    description: "A margem desejada é o que define o teto de Ads, o ROAS mínimo e o ACOS máximo.",
    fields: [
      field("adsSpend", "Investimento em Ads", "currency"),
      field("fixedCosts", "Custos fixos do período", "currency"),
      field("desiredMarginPercent", "Margem desejada (%)", "percent"),
    ],
  },
  {
    legend: "Cobertura de estoque",
    description: "Responde a outra pergunta: quantos dias o estoque atual aguenta antes de repor.",
    fields: [
      field("currentStock", "Estoque atual", "quantity"),
      field("dailyUnits", "Unidades por dia", "quantity"),
      field("leadTimeDays", "Prazo de reposição (dias)", "days"),
    ],
  },
];

export const SIMULATOR_FIELDS: readonly SimulatorField[] = SIMULATOR_GROUPS.flatMap((group) => group.fields);

export const SIMULATION_TYPES = [
  ["general", "Geral"],
  ["price", "Preço"],
  ["promotion", "Promoção"],
  ["ads", "Ads"],
  ["inventory", "Estoque"],
] as const;

export type SimulationType = (typeof SIMULATION_TYPES)[number][0];

export type FieldReading = { kind: "absent" } | { kind: "number"; value: number } | { kind: "error"; message: string };

// A typed number the Brazilian way ("1.500" is fifteen hundred, "12,5" twelve and a half). White
// space anywhere is dropped; a sign is refused, as no input here can be negative.
export function readField(f: Pick<SimulatorField, "label" | "kind">, text: string): FieldReading {
  if (text.trim() === "") return { kind: "absent" };
  const compact = text.replace(/\s+/g, "");
  const value = /^\d[\d.,]*$/.test(compact) ? parseDecimalText(compact) : null;
  if (value === null) return { kind: "error", message: `${f.label}: informe um número (use vírgula para centavos).` };
  if (f.kind === "percent" && value > 100) return { kind: "error", message: `${f.label}: o Mercado Livre não aceita percentual acima de 100.` };
  return { kind: "number", value };
}

export interface SimulatorForm {
  errors: string[];
  missing: string[];
  values: Record<string, number>;
}

export function readSimulatorForm(texts: Readonly<Record<string, string>>): SimulatorForm {
  const form: SimulatorForm = { errors: [], missing: [], values: {} };
  for (const f of SIMULATOR_FIELDS) {
    const reading = readField(f, texts[f.key] ?? "");
    if (reading.kind === "error") form.errors.push(reading.message);
    else if (reading.kind === "number") form.values[f.key] = reading.value;
    else if (f.needed) form.missing.push(f.label);
  }
  return form;
}

export const missingWarning = (labels: readonly string[]) =>
  `Faltando: ${labels.join(", ")}. Dá para simular assim mesmo — o resultado vem marcado como incompleto, dizendo exatamente o que precisa ser levantado.`;

// Only the numbers that were typed go out; an empty field is left to the server.
export const simulationBody = (type: SimulationType, form: SimulatorForm) => ({ simulationType: type, ...form.values });

export const SCENARIO_NAMES: Readonly<Record<string, string>> = { conservative: "Conservador", expected: "Esperado", optimistic: "Otimista" };

export const scenarioName = (name: string) => SCENARIO_NAMES[name] ?? name;

export const RUPTURE_RISK: LabelTable = {
  unknown: { label: "Sem dado para calcular", tone: "neutral" },
  rupture: { label: "Em ruptura", tone: "negative" },
  critical: { label: "Crítico — acaba antes da reposição chegar", tone: "negative" },
  attention: { label: "Atenção — folga menor que uma semana", tone: "warning" },
  healthy: { label: "Saudável", tone: "positive" },
};

export const ruptureRisk = (risk: string | null): Label => labelOf(RUPTURE_RISK, risk ?? "unknown");

const MISSING_INPUT_NAMES: Readonly<Record<string, string>> = {
  price: "preço de venda",
  units: "unidades no período",
  unitCost: "custo unitário",
  saleFeePercent: "tarifa de venda",
  taxPercent: "imposto",
};

// "a", "a e b", "a, b e c".
export function joinWithAnd(names: readonly string[]): string {
  if (names.length <= 1) return names.join("");
  return `${names.slice(0, -1).join(", ")} e ${names[names.length - 1]}`;
}

export const missingInputsSentence = (keys: readonly string[]) =>
  `Nenhum cenário pôde ser calculado: falta ${joinWithAnd(keys.map((key) => MISSING_INPUT_NAMES[key] ?? key))}.`;

const wholePercent = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 0 });
const days = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 2 });

export const volumeText = (factor: number | null) => (factor === null ? "—" : `${wholePercent.format(factor * 100)}% do volume`);

export const COVERAGE_DAYS_NEEDED = "Informe estoque atual e unidades por dia para calcular quantos dias o estoque aguenta.";

export const coverageDaysText = (coverageDays: number | null) => (coverageDays === null ? COVERAGE_DAYS_NEEDED : `${days.format(coverageDays)} dias`);
