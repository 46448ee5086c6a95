// Pure rules of the ERP divergence screen: reading connections and divergences, their order, the
// two quantities and their difference, the counters and the export name.
import { id, object, readAnswer, rowsField, rowsOf, v, type Rows } from "@/api/answer";
import { labelOf, type Label, type LabelTable } from "@/domain/labels/tone";
import { exportFileName } from "@/ui/table/export-name";
import { localIsoDate } from "@/ui/format/dates";

export interface ErpConnection {
  id: string;
  accountId: string;
  provider: string;
  displayName: string | null;
  mode: string;
  status: string;
  lastSyncAt: string | null;
  lastError: string | null;
  createdAt: string | null;
}

export interface ErpConnections {
  available: boolean;
  connections: ErpConnection[];
  leftOut: number;
}

export interface Divergence {
  id: string;
  type: string;
  severity: string;
  sellerSku: string | null;
  itemId: string | null;
  listed: number | null;
  erp: number | null;
  detectedAt: string | null;
}

const text = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);
// Connections and divergences are listed by their id: a row without one is left out and counted.
const rowWithId = <T>(read: (r: Record<string, unknown> & { id: string }) => T) =>
  v.pipe(v.looseObject({ id: v.union([id(), v.pipe(v.number(), v.transform(String))]) }), v.transform((r) => read(r)));

export const CONNECTION_STATUS: LabelTable = {
  active: { label: "Ativa", tone: "positive" },
  error: { label: "Com erro", tone: "negative" },
  reauthorization_required: { label: "Precisa reautorizar", tone: "warning" },
  revoked: { label: "Revogada", tone: "neutral" },
};

export const connectionStatus = (status: string): Label => labelOf(CONNECTION_STATUS, status);
export const connectionMode = (mode: string) => (mode === "read_only" ? "Somente leitura" : mode);

export const DIVERGENCE_TYPE: Readonly<Record<string, { label: string; explanation: string }>> = {
  stock: { label: "Estoque divergente", explanation: "O SKU existe nos dois lados e a quantidade não bate." },
  missing_erp: {
    label: "Sem cadastro no ERP",
    explanation: "O SKU do anúncio não foi encontrado no cache do Bling — pode ser cadastro faltando OU leitura parcial do catálogo.",
  },
};

export const SEVERITY: LabelTable = {
  critical: { label: "Crítico", tone: "negative" },
  warning: { label: "Atenção", tone: "warning" },
  info: { label: "Informativo", tone: "neutral" },
};

const readConnection = (c: Record<string, unknown> & { id: string }): ErpConnection => ({
  id: c.id,
  accountId: text(c.accountId) ?? "",
  provider: text(c.provider) ?? "",
  displayName: text(c.displayName),
  mode: text(c.mode) ?? "",
  status: text(c.status) ?? "",
  lastSyncAt: text(c.lastSyncAt),
  lastError: text(c.lastError),
  createdAt: text(c.createdAt),
});

// The answer must be a record; its connections, when not a list, read as none.
const ConnectionsShape = object({ available: v.optional(v.unknown()), connections: rowsField(rowWithId(readConnection)) });

export function readConnections(answer: unknown, accountId: string): ErpConnections {
  const r = readAnswer(ConnectionsShape, answer);
  const rank = (status: string) => (status === "active" ? 1 : status === "revoked" ? 2 : 0);
  const connections = r.connections.rows
    .filter((c) => c.accountId === accountId)
    .sort((a, b) => rank(a.status) - rank(b.status) || time(b.createdAt) - time(a.createdAt));
  return { available: r.available !== false, connections, leftOut: r.connections.leftOut };
}

function time(value: string | null): number {
  const at = value === null ? NaN : Date.parse(value);
  return Number.isFinite(at) ? at : -Infinity;
}

// A side's quantity: a number or numeric text, straight or under its field.
export function quantityOf(value: unknown, field: string): number | null {
  const raw = typeof value === "object" && value !== null ? (value as Record<string, unknown>)[field] : value;
  if (typeof raw === "number") return Number.isFinite(raw) ? raw : null;
  if (typeof raw === "string" && raw.trim() !== "") {
    const n = Number(raw);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

const SEVERITY_ORDER = ["critical", "warning", "info"];
const severityRank = (s: string) => (SEVERITY_ORDER.includes(s) ? SEVERITY_ORDER.indexOf(s) : SEVERITY_ORDER.length);

const readDivergence = (d: Record<string, unknown> & { id: string }): Divergence => ({
  id: d.id,
  type: text(d.type) ?? "",
  severity: text(d.severity) ?? "",
  sellerSku: text(d.sellerSku),
  itemId: text(d.itemId),
  listed: quantityOf(d.meliValue, "availableQuantity"),
  erp: quantityOf(d.erpValue, "stockQuantity"),
  detectedAt: text(d.detectedAt),
});

const DivergenceRows = rowsOf(rowWithId(readDivergence));

// The divergences come as a list, bare or under `divergences`; anything else fails the request.
const DivergencesShape = v.union([DivergenceRows, v.pipe(object({ divergences: DivergenceRows }), v.transform((a) => a.divergences))]);

export function readDivergences(answer: unknown): Rows<Divergence> {
  const { rows, leftOut } = readAnswer(DivergencesShape, answer);
  rows.sort((a, b) => severityRank(a.severity) - severityRank(b.severity) || time(b.detectedAt) - time(a.detectedAt));
  return { rows, leftOut };
}

// ERP minus listed, when both sides exist.
export const difference = (d: Pick<Divergence, "listed" | "erp">): number | null => (d.listed !== null && d.erp !== null ? d.erp - d.listed : null);

export function differenceText(d: Pick<Divergence, "listed" | "erp">): string {
  const diff = difference(d);
  if (diff === null) return "—";
  return diff > 0 ? `+${diff}` : String(diff);
}

export const erpValueText = (d: Pick<Divergence, "type" | "erp">) =>
  d.erp !== null ? String(d.erp) : d.type === "missing_erp" ? "não cadastrado" : "não medido";

export interface DivergenceCounters {
  total: number;
  listedAbove: number;
  erpAbove: number;
  missing: number;
}

export function divergenceCounters(rows: readonly Divergence[]): DivergenceCounters {
  const counters = { total: rows.length, listedAbove: 0, erpAbove: 0, missing: 0 };
  for (const row of rows) {
    const diff = difference(row);
    if (diff !== null && diff < 0) counters.listedAbove += 1;
    if (diff !== null && diff > 0) counters.erpAbove += 1;
    if (row.type === "missing_erp") counters.missing += 1;
  }
  return counters;
}

export const divergencesExportName = (accountId: string, status: string, type: string | null, now = new Date()) =>
  exportFileName(["divergencias-erp", accountId, status, type, localIsoDate(now)]);
