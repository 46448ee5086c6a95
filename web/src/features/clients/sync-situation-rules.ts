// The synchronisation situation atop the clients screen: the tiles, the server's limiter and
// uptime, and how old the list of recent runs is.
import { accountDisplayName, accountSyncState, needsReconnection, type Account, type Tone } from "@/domain/accounts/vocabulary";
import { timeOf } from "./account-rules";
import type { RateLimit, SyncRun } from "./clients-answers";

export interface AttentionItem {
  account: Account;
  reason: string;
}

export function accountsNeedingAttention(accounts: readonly Account[], now: Date): AttentionItem[] {
  const items: AttentionItem[] = [];
  for (const account of accounts) {
    if (needsReconnection(account, now)) items.push({ account, reason: "Precisa reconectar" });
    else if (accountSyncState(account).state === "never") items.push({ account, reason: "Primeira sincronização pendente" });
  }
  return items;
}

export const ATTENTION_SHOWN = 3;

export function namesText(names: readonly string[]): string {
  if (names.length <= 3) return names.join(", ");
  return `${names.slice(0, 3).join(", ")} e mais ${names.length - 3}`;
}

export function happeningNowText(accounts: readonly Account[]): string {
  const running = accounts.filter((a) => accountSyncState(a).state === "running").map(accountDisplayName);
  if (running.length > 0) return `Analisando agora: ${namesText(running)}`;
  const queued = accounts.filter((a) => accountSyncState(a).state === "queued").map(accountDisplayName);
  if (queued.length > 0) return `Vai começar em breve: ${namesText(queued)}`;
  return "Nada em andamento agora.";
}

export function uptimeText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  if (s < 60) return `${s}s`;
  const minutes = Math.floor(s / 60);
  if (minutes < 60) return `${minutes}min`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return minutes % 60 === 0 ? `${hours}h` : `${hours}h ${minutes % 60}min`;
  const days = Math.floor(hours / 24);
  return hours % 24 === 0 ? `${days}d` : `${days}d ${hours % 24}h`;
}

export const FAMILY_LABELS: Record<string, string> = {
  global: "Global",
  listings: "Anúncios",
  orders: "Pedidos",
  ads: "Product Ads",
  promotions: "Promoções",
  fulfillment: "Full",
  default: "Outros",
};

export const familyLabel = (family: string) => (Object.hasOwn(FAMILY_LABELS, family) ? FAMILY_LABELS[family] : family);

const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
// A count the server did not give readably is not shown as zero.
const countText = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? String(value) : "—");

export interface Limiter {
  families: { family: string; label: string; text: string }[];
  totalQueued: number;
  cooldownSeconds: number;
}

export function readLimiter(limit: RateLimit | undefined): Limiter {
  const queued = limit?.queued ?? {};
  const families = Object.keys(queued).map((family) => {
    const blocked = num(limit?.blockedForMs?.[family]);
    const base = `${countText(queued[family])}/fila · ${num(limit?.limitsPerSecond?.[family])}/s`;
    return { family, label: familyLabel(family), text: blocked > 0 ? `${base} · ${Math.ceil(blocked / 1000)}s` : base };
  });
  const totalQueued = Object.values(queued).reduce<number>((sum, n) => sum + num(n), 0);
  const longest = Math.max(0, ...Object.values(limit?.blockedForMs ?? {}).map(num));
  return { families, totalQueued, cooldownSeconds: Math.ceil(longest / 1000) };
}

export function limiterLine(limit: RateLimit | undefined, limiter: Limiter, lastAt: string | undefined): string {
  const cooldown = limiter.cooldownSeconds > 0 ? ` · cooldown de ${limiter.cooldownSeconds}s (retoma sozinho)` : " · sem cooldown ativo";
  const last = lastAt !== undefined ? ` (última: ${lastAt})` : "";
  return `${limiter.totalQueued} chamada(s) na fila local${cooldown} · ${countText(limit?.rateLimitedResponses)} resposta(s) 429 até agora${last}`;
}

export const RUN_STATUS: Record<string, { label: string; tone: Tone }> = {
  running: { label: "Executando", tone: "accent" },
  pending: { label: "Na fila", tone: "accent" },
  done: { label: "Concluída", tone: "positive" },
  error: { label: "Erro", tone: "negative" },
  cancelled: { label: "Cancelada", tone: "warning" },
  dead: { label: "Esgotada", tone: "negative" },
};

export function runStatus(status: string | null | undefined): { label: string; tone: Tone } {
  if (typeof status !== "string" || status === "") return { label: "—", tone: "neutral" };
  return Object.hasOwn(RUN_STATUS, status) ? RUN_STATUS[status] : { label: status, tone: "neutral" };
}

// The server sends at most this many; a full list may have been cut.
export const RECENT_RUNS_CUT = 40;

export function runCountText(n: number): string {
  if (n >= RECENT_RUNS_CUT) return `Mostrando as ${n} execuções mais recentes — a lista para aqui, há outras além destas.`;
  if (n === 1) return "Mostrando a única execução registrada.";
  return `Mostrando todas as ${n} execuções registradas.`;
}

export const runWhen = (run: SyncRun) => [run.finishedAt, run.heartbeatAt, run.startedAt].find((v) => timeOf(v) !== undefined) ?? undefined;

export function relativeTimeText(ms: number): string {
  const minutes = Math.floor(ms / 60_000);
  if (minutes < 1) return "menos de 1 minuto atrás";
  if (minutes < 60) return `há ${minutes} min`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return hours === 1 ? "há 1 hora" : `há ${hours} horas`;
  const days = Math.floor(hours / 24);
  return days === 1 ? "há 1 dia" : `há ${days} dias`;
}

const DAY_MS = 86_400_000;

export function runsAgeText(runs: readonly SyncRun[], now: number): { text: string; stale: boolean } {
  const times = runs.map((run) => timeOf(runWhen(run))).filter((t): t is number => t !== undefined);
  if (times.length === 0) return { text: "Nenhuma delas trouxe data, então a idade desta lista não é conhecida.", stale: true };
  const age = now - Math.max(...times);
  if (age >= DAY_MS) {
    return {
      text: `A mais recente é de ${relativeTimeText(age)} — nada sincronizou nas últimas 24 horas, então esta lista não descreve o que está acontecendo agora.`,
      stale: true,
    };
  }
  return { text: `A mais recente é de ${relativeTimeText(age)}.`, stale: false };
}

export const INTEGRATIONS = [
  ["meliOauthConfigured", "OAuth Mercado Livre"],
  ["mcpEnabled", "MCP (assistentes)"],
  ["gptActionsEnabled", "GPT Actions (somente leitura)"],
  ["brainCoreEnabled", "Brain Core"],
  ["signalsEnabled", "Sinais"],
  ["whatsappEnabled", "WhatsApp"],
  ["desktopReleasesEnabled", "Atualizações do Desktop"],
] as const;

export const NOTIFICATION_SEVERITY: Record<string, { label: string; tone: Tone }> = {
  info: { label: "Informação", tone: "neutral" },
  warning: { label: "Atenção", tone: "warning" },
  critical: { label: "Crítico", tone: "negative" },
};

export function severityOf(severity: string | undefined): { label: string; tone: Tone } {
  if (severity === undefined || severity === "") return { label: "—", tone: "neutral" };
  return Object.hasOwn(NOTIFICATION_SEVERITY, severity) ? NOTIFICATION_SEVERITY[severity] : { label: severity, tone: "neutral" };
}
