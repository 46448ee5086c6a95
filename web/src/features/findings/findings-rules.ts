// Pure rules of the findings and fiscal classification screen: the label tables, reading the
// answers, their order, the deadline text, the tax-code format, official sources and the review
// note's check. Time comes in as `now` (epoch ms).
import { id, object, rowsOf, v, type Rows } from "@/api/answer";
import type { LabelTable } from "@/domain/labels/tone";

// Sources on this government domain, or one of its subdomains, count as official.
export const OFFICIAL_NCM_DOMAIN = "gov.br";

export const FINDING_CATEGORIES: Readonly<Record<string, string>> = {
  sales: "Vendas",
  ads: "Publicidade",
  stock: "Estoque",
  health: "Saúde da conta",
  competition: "Concorrência",
  content: "Conteúdo",
  promotion: "Promoções",
  fiscal: "Fiscal",
  operations: "Operação",
};

export const FINDING_SEVERITY: LabelTable = {
  critical: { label: "Crítico", tone: "negative" },
  high: { label: "Alto", tone: "negative" },
  medium: { label: "Médio", tone: "warning" },
  low: { label: "Baixo", tone: "neutral" },
  info: { label: "Informativo", tone: "neutral" },
};

export const FINDING_STATUS: LabelTable = {
  open: { label: "Em aberto", tone: "warning" },
  accepted: { label: "Aceito", tone: "accent" },
  resolved: { label: "Resolvido", tone: "positive" },
  dismissed: { label: "Descartado", tone: "neutral" },
};

export const NCM_CONFIDENCE: Readonly<Record<string, string>> = { low: "Confiança baixa", medium: "Confiança média", high: "Confiança alta" };

export const NCM_STATUS: LabelTable = {
  pending_review: { label: "Aguardando revisão fiscal", tone: "warning" },
  approved: { label: "Aprovada", tone: "positive" },
  rejected: { label: "Rejeitada", tone: "negative" },
  superseded: { label: "Substituída", tone: "neutral" },
};

export interface Transition {
  to: string;
  label: string;
  primary: boolean;
}

const T = (to: string, label: string): Transition => ({ to, label, primary: to === "resolved" });

export function findingTransitions(status: string): Transition[] {
  switch (status) {
    case "open":
      return [T("accepted", "Aceitar"), T("resolved", "Resolver"), T("dismissed", "Descartar")];
    case "accepted":
      return [T("resolved", "Resolver"), T("dismissed", "Descartar"), T("open", "Reabrir")];
    case "resolved":
    case "dismissed":
      return [T("open", "Reabrir")];
    default:
      return [];
  }
}

export interface Finding {
  id: string;
  title: string;
  recommendation: string;
  category: string;
  severity: string;
  status: string;
  source: string;
  itemId: string | null;
  dueAt: string | null;
  evidence: Record<string, unknown> | null;
  createdAt: string | null;
}

export interface NcmAlternative {
  ncm: string;
  description: string | null;
  reason: string | null;
}

export interface NcmSource {
  title: string;
  url: string;
}

export interface NcmResearch {
  id: string;
  productName: string;
  productDescription: string | null;
  candidateNcm: string;
  candidateDescription: string | null;
  confidence: string;
  status: string;
  alternatives: NcmAlternative[];
  sources: NcmSource[];
  reviewNote: string | null;
  createdAt: string | null;
}

const str = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);
// Codes (a listing, a tax code) may come as whole numbers; a date, an address or a text may not.
const code = (value: unknown): string | null => (Number.isSafeInteger(value) ? String(value) : str(value));
const records = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((r): r is Record<string, unknown> => typeof r === "object" && r !== null && !Array.isArray(r)) : [];
// A finding or a research is moved, reviewed and keyed by its id: without one it is left out.
const rowWithId = <T>(read: (r: Record<string, unknown> & { id: string }) => T) =>
  v.pipe(v.looseObject({ id: v.union([id(), v.pipe(v.number(), v.transform(String))]) }), v.transform((r) => read(r)));
const time = (value: string | null) => {
  const at = value === null ? NaN : Date.parse(value);
  return Number.isFinite(at) ? at : -Infinity;
};
const rank = (order: readonly string[], value: string) => (order.includes(value) ? order.indexOf(value) : order.length);

const STATUS_ORDER = ["open", "accepted", "resolved", "dismissed"];
const SEVERITY_ORDER = ["critical", "high", "medium", "low", "info"];

function readFinding(f: Record<string, unknown> & { id: string }): Finding {
  return {
    id: f.id,
    title: str(f.title) ?? "",
    recommendation: str(f.recommendation) ?? "",
    category: str(f.category) ?? "",
    severity: str(f.severity) ?? "",
    status: str(f.status) ?? "",
    source: str(f.source) ?? "",
    itemId: code(f.item_id),
    dueAt: str(f.due_at),
    evidence: typeof f.evidence === "object" && f.evidence !== null && !Array.isArray(f.evidence) ? (f.evidence as Record<string, unknown>) : null,
    createdAt: str(f.created_at),
  };
}

const FindingRows = rowsOf(rowWithId(readFinding));

const byStatusThenSeverity = (a: Finding, b: Finding) =>
  rank(STATUS_ORDER, a.status) - rank(STATUS_ORDER, b.status) ||
  rank(SEVERITY_ORDER, a.severity) - rank(SEVERITY_ORDER, b.severity) ||
  time(b.createdAt) - time(a.createdAt);

// The findings come as a list, bare or under `findings`; anything else fails the request.
export const FindingsShape = v.pipe(
  v.union([FindingRows, v.pipe(object({ findings: FindingRows }), v.transform((a) => a.findings))]),
  v.transform(({ rows, leftOut }): Rows<Finding> => ({ rows: rows.sort(byStatusThenSeverity), leftOut })),
);

function readResearch(r: Record<string, unknown> & { id: string }): NcmResearch {
  return {
    id: r.id,
    productName: str(r.product_name) ?? "",
    productDescription: str(r.product_description),
    candidateNcm: code(r.candidate_ncm) ?? "",
    candidateDescription: str(r.candidate_description),
    confidence: str(r.confidence) ?? "",
    status: str(r.status) ?? "",
    alternatives: records(r.alternatives).map((a) => ({ ncm: code(a.ncm) ?? "", description: str(a.description), reason: str(a.reason) })),
    sources: records(r.sources).map((s) => ({ title: str(s.title) ?? "", url: str(s.url) ?? "" })),
    reviewNote: str(r.review_note),
    createdAt: str(r.created_at),
  };
}

export interface NcmList {
  research: NcmResearch[];
  leftOut: number;
  policy: string | null;
}

const ResearchRows = rowsOf(rowWithId(readResearch));

// The research comes as a list, bare or under `research` beside the policy; anything else fails.
export const NcmResearchShape = v.pipe(
  v.union([
    v.pipe(ResearchRows, v.transform((rows) => ({ rows, policy: null }))),
    v.pipe(object({ research: ResearchRows, policy: v.optional(v.unknown()) }), v.transform((a) => ({ rows: a.research, policy: str(a.policy) }))),
  ]),
  v.transform(({ rows: { rows, leftOut }, policy }): NcmList => ({
    research: rows.sort((a, b) => Number(b.status === "pending_review") - Number(a.status === "pending_review") || time(b.createdAt) - time(a.createdAt)),
    leftOut,
    policy,
  })),
);

const DAY_MS = 86_400_000;

// By whole days to the nearest, from now; nothing without a readable due date.
export function deadlineText(dueAt: string | null, now: number): string | null {
  if (dueAt === null) return null;
  const due = Date.parse(dueAt);
  if (!Number.isFinite(due)) return null;
  const d = Math.round((due - now) / DAY_MS);
  if (d < 0) return `Prazo vencido há ${Math.abs(d)} dia(s)`;
  if (d === 0) return "Prazo vence hoje";
  return `Prazo em ${d} dia(s)`;
}

// Exactly eight digits read as 0000.00.00; anything else as it came.
export function ncmText(code: string): string {
  const digits = code.replace(/\D/g, "");
  return digits.length === 8 ? `${digits.slice(0, 4)}.${digits.slice(4, 6)}.${digits.slice(6)}` : code;
}

function hostOf(url: string): string | null {
  try {
    return new URL(url).hostname.toLowerCase();
  } catch {
    return null;
  }
}

export function isOfficialSource(url: string, domain = OFFICIAL_NCM_DOMAIN): boolean {
  const host = hostOf(url);
  return host !== null && (host === domain || host.endsWith(`.${domain}`));
}

// Only a web address is handed to the system to open; anything else stays text to copy.
export function canOpenSource(url: string): boolean {
  try {
    const protocol = new URL(url).protocol;
    return protocol === "https:" || protocol === "http:";
  } catch {
    return false;
  }
}

export const NOTE_TOO_SHORT = "Escreva ao menos 3 caracteres — a decisão fiscal fica registrada com a justificativa.";
export const NOTE_TOO_LONG = "Máximo de 1000 caracteres.";

export function reviewNoteError(note: string): string | null {
  const length = [...note.trim()].length;
  if (length < 3) return NOTE_TOO_SHORT;
  if (length > 1000) return NOTE_TOO_LONG;
  return null;
}
