// Evidence (an execution's answer, a case's or a rule's figures) as label/value rows, and a ready
// sentence cut into the pieces that are figures. Pure.
import { formatMoney, formatNumber } from "@/ui/format/numbers";
import { dateTimeText } from "./proposal-language";

export const EVIDENCE_LABELS: Readonly<Record<string, string>> = {
  spend: "Investido",
  cost: "Custo",
  attributedRevenue: "Receita atribuída",
  campaigns: "Campanhas",
  windowDays: "Período (dias)",
  periodDays: "Período (dias)",
  stock: "Estoque",
  items: "Anúncios",
  revenueLast30: "Receita em 30 dias",
  pending: "Pendentes",
  budget: "Orçamento",
  avgDailyCost: "Custo médio diário",
  avgRoas: "ROAS médio",
  utilizationPercent: "Utilização do orçamento",
  roas: "ROAS",
  units: "Unidades",
  consecutiveMonths: "Meses consecutivos",
  consecutiveAutoRenewals: "Renovações automáticas seguidas",
  cap: "Limite",
  threshold: "Limite",
  trippedReason: "Motivo do disparo",
  policyId: "Política",
  quantity: "Quantidade",
  price: "Preço",
  claimId: "Reclamação",
  reason: "Motivo",
  competitorPrice: "Preço do concorrente",
  currentPrice: "Preço atual",
  buyboxStatus: "Status do Buy Box",
  promotion_id: "Promoção",
  metricKey: "Métrica",
  comparisonOperator: "Comparação",
  operator: "Comparação",
  sample: "Amostra",
  minimumSample: "Amostra mínima",
  validationId: "Validação",
  endpoint: "Endpoint",
  payloadHash: "Hash do payload",
  targetId: "Alvo",
  uploaded: "Enviados",
  verifiedAt: "Verificado em",
  source: "Origem",
  messageId: "Mensagem",
  serviceCaseExternalId: "Caso de atendimento",
  deadlineAt: "Prazo",
  urgencyBand: "Urgência",
  free_shipping: "Frete grátis",
  local_pick_up: "Retirada em loja",
  description: "Descrição",
  count: "Contagem",
  rule: "Regra",
  before: "Antes",
  after: "Depois",
  proposalId: "Proposta",
  attributes: "Atributos",
  pictures: "Fotos",
  title: "Título",
  availableQuantity: "Estoque disponível",
  familyName: "Nome da família",
  itemId: "Anúncio",
  lastUpdated: "Atualizado em",
  dateModified: "Modificado em",
};

// "last_syncAt" → "Last sync at".
export function humaniseKey(key: string): string {
  const spaced = key.replace(/_/g, " ").replace(/([a-z0-9])([A-Z])/g, "$1 $2").toLowerCase();
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

export const evidenceLabel = (key: string) => (Object.hasOwn(EVIDENCE_LABELS, key) ? EVIDENCE_LABELS[key] : humaniseKey(key));

export const NOT_MEASURED = "não medido";
export const DEEP_OBJECT = "objeto — ver dado técnico";

const MONEY_KEYS = new Set(["spend", "cost", "budget", "avgDailyCost", "revenueLast30", "attributedRevenue", "competitorPrice", "currentPrice", "price"]);
const ROAS_KEYS = new Set(["roas", "avgRoas"]);
const twoDecimals = new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

export function evidenceNumber(key: string, value: number): string {
  if (!Number.isFinite(value)) return NOT_MEASURED;
  if (key.endsWith("_cents") || key.endsWith("Cents")) return formatMoney(value / 100);
  if (MONEY_KEYS.has(key)) return formatMoney(value);
  if (key.toLowerCase().includes("percent")) return `${formatNumber(value, 1)}%`;
  if (ROAS_KEYS.has(key)) return `${twoDecimals.format(value)}x`;
  return formatNumber(value, 2);
}

const ISO_DATE_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/;
const LONG_STRING = 200;

function evidenceString(value: string): string {
  if (value.trim() === "") return NOT_MEASURED;
  if (ISO_DATE_TIME.test(value) && Number.isFinite(Date.parse(value))) return dateTimeText(value);
  const chars = [...value];
  return chars.length > LONG_STRING ? `${chars.slice(0, LONG_STRING).join("")}…` : value;
}

const isScalar = (value: unknown) => value === null || value === undefined || typeof value !== "object";
const ARRAY_SHOWN = 8;

function scalarText(key: string, value: unknown): string {
  if (value === null || value === undefined) return NOT_MEASURED;
  if (typeof value === "boolean") return value ? "Sim" : "Não";
  if (typeof value === "number") return evidenceNumber(key, value);
  if (typeof value === "string") return evidenceString(value);
  return String(value);
}

export function evidenceArray(key: string, list: readonly unknown[]): string {
  if (list.length === 0) return "nenhum";
  if (!list.every(isScalar)) return `${list.length} item(ns) — ver dado técnico`;
  const shown = list.slice(0, ARRAY_SHOWN).map((item) => scalarText(key, item)).join(", ");
  return list.length > ARRAY_SHOWN ? `${shown} e mais ${list.length - ARRAY_SHOWN}` : shown;
}

export interface EvidenceRow {
  key: string;
  label: string;
  value: string;
  numeric: boolean;
}

// Objects are opened up to two levels below the top.
const OPENED_LEVELS = 2;

// The evidence as rows; nested keys read "<parent> · <child>".
export function flattenEvidence(evidence: Readonly<Record<string, unknown>> | null | undefined): EvidenceRow[] {
  const rows: EvidenceRow[] = [];
  const walk = (object: Readonly<Record<string, unknown>>, path: string[], labels: string[], level: number) => {
    for (const [key, value] of Object.entries(object)) {
      const keyPath = [...path, key];
      const label = [...labels, evidenceLabel(key)];
      const row = (text: string, numeric = false) =>
        rows.push({ key: keyPath.join("."), label: label.join(" · "), value: text, numeric });
      if (Array.isArray(value)) row(evidenceArray(key, value));
      else if (typeof value === "object" && value !== null) {
        if (level < OPENED_LEVELS) walk(value as Record<string, unknown>, keyPath, label, level + 1);
        else row(DEEP_OBJECT);
      } else row(scalarText(key, value), typeof value === "number");
    }
  };
  if (evidence) walk(evidence, [], [], 0);
  return rows;
}

export const hasEvidence = (evidence: unknown): evidence is Record<string, unknown> =>
  typeof evidence === "object" && evidence !== null && !Array.isArray(evidence) && Object.keys(evidence).length > 0;

// ---- A ready sentence ---------------------------------------------------------------------------

export interface SentencePiece {
  text: string;
  mono: boolean;
}

const NUMBER = String.raw`(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d+)?`;
// Money, percentage, ratio, then a bare number; none of them inside a word such as "MLB123".
const FIGURE = new RegExp(
  String.raw`R\$[\s\u00a0]?-?${NUMBER}|(?<![\p{L}\d])-?${NUMBER}(?:[\s\u00a0]?%|x(?![\p{L}\d])|(?![\p{L}\d]))`,
  "gu",
);

export function sentencePieces(sentence: string): SentencePiece[] {
  const pieces: SentencePiece[] = [];
  let last = 0;
  for (const match of sentence.matchAll(FIGURE)) {
    const start = match.index;
    if (start > last) pieces.push({ text: sentence.slice(last, start), mono: false });
    pieces.push({ text: match[0], mono: true });
    last = start + match[0].length;
  }
  if (last < sentence.length) pieces.push({ text: sentence.slice(last), mono: false });
  return pieces;
}
