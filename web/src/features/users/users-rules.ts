// Users, invites, portfolios and the audit: what each row offers, whose accounts are whose, and the words.
import { readAnswer } from "@/api/answer";
import type { Tone } from "@/ui/widgets/tone";
import { TeamMatrixShape, type PlatformUser } from "./users-answers";

export const INVITABLE_ROLES = ["admin", "consultant", "viewer"] as const;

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
export const removalMatches = (typed: string, username: string | undefined) => username !== undefined && username !== "" && typed.trim() === username;

export const renameValid = (name: string) => name.trim().length > 0 && name.trim().length <= 120;
export const inviteValid = (email: string, name: string) => email.trim().length > 3 && name.trim().length >= 3;

// A count the server did not give readably reads as a dash, never as zero.
export const countWord = (n: number | undefined, one: string, many: string) => `${n ?? "—"} ${n === 1 ? one : many}`;
export const accountsText = (n: number | undefined) => countWord(n, "conta", "contas");

export const INVITE_STATUS: Record<string, { label: string; tone: Tone }> = {
  pending: { label: "Pendente", tone: "accent" },
  accepted: { label: "Aceito", tone: "positive" },
  revoked: { label: "Revogado", tone: "neutral" },
  expired: { label: "Expirado", tone: "warning" },
};
const labelIn = (table: Record<string, { label: string; tone: Tone }>, key: string | undefined) =>
  key === undefined || key === "" ? { label: "—", tone: "neutral" as Tone } : Object.hasOwn(table, key) ? table[key] : { label: key, tone: "neutral" as Tone };

export const inviteStatus = (status: string | undefined) => labelIn(INVITE_STATUS, status);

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
export const auditEvent = (event: string | undefined) => labelIn(AUDIT_EVENTS, event);

export const versionLine = (v: { version?: string; consultants?: number }) =>
  `${countWord(v.consultants, "consultor", "consultores")} na versão ${v.version ?? "—"}`;

// The team matrix, as rows per person.
export interface TeamAccount {
  id: string;
  name: string;
}
export interface TeamMember {
  id: string;
  displayName: string;
  username: string;
  role: string | undefined;
  accounts: (TeamAccount & { permission: string | undefined })[];
  unassigned: TeamAccount[];
}
export interface TeamView {
  members: TeamMember[];
  orphans: TeamAccount[];
  // People, accounts and assignments the server sent without what identifies them.
  leftOut: number;
}

const accountName = (name: string | undefined) => (name && name.trim() !== "" ? name : "Conta sem nome definido");
const byName = (a: TeamAccount, b: TeamAccount) => a.name.localeCompare(b.name, "pt-BR");

export function readTeam(answer: unknown): TeamView {
  const matrix = readAnswer(TeamMatrixShape, answer);
  const accounts = matrix.accounts.rows.map((a) => ({ id: a.id, name: accountName(a.name) }));
  const assignments = matrix.assignments.rows;
  const members = matrix.users.rows.map((u) => {
    const mine = assignments.filter((a) => a.userId === u.id);
    const permissionOf = (accountId: string) => mine.find((a) => a.accountId === accountId);
    const owned = accounts
      .flatMap((acc) => {
        const assignment = permissionOf(acc.id);
        return assignment ? [{ ...acc, permission: assignment.permission }] : [];
      })
      .sort(byName);
    return {
      id: u.id,
      displayName: u.displayName ?? u.username ?? "—",
      username: u.username ?? "—",
      role: u.role,
      accounts: owned,
      unassigned: accounts.filter((acc) => permissionOf(acc.id) === undefined).sort(byName),
    };
  });
  const orphans = accounts.filter((acc) => !assignments.some((a) => a.accountId === acc.id)).sort(byName);
  return { members, orphans, leftOut: matrix.users.leftOut + matrix.accounts.leftOut + matrix.assignments.leftOut };
}

export const PERMISSIONS: Record<string, { word: string; option: string; hint: string }> = {
  manage: { word: "Gerencia", option: "Gerencia a conta", hint: "Pode propor e executar mudanças no Mercado Livre daquela conta." },
  view: { word: "Somente vê", option: "Somente vê a conta", hint: "Enxerga os números, não altera nada." },
};
export const permissionWord = (permission: string | undefined) =>
  permission === undefined ? "—" : Object.hasOwn(PERMISSIONS, permission) ? PERMISSIONS[permission].word : permission;

export const transferQuestion = (n: number, from: string, to: string) =>
  `Mover ${accountsText(n)} de ${from} para ${to}? ${from} fica sem nenhuma conta, e isto não tem desfazer: para voltar atrás seria preciso transferir de novo, uma a uma.`;

// Without the server's count nothing is said about how many moved.
export const transferDoneText = (n: number | undefined, to: string) =>
  n === undefined
    ? undefined
    : n === 0
      ? "Nenhuma conta foi movida: não havia nenhuma nessa carteira quando o servidor executou."
      : `${accountsText(n)} agora estão com ${to}.`;

export const assignSummary = (name: string, permission: string, n: number) =>
  `Dar a ${name} acesso para ${permission === "view" ? "ver" : "gerenciar"} ${accountsText(n)}.`;

export const orphansTitle = (n: number) => `${accountsText(n)} sem responsável na equipe`;
