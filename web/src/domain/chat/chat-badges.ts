// The texts and tones of the credit balance and the daily quota badges.
import type { Tone } from "@/domain/labels/tone";
import { formatCount, formatMoney } from "@/ui/format/numbers";

export interface BadgeText {
  text: string;
  tone: Tone;
}

export interface ChatStatus {
  enabled: boolean;
  agentEnabled: boolean;
  balance: number;
  models: unknown;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

export function readChatStatus(answer: unknown): ChatStatus {
  const record = isRecord(answer) ? answer : {};
  return {
    enabled: record.enabled === true,
    agentEnabled: record.agentEnabled === true,
    balance: typeof record.balance === "number" ? record.balance : 0,
    models: record.models,
  };
}

export type QueryPhase<T> = { phase: "loading" } | { phase: "error" } | { phase: "ready"; data: T };

export function balanceBadge(status: QueryPhase<ChatStatus>): BadgeText {
  if (status.phase === "loading") return { text: "Carregando saldo de créditos…", tone: "neutral" };
  if (status.phase === "error") return { text: "Saldo indisponível", tone: "negative" };
  if (!status.data.enabled) return { text: "Chat não ativado neste workspace", tone: "warning" };
  return { text: `${formatCount(status.data.balance)} créditos disponíveis`, tone: "neutral" };
}

export interface DailyQuota {
  enabled: boolean;
  used: number;
  limit: number;
  monthUsedBrlCents: number;
  monthLimitBrlCents: number;
}

const numberOr0 = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function readDailyQuota(answer: unknown): DailyQuota {
  const record = isRecord(answer) ? answer : {};
  return {
    enabled: record.enabled === true,
    used: numberOr0(record.used),
    limit: numberOr0(record.limit),
    monthUsedBrlCents: numberOr0(record.monthUsedBrlCents),
    monthLimitBrlCents: numberOr0(record.monthLimitBrlCents),
  };
}

export function quotaTone(used: number, limit: number): Tone {
  if (limit <= 0 || used >= limit) return "negative";
  if (used / limit >= 0.8) return "warning";
  return "neutral";
}

// The day's interactions, then the month's budget.
export function quotaBadges(quota: QueryPhase<DailyQuota>): [BadgeText, BadgeText] {
  if (quota.phase === "loading") return [{ text: "Carregando cota…", tone: "neutral" }, { text: "Carregando orçamento…", tone: "neutral" }];
  if (quota.phase === "error") return [{ text: "Cota indisponível", tone: "negative" }, { text: "Orçamento indisponível", tone: "negative" }];
  const q = quota.data;
  if (!q.enabled) return [{ text: "Cota de interação desativada", tone: "neutral" }, { text: "Orçamento mensal desativado", tone: "neutral" }];
  return [
    { text: `${formatCount(q.used)} de ${formatCount(q.limit)} interações hoje`, tone: quotaTone(q.used, q.limit) },
    {
      text: `${formatMoney(q.monthUsedBrlCents / 100)} de ${formatMoney(q.monthLimitBrlCents / 100)} este mês`,
      tone: quotaTone(q.monthUsedBrlCents, q.monthLimitBrlCents),
    },
  ];
}
