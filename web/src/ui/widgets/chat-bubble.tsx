// One message of the assistant chat or the agent panel.
import { motion } from "motion/react";
import { formatNumber } from "@/ui/format/numbers";
import { Markdown } from "@/ui/markdown/markdown";
import { prefersReducedMotion } from "@/ui/motion";
import { Button } from "./button";
import { cx } from "./class-names";

export type ChatErrorKind = "credits_insufficient" | "budget_exceeded" | "chat_unavailable" | "conflict" | "unknown";

const CHAT_ERROR_KINDS: Record<string, ChatErrorKind> = {
  ai_credits_insufficient: "credits_insufficient",
  ai_budget_exceeded: "budget_exceeded",
  ai_chat_unavailable: "chat_unavailable",
  ai_chat_request_conflict: "conflict",
};

export function chatErrorKind(code: string | null | undefined): ChatErrorKind {
  return (code && Object.hasOwn(CHAT_ERROR_KINDS, code) ? CHAT_ERROR_KINDS[code] : undefined) ?? "unknown";
}

export function messageCaption(pending: boolean, modelLabel?: string | null, creditsUsed?: number | null): string {
  if (pending) return "Enviando…";
  const credits = typeof creditsUsed === "number" && creditsUsed > 0 ? ` · ${formatNumber(creditsUsed)} crédito(s)` : "";
  return `${modelLabel ?? ""}${credits}`;
}

export interface ChatMessageBubbleProps {
  role: "user" | "assistant";
  text: string;
  streaming?: boolean;
  pending?: boolean;
  modelLabel?: string | null;
  creditsUsed?: number | null;
  error?: { message: string; canRetry?: boolean } | null;
  onRetry?: () => void;
  // Off for a message that follows one of the same role.
  showRole?: boolean;
}

function ThinkingIndicator() {
  const still = prefersReducedMotion();
  return (
    <p role="status" className="flex items-center gap-2 text-body text-muted">
      Quorvane está pensando
      <span aria-hidden="true" className="inline-flex gap-1">
        {[0, 1, 2].map((i) => (
          <motion.span
            key={i}
            className="size-1.5 rounded-full bg-muted"
            initial={still ? false : { opacity: 0.3 }}
            animate={still ? { opacity: 1 } : { opacity: [0.3, 1, 0.3] }}
            transition={still ? { duration: 0 } : { duration: 1.2, repeat: Infinity, delay: i * 0.18 }}
          />
        ))}
      </span>
    </p>
  );
}

function Caret() {
  const still = prefersReducedMotion();
  return (
    <motion.span
      aria-hidden="true"
      data-caret=""
      className="ml-0.5 inline-block h-[1em] w-0.5 translate-y-0.5 bg-accent"
      animate={still ? { opacity: 1 } : { opacity: [1, 0, 1] }}
      transition={still ? { duration: 0 } : { duration: 1, repeat: Infinity }}
    />
  );
}

export function ChatMessageBubble({
  role,
  text,
  streaming = false,
  pending = false,
  modelLabel,
  creditsUsed,
  error,
  onRetry,
  showRole = true,
}: ChatMessageBubbleProps) {
  const isUser = role === "user";
  const caption = messageCaption(pending, modelLabel, creditsUsed);
  return (
    <div data-role={role} className={cx("flex flex-col gap-1", isUser ? "items-end" : "items-start")}>
      {showRole && <p className="text-caption text-muted">{isUser ? "Você" : "Quorvane"}</p>}
      {isUser ? (
        <div className="max-w-[75%] rounded-lg bg-accent/10 px-3 py-2 text-body whitespace-pre-wrap text-ink">{text}</div>
      ) : text === "" ? (
        <ThinkingIndicator />
      ) : (
        <div className="w-full">
          <Markdown text={text} />
          {streaming && <Caret />}
        </div>
      )}
      {caption !== "" && <p className="text-caption text-muted">{caption}</p>}
      {error && (
        <div role="alert" className="rounded-sm border border-negative p-3 text-body text-negative">
          <p>{error.message}</p>
          {error.canRetry && onRetry && (
            <Button size="sm" variant="ghost" className="mt-2" onClick={onRetry}>
              Tentar novamente
            </Button>
          )}
        </div>
      )}
    </div>
  );
}
