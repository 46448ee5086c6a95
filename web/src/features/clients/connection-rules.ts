// The authorisation links' labels and the checks before one is created.
import type { Tone } from "@/domain/accounts/vocabulary";
import type { AuthorizationLink } from "./clients-answers";

export const LINK_STATUS: Record<string, { label: string; tone: Tone }> = {
  active: { label: "Ativo", tone: "accent" },
  used: { label: "Usado", tone: "positive" },
  revoked: { label: "Revogado", tone: "neutral" },
  expired: { label: "Expirado", tone: "warning" },
};

export function linkStatus(status: string | undefined): { label: string; tone: Tone } {
  if (status === undefined || status === "") return { label: "—", tone: "neutral" };
  return Object.hasOwn(LINK_STATUS, status) ? LINK_STATUS[status] : { label: status, tone: "neutral" };
}

export const LINK_VALIDITY = [
  { hours: 24, label: "24 horas" },
  { hours: 72, label: "3 dias" },
  { hours: 168, label: "7 dias" },
] as const;

export const DEFAULT_LINK_HOURS = 72;
export const CLIENT_NAME_MAX = 120;

// The error text of a client name, or none when it may be sent.
export function clientNameError(name: string): string | undefined {
  const length = name.trim().length;
  if (length < 3) return "Informe o nome do cliente (mínimo 3 caracteres).";
  if (length > CLIENT_NAME_MAX) return "Nome do cliente muito longo (máximo 120 caracteres).";
  return undefined;
}

export const canCopyLink = (link: AuthorizationLink) => link.status === "active" && link.can_copy === true;
export const canRevokeLink = (link: AuthorizationLink) => link.status === "active";
export const canArchiveLink = (link: AuthorizationLink) => link.status === "used" || link.status === "revoked" || link.status === "expired";
