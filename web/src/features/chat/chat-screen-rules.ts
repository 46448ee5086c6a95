// The chat screen's pure rules: the proposal context's summary line, the reason a send waits, and
// the send button's words.
import { flag, num, object, readAnswer, record, text, v } from "@/api/answer";

export interface ProposalContext {
  operationType: string;
  accountName: string;
  riskLevel: string;
  targetTitle: string | null;
  rationale: string;
  monthlyImpactCents: number | null;
}

const ProposalContextShape = v.pipe(
  object({
    found: flag(),
    context: record({
      operationType: text(),
      accountName: text(),
      riskLevel: text(),
      targetTitle: text(),
      rationale: text(),
      impactEstimate: record({ monthlyCents: num() }),
    }),
  }),
  v.transform(({ found, context }): ProposalContext | null => {
    if (found === false || context === undefined) return null;
    return {
      operationType: context.operationType ?? "",
      accountName: context.accountName ?? "",
      riskLevel: context.riskLevel ?? "",
      targetTitle: context.targetTitle?.trim() ? context.targetTitle : null,
      rationale: context.rationale ?? "",
      monthlyImpactCents: context.impactEstimate?.monthlyCents ?? null,
    };
  }),
);

// Null when the proposal is gone: `found` false or no readable context. An answer that is not a
// record is the request's failure.
export const readProposalContext = (answer: unknown): ProposalContext | null => readAnswer(ProposalContextShape, answer);

export function proposalContextLine(
  context: ProposalContext,
  words: { kindLabel: string; riskLabel: string; money: (reais: number) => string },
): string {
  const parts = [words.kindLabel, `· ${context.accountName}`];
  if (context.monthlyImpactCents !== null) parts.push(`· impacto estimado ${words.money(context.monthlyImpactCents / 100)}/mês`);
  parts.push(`· ${words.riskLabel}`);
  return parts.join(" ");
}

export const BLOCK_REASONS = {
  statusLoading: "Carregando o status do Chat — aguarde para enviar.",
  statusFailed: "Não foi possível confirmar se o Chat está disponível agora.",
} as const;

export interface BlockInput {
  sending: boolean;
  statusPending: boolean;
  statusFailed: boolean;
  // The status says the chat is off: shown only where the composer still holds text.
  chatOff?: boolean;
  // The slots' own reasons, in order (folder context, then attachments); null where a slot blocks
  // but its warning already says why.
  slotReasons: readonly (string | null | undefined)[];
}

export function blockReason({ sending, statusPending, statusFailed, chatOff = false, slotReasons }: BlockInput): string | null {
  if (sending) return null;
  if (statusPending) return BLOCK_REASONS.statusLoading;
  if (statusFailed) return BLOCK_REASONS.statusFailed;
  if (chatOff) return CHAT_DISABLED_NOTICE;
  return slotReasons.find((reason): reason is string => typeof reason === "string" && reason !== "") ?? null;
}

export const sendButtonTitle = (reason: string | null, sending: boolean) => reason ?? (sending ? "Enviando…" : "Enviar (Enter)");
export const sendButtonLabel = (sending: boolean) => (sending ? "Enviando mensagem…" : "Enviar mensagem");

export const EMPTY_FIRST_MESSAGE = "Escreva uma mensagem antes de enviar.";
export const CHAT_DISABLED_NOTICE = "O Chat Quorvane não está ativado neste workspace.";
