// What the page knows of one companion, and the texts it shows about it.
import { toApiError } from "@/api/errors";

export type CompanionState =
  | { kind: "unknown" }
  | { kind: "checking" }
  | { kind: "ready" }
  | { kind: "missing"; label: string; downloadBytes: number }
  | { kind: "downloading"; label: string; received: number; total: number }
  | { kind: "verifying"; label: string }
  | { kind: "error"; label: string; downloadBytes: number; message: string };

export const DEFAULT_COMPANION_LABEL = "componente";

const BLOCKING: ReadonlySet<CompanionState["kind"]> = new Set(["missing", "downloading", "verifying", "error"]);

export const isBlocking = (state: CompanionState) => BLOCKING.has(state.kind);

export const isBusy = (state: CompanionState) => state.kind === "downloading" || state.kind === "verifying";

const MIB = 1_048_576;

// "" when there is no size to tell.
export function downloadSizeText(bytes: unknown): string {
  if (typeof bytes !== "number" || !Number.isFinite(bytes) || bytes <= 0) return "";
  if (bytes >= MIB) return `${Math.round(bytes / MIB)} MB`;
  return `${Math.max(Math.round(bytes / 1024), 1)} KB`;
}

// The filled share of the bar, or null when the total is not known.
export function progressPercent(state: CompanionState): number | null {
  if (state.kind !== "downloading" || !(state.total > 0)) return null;
  const percent = Math.round((state.received / state.total) * 100);
  return Math.min(100, Math.max(0, Number.isFinite(percent) ? percent : 0));
}

export function progressText(state: CompanionState): string {
  switch (state.kind) {
    case "downloading": {
      const percent = progressPercent(state);
      if (percent === null) return "Baixando…";
      const size = downloadSizeText(state.total);
      return size ? `Baixando… ${percent}% de ${size}` : `Baixando… ${percent}%`;
    }
    case "verifying":
      return "Conferindo o arquivo recebido…";
    case "checking":
      return "Verificando o que já está neste computador…";
    default:
      return "";
  }
}

// The label of the one button of the gate and of the notice.
export function downloadButtonLabel(state: CompanionState): string {
  if (state.kind === "error") return "Tentar de novo";
  if (isBusy(state)) return "Baixando…";
  return "Baixar agora";
}

export interface CompanionRequired {
  key: string;
  label: string;
  downloadBytes: number;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

// The error a command gives when the companion it needs is not installed; null for any other.
export function readCompanionRequired(error: unknown): CompanionRequired | null {
  const apiError = toApiError(error);
  if (apiError.code !== "companion_required") return null;
  const details = apiError.details;
  if (!isRecord(details) || typeof details.companion !== "string") return null;
  const { label, downloadBytes } = details;
  return {
    key: details.companion,
    label: typeof label === "string" && label !== "" ? label : DEFAULT_COMPANION_LABEL,
    downloadBytes: typeof downloadBytes === "number" && downloadBytes > 0 ? downloadBytes : 0,
  };
}

// The label the texts show; "componente" until the status list has named it.
export function stateLabel(state: CompanionState): string {
  return "label" in state ? state.label : DEFAULT_COMPANION_LABEL;
}

export function stateDownloadBytes(state: CompanionState): number {
  if (state.kind === "missing" || state.kind === "error") return state.downloadBytes;
  if (state.kind === "downloading") return state.total;
  return 0;
}
