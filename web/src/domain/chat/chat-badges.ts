// The texts and tones of the credit balance and the daily quota badges.
import { flag, num, object, raw, readAnswer, v } from "@/api/answer";
import type { Tone } from "@/domain/labels/tone";
import { formatCount, formatMoney } from "@/ui/format/numbers";

export interface BadgeText {
  text: string;
  tone: Tone;
}

// A switch reads as on only when it says so; an unreadable balance is not drawn as a number.
const ChatStatusShape = v.pipe(
  object({ enabled: flag(), agentEnabled: flag(), balance: num(), models: raw() }),
  v.transform((status) => ({
    enabled: status.enabled === true,
    agentEnabled: status.agentEnabled === true,
    balance: status.balance ?? null,
    models: status.models,
  })),
);

export type ChatStatus = v.InferOutput<typeof ChatStatusShape>;

// The status answer, or the request's failure when it is not a record.
export const readChatStatus = (answer: unknown): ChatStatus => readAnswer(ChatStatusShape, answer);

export type QueryPhase<T> = { phase: "loading" } | { phase: "error" } | { phase: "ready"; data: T };

export function balanceBadge(status: QueryPhase<ChatStatus>): BadgeText {
  if (status.phase === "loading") return { text: "Carregando saldo de créditos…", tone: "neutral" };
  if (status.phase === "error") return { text: "Saldo indisponível", tone: "negative" };
  if (!status.data.enabled) return { text: "Chat não ativado neste workspace", tone: "warning" };
  if (status.data.balance === null) return { text: "Saldo indisponível", tone: "negative" };
  return { text: `${formatCount(status.data.balance)} créditos disponíveis`, tone: "neutral" };
}

const DailyQuotaShape = v.pipe(
  object({ enabled: flag(), used: num(), limit: num(), monthUsedBrlCents: num(), monthLimitBrlCents: num() }),
  v.transform((quota) => ({ ...quota, enabled: quota.enabled === true })),
);

// Each count may be absent: a pair with an unreadable count shows its badge as unavailable.
export type DailyQuota = v.InferOutput<typeof DailyQuotaShape>;

export const readDailyQuota = (answer: unknown): DailyQuota => readAnswer(DailyQuotaShape, answer);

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
  const { used, limit, monthUsedBrlCents: monthUsed, monthLimitBrlCents: monthLimit } = q;
  return [
    used === undefined || limit === undefined
      ? { text: "Cota indisponível", tone: "negative" }
      : { text: `${formatCount(used)} de ${formatCount(limit)} interações hoje`, tone: quotaTone(used, limit) },
    monthUsed === undefined || monthLimit === undefined
      ? { text: "Orçamento indisponível", tone: "negative" }
      : { text: `${formatMoney(monthUsed / 100)} de ${formatMoney(monthLimit / 100)} este mês`, tone: quotaTone(monthUsed, monthLimit) },
  ];
}
