// How a notification of the panel is named and where it leads.
import type { Tone } from "@/ui/widgets/tone";

export function notificationTypeTitle(type: string): string {
  if (type === "promotion_renewal_paused") return "Renovação de promoção pausada";
  if (type.startsWith("service_case_deadline_")) return "Prazo de reclamação (Atendimento)";
  const words = type
    .replace(/[_-]+/g, " ")
    .replace(/([\p{Ll}\p{Nd}])(\p{Lu})/gu, "$1 $2")
    .trim();
  return words === "" ? type : words.charAt(0).toUpperCase() + words.slice(1);
}

export interface LabelAndTone {
  label: string;
  tone: Tone;
}

const SEVERITIES: Record<string, LabelAndTone> = {
  critical: { label: "Crítico", tone: "negative" },
  warning: { label: "Atenção", tone: "warning" },
  info: { label: "Informativo", tone: "neutral" },
};

export function notificationSeverity(severity: string | null | undefined): LabelAndTone | null {
  return severity && Object.hasOwn(SEVERITIES, severity) ? SEVERITIES[severity] : null;
}

export function notificationReadState(read: boolean): LabelAndTone {
  return read ? { label: "Lida", tone: "neutral" } : { label: "Nova", tone: "accent" };
}

export function notificationActions(read: boolean): ("markRead" | "dismiss")[] {
  return read ? ["dismiss"] : ["markRead", "dismiss"];
}

export const NO_DESTINATION_REASON = "Este tipo de notificação não tem destino de navegação.";

export type NotificationDestination = { kind: "route"; path: string; linkText: string } | { kind: "none"; reason: string };

export interface NotificationDestinationFields {
  destinationType?: string | null;
  destinationPath?: string | null;
  destinationReason?: string | null;
}

function linkTextFor(path: string): string {
  const pathname = path.split(/[?#]/, 1)[0];
  if (pathname === "/propostas") return "Ir para a aprovação →";
  if (pathname === "/atendimento") return "Ir para o atendimento →";
  return "Abrir →";
}

// A path of this page: one leading "/" and nothing that a URL parser would read as another
// host ("//", "/\", or either once tabs and line breaks are dropped, as parsers do).
const PROBE_ORIGIN = "http://quorvane.invalid";

export function isPagePath(path: string): boolean {
  if (!path.startsWith("/") || path.startsWith("//") || path.startsWith("/\\")) return false;
  try {
    return new URL(path, PROBE_ORIGIN).origin === PROBE_ORIGIN;
  } catch {
    return false;
  }
}

export function notificationDestination(fields: NotificationDestinationFields): NotificationDestination {
  const path = fields.destinationPath;
  if (fields.destinationType === "route" && typeof path === "string" && isPagePath(path)) {
    return { kind: "route", path, linkText: linkTextFor(path) };
  }
  const reason = fields.destinationReason;
  return { kind: "none", reason: typeof reason === "string" && reason !== "" ? reason : NO_DESTINATION_REASON };
}
