// Users, invites, portfolios and the audit: reading the answers, what each row offers and the words.
import type { Tone } from "@/ui/widgets/tone";

type Raw = Record<string, unknown>;
const obj = (value: unknown): Raw => (typeof value === "object" && value !== null ? (value as Raw) : {});
const str = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);
const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const list = (value: unknown, field?: string): unknown[] =>
  Array.isArray(value) ? value : field && Array.isArray(obj(value)[field]) ? (obj(value)[field] as unknown[]) : [];

export const INVITABLE_ROLES = ["admin", "consultant", "viewer"] as const;

export interface PlatformUser {
  id: string;
  username: string;
  displayName: string;
  email: string | null;
  role: string;
  isActive: boolean;
  twoFactorEnabled: boolean;
  accountCount: number;
  lastLoginAt: string | null;
}

export const readUsers = (answer: unknown): PlatformUser[] =>
  list(answer, "users").map((x) => {
    const u = obj(x);
    return {
      id: str(u.id) ?? "",
      username: str(u.username) ?? "",
      displayName: str(u.displayName) ?? str(u.username) ?? "",
      email: str(u.email),
      role: str(u.role) ?? "",
      isActive: u.isActive !== false,
      twoFactorEnabled: u.twoFactorEnabled === true,
      accountCount: num(u.accountCount),
      lastLoginAt: str(u.lastLoginAt),
    };
  });

export interface RowActions {
  rename: boolean;
  toggleActive: boolean;
  remove: boolean;
  resetTwoFactor: boolean;
}

// Nobody deactivates or removes the owner or themselves; only the owner resets someone's 2FA.
export function rowActions(user: Pick<PlatformUser, "id" | "role" | "twoFactorEnabled">, me: { id: string; role: string } | undefined): RowActions {
  const other = user.role !== "owner" && user.id !== me?.id;
  return { rename: true, toggleActive: other, remove: other, resetTwoFactor: me?.role === "owner" && user.twoFactorEnabled };
}

// The typed text may carry blanks around it; the case must be the username's own.
export const removalMatches = (typed: string, username: string) => typed.trim() === username && username !== "";

export const renameValid = (name: string) => name.trim().length > 0 && name.trim().length <= 120;
export const inviteValid = (email: string, name: string) => email.trim().length > 3 && name.trim().length >= 3;

export const countWord = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
export const accountsText = (n: number) => countWord(n, "conta", "contas");

export const INVITE_STATUS: Record<string, { label: string; tone: Tone }> = {
  pending: { label: "Pendente", tone: "accent" },
  accepted: { label: "Aceito", tone: "positive" },
  revoked: { label: "Revogado", tone: "neutral" },
  expired: { label: "Expirado", tone: "warning" },
};
export const inviteStatus = (status: string) => INVITE_STATUS[status] ?? { label: status, tone: "neutral" as Tone };

export interface PlatformInvite {
  id: string;
  email: string;
  displayName: string;
  role: string;
  createdByName: string;
  status: string;
  expiresAt: string | null;
  acceptedAt: string | null;
}

export const readInvites = (answer: unknown): PlatformInvite[] =>
  list(answer, "invites").map((x) => {
    const i = obj(x);
    return {
      id: str(i.id) ?? "",
      email: str(i.email) ?? "",
      displayName: str(i.display_name) ?? "",
      role: str(i.role) ?? "",
      createdByName: str(i.created_by_name) ?? "—",
      status: str(i.status) ?? "",
      expiresAt: str(i.expires_at),
      acceptedAt: str(i.accepted_at),
    };
  });

export const AUDIT_EVENTS: Record<string, { label: string; tone: Tone }> = {
  login_succeeded: { label: "Login bem-sucedido", tone: "positive" },
  login_failed: { label: "Tentativa de login falhou", tone: "negative" },
  password_reset_requested: { label: "Solicitou redefinição de senha", tone: "warning" },
  password_reset_completed: { label: "Redefiniu a senha", tone: "warning" },
  "team.bulk_assign": { label: "Atribuiu contas em lote a um funcionário", tone: "neutral" },
  "team.portfolio_transfer": { label: "Transferiu carteira de contas entre funcionários", tone: "neutral" },
  "team.user_removed": { label: "Removeu um usuário da consultoria", tone: "neutral" },
  "security.totp_reset_by_owner": { label: "Resetou a verificação em duas etapas de um funcionário", tone: "warning" },
  "workspace_api_key.issued": { label: "Emitiu chave de API do workspace (lê o workspace inteiro)", tone: "warning" },
  "workspace_api_key.revoked": { label: "Revogou uma chave de API do workspace", tone: "neutral" },
  "mcp_token.issued": { label: "Emitiu uma chave pessoal de MCP", tone: "warning" },
  "mcp_token.revoked": { label: "Revogou uma chave pessoal de MCP", tone: "neutral" },
  session_expired_idle: { label: "Sessão encerrada por inatividade", tone: "neutral" },
};
export const auditEvent = (event: string) => AUDIT_EVENTS[event] ?? { label: event, tone: "neutral" as Tone };

export interface AuditEvent {
  id: string;
  event: string;
  userDisplayName: string;
  createdAt: string | null;
}

export const readAudit = (answer: unknown): AuditEvent[] =>
  list(answer, "events").map((x) => {
    const e = obj(x);
    return { id: str(e.id) ?? "", event: str(e.event) ?? "", userDisplayName: str(e.userDisplayName) ?? "Usuário desconhecido", createdAt: str(e.createdAt) };
  });

export interface VersionSummary {
  versions: { version: string; consultants: number }[];
  unknown: number;
}

export function readVersions(answer: unknown): VersionSummary {
  const raw = obj(answer);
  return { versions: list(raw.versions).map((x) => ({ version: str(obj(x).version) ?? "—", consultants: num(obj(x).consultants) })), unknown: num(raw.unknown) };
}

export const versionLine = (v: { version: string; consultants: number }) => `${countWord(v.consultants, "consultor", "consultores")} na versão ${v.version}`;

// The team matrix, as rows per person.
export interface TeamAccount {
  id: string;
  name: string;
}
export interface TeamMember {
  id: string;
  displayName: string;
  username: string;
  role: string;
  accounts: (TeamAccount & { permission: string })[];
  unassigned: TeamAccount[];
}
export interface TeamView {
  members: TeamMember[];
  orphans: TeamAccount[];
}

const accountName = (name: string | null) => (name && name.trim() !== "" ? name : "Conta sem nome definido");
const byName = (a: TeamAccount, b: TeamAccount) => a.name.localeCompare(b.name, "pt-BR");

export function readTeam(answer: unknown): TeamView {
  const raw = obj(answer);
  const accounts = list(raw.accounts).map((x) => ({ id: str(obj(x).id) ?? "", name: accountName(str(obj(x).name)) }));
  const assignments = list(raw.assignments).map((x) => ({ userId: str(obj(x).userId), accountId: str(obj(x).accountId), permission: str(obj(x).permission) ?? "view" }));
  const members = list(raw.users).map((x) => {
    const u = obj(x);
    const id = str(u.id) ?? "";
    const mine = assignments.filter((a) => a.userId === id);
    const owned = accounts
      .filter((acc) => mine.some((a) => a.accountId === acc.id))
      .map((acc) => ({ ...acc, permission: mine.find((a) => a.accountId === acc.id)!.permission }))
      .sort(byName);
    return {
      id,
      displayName: str(u.displayName) ?? str(u.username) ?? "",
      username: str(u.username) ?? "",
      role: str(u.role) ?? "",
      accounts: owned,
      unassigned: accounts.filter((acc) => !mine.some((a) => a.accountId === acc.id)).sort(byName),
    };
  });
  const orphans = accounts.filter((acc) => !assignments.some((a) => a.accountId === acc.id)).sort(byName);
  return { members, orphans };
}

export const PERMISSIONS: Record<string, { word: string; option: string; hint: string }> = {
  manage: { word: "Gerencia", option: "Gerencia a conta", hint: "Pode propor e executar mudanças no Mercado Livre daquela conta." },
  view: { word: "Somente vê", option: "Somente vê a conta", hint: "Enxerga os números, não altera nada." },
};
export const permissionWord = (permission: string) => PERMISSIONS[permission]?.word ?? permission;

export const transferQuestion = (n: number, from: string, to: string) =>
  `Mover ${accountsText(n)} de ${from} para ${to}? ${from} fica sem nenhuma conta, e isto não tem desfazer: para voltar atrás seria preciso transferir de novo, uma a uma.`;

export const transferDoneText = (n: number, to: string) =>
  n === 0
    ? "Nenhuma conta foi movida: não havia nenhuma nessa carteira quando o servidor executou."
    : `${accountsText(n)} agora estão com ${to}.`;

export const assignSummary = (name: string, permission: string, n: number) =>
  `Dar a ${name} acesso para ${permission === "view" ? "ver" : "gerenciar"} ${accountsText(n)}.`;

export const orphansTitle = (n: number) => `${accountsText(n)} sem responsável na equipe`;
