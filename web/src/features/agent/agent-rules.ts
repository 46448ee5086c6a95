// The agents' keys and snippets: reading the lists, a key's state, its last use, and the
// installation texts, which name the environment variable and never the key.
import { flag, id, listOf, object, readAnswer, rowsOf, text, v, type Rows } from "@/api/answer";
import { PANEL_ORIGIN } from "@/core/panel-origin";
import type { Tone } from "@/ui/widgets/tone";

export const TOKEN_VARIABLE = "QUORVANE_MCP_TOKEN";

export const mcpServerAddress = (origin: string = PANEL_ORIGIN) => `${origin}/mcp`;
export const mcpTokenAddress = (origin: string = PANEL_ORIGIN) => `${origin}/mcp/token`;
export const openApiAddress = (origin: string = PANEL_ORIGIN) => `${origin}/openapi.json`;

const filled = (value: string | undefined) => (value !== undefined && value !== "" ? value : null);
const strings = () => listOf(v.string());

export interface PersonalKey {
  id: string;
  tokenHint: string;
  scopes: string[];
  expiresAt: string | null;
  revokedAt: string | null;
  lastUsedAt: string | null;
}

export interface WorkspaceKey {
  id: string;
  name: string;
  keyHint: string;
  scopes: string[];
  isActive: boolean;
  expiresAt: string | null;
  lastUsedAt: string | null;
}

// A key is revoked by its id: a row without one is left out.
const PersonalKeyShape = v.pipe(
  object({ id: id(), tokenHint: text(), scopes: strings(), expiresAt: text(), revokedAt: text(), lastUsedAt: text() }),
  v.transform(
    (k): PersonalKey => ({
      id: k.id,
      tokenHint: k.tokenHint ?? "",
      scopes: k.scopes,
      expiresAt: filled(k.expiresAt),
      revokedAt: filled(k.revokedAt),
      lastUsedAt: filled(k.lastUsedAt),
    }),
  ),
);

const WorkspaceKeyShape = v.pipe(
  object({ id: id(), name: text(), key_hint: text(), scopes: strings(), is_active: flag(), expires_at: text(), last_used_at: text() }),
  v.transform(
    (k): WorkspaceKey => ({
      id: k.id,
      name: k.name ?? "",
      keyHint: k.key_hint ?? "",
      scopes: k.scopes,
      isActive: k.is_active === true,
      expiresAt: filled(k.expires_at),
      lastUsedAt: filled(k.last_used_at),
    }),
  ),
);

// The key lists, or the request's failure when the answer is not a list.
export const readPersonalKeys = (answer: unknown): Rows<PersonalKey> => readAnswer(rowsOf(PersonalKeyShape), answer);
export const readWorkspaceKeys = (answer: unknown): Rows<WorkspaceKey> => readAnswer(rowsOf(WorkspaceKeyShape), answer);

export type KeyState = "active" | "expired" | "revoked";

const expired = (expiresAt: string | null, now: number) => {
  if (expiresAt === null) return false;
  const at = Date.parse(expiresAt);
  // An unreadable expiry cannot prove the key is still good.
  return Number.isNaN(at) || at <= now;
};

export function personalKeyState(key: Pick<PersonalKey, "revokedAt" | "expiresAt">, now: number = Date.now()): KeyState {
  if (key.revokedAt) return "revoked";
  return expired(key.expiresAt, now) ? "expired" : "active";
}

export function workspaceKeyState(key: Pick<WorkspaceKey, "isActive" | "expiresAt">, now: number = Date.now()): KeyState {
  if (!key.isActive) return "revoked";
  return expired(key.expiresAt, now) ? "expired" : "active";
}

export const KEY_STATES: Record<KeyState, { label: string; tone: Tone }> = {
  active: { label: "Ativa", tone: "positive" },
  expired: { label: "Expirada", tone: "warning" },
  revoked: { label: "Revogada", tone: "negative" },
};

const SCOPES: Record<string, string> = { "analytics:read": "Leitura de dados", "operations:propose": "Propor operações" };
export const scopeLabel = (scope: string) => SCOPES[scope] ?? scope;

export const LIFETIMES = [
  { days: 30, label: "30 dias" },
  { days: 90, label: "90 dias (padrão)" },
  { days: 180, label: "180 dias" },
  { days: 365, label: "365 dias (máximo)" },
] as const;
export const DEFAULT_LIFETIME = 90;

const DAY_MS = 86_400_000;

export function relativeUseText(lastUsedAt: string | null, now: number = Date.now()): string {
  if (lastUsedAt === null) return "nunca";
  const at = Date.parse(lastUsedAt);
  if (Number.isNaN(at)) return "data inválida";
  const days = Math.floor((now - at) / DAY_MS);
  if (days <= 0) return "hoje";
  if (days === 1) return "ontem";
  return `há ${days} dias`;
}

// Sorting by last use: never used goes last, unreadable with it.
export const lastUseSortValue = (lastUsedAt: string | null) => {
  const at = lastUsedAt === null ? Number.NaN : Date.parse(lastUsedAt);
  return Number.isNaN(at) ? null : at;
};

export const keyMask = (hint: string) => `•••••• ${hint}`;

// What is issued: `scopes` only when proposing is both allowed for the role and chosen.
export const canPropose = (role: string | undefined) => role !== undefined && role !== "viewer";
export const canIssueWorkspaceKey = (role: string | undefined) => role === "owner" || role === "admin";

export function personalIssueBody(expiresDays: number, propose: boolean, role: string | undefined): { expiresDays: number; scopes?: string[] } {
  return propose && canPropose(role) ? { expiresDays, scopes: ["operations:propose"] } : { expiresDays };
}

export interface IssuedKey {
  value: string;
  warning: string | null;
  expiresAt: string | null;
  scopes: string[];
}

// The key is shown once: an answer without its value is the issue's failure, never an empty key.
const IssuedPersonalShape = object({ token: id(), warning: text(), expiresAt: text(), scopes: strings() });
const IssuedWorkspaceShape = object({ apiKey: id(), warning: text(), expiresAt: text() });

export function readIssuedPersonal(answer: unknown): IssuedKey {
  const k = readAnswer(IssuedPersonalShape, answer);
  return { value: k.token, warning: filled(k.warning), expiresAt: filled(k.expiresAt), scopes: k.scopes };
}

export function readIssuedWorkspace(answer: unknown): IssuedKey {
  const k = readAnswer(IssuedWorkspaceShape, answer);
  return { value: k.apiKey, warning: filled(k.warning), expiresAt: filled(k.expiresAt), scopes: [] };
}

export const workspaceNameValid = (name: string) => name.trim().length >= 3 && name.trim().length <= 120;

// The snippets. The Claude Code header is in single quotes so neither PowerShell nor a POSIX shell
// expands the variable: the agent reads it from the environment at each call, and the key never
// lands in the agent's configuration file.
export const claudeCodeSnippet = (server: string) =>
  `claude mcp add --transport http --scope user quorvane ${server} --header 'Authorization: Bearer \${${TOKEN_VARIABLE}}'`;

export const codexSnippet = (server: string) => [`[mcp_servers.quorvane]`, `url = ${JSON.stringify(server)}`, `bearer_token_env_var = "${TOKEN_VARIABLE}"`].join("\n");

export const genericSnippet = (server: string) =>
  JSON.stringify({ mcpServers: { quorvane: { type: "http", url: server, headers: { Authorization: `Bearer \${${TOKEN_VARIABLE}}` } } } }, null, 2);

export const SETX_COMMAND = `setx ${TOKEN_VARIABLE} "$(Get-Clipboard)"`;
// setx read the key from the clipboard; leaving it there hands it to the next paste.
export const CLEAR_CLIPBOARD_COMMAND = "Set-Clipboard -Value $null";
export const HISTORY_CLEANUP_COMMAND = "Remove-Item (Get-PSReadLineOption).HistorySavePath -ErrorAction SilentlyContinue";

export type SnippetKind = "claude-code" | "codex" | "generic";

export const SNIPPETS: Record<SnippetKind, { button: string; copyLabel: string; text: (server: string) => string; note?: string }> = {
  "claude-code": { button: "Claude Code", copyLabel: "Copiar comando do Claude Code", text: claudeCodeSnippet },
  codex: { button: "Codex", copyLabel: "Copiar configuração do Codex", text: codexSnippet, note: "Cole em ~/.codex/config.toml." },
  generic: {
    button: "Genérico (JSON)",
    copyLabel: "Copiar configuração genérica",
    text: genericSnippet,
    note: "A sintaxe da variável (${QUORVANE_MCP_TOKEN}) pode variar de um cliente para outro: confira na documentação do seu agente.",
  },
};

export const COPY_DONE = "Copiado para a área de transferência.";
export const COPY_FAILED = "Não foi possível copiar automaticamente — selecione o texto acima e copie manualmente.";
