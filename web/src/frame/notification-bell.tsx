// The top strip's bell: how many unread notifications ask for attention, or that it is not known.
import { useQuery } from "@tanstack/react-query";
import { Bell } from "lucide-react";
import { motion } from "motion/react";
import { Link } from "react-router";
import { NOTIFICATION_BELL_LIMIT, unreadNotificationsQuery } from "@/domain/notifications/notification-queries";
import { capCount, cappedCountLabel, cappedCountText, type CappedCount } from "@/ui/format/counts";
import { pulse } from "@/ui/motion";
import { UNMEASURED_HATCH_STYLE } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";

export type BellState =
  | { kind: "loading"; label: string }
  | { kind: "unmeasured"; label: string }
  | { kind: "zero"; label: string }
  | { kind: "count"; label: string; capped: CappedCount };

// The bell's state from the query: the notifications answered, or none when the request failed or
// the answer holds no list.
export function bellState(loading: boolean, notifications: unknown): BellState {
  if (loading) return { kind: "loading", label: "Carregando notificações…" };
  if (!Array.isArray(notifications)) return { kind: "unmeasured", label: "Não foi possível verificar as notificações agora" };
  const capped = capCount(notifications.length, NOTIFICATION_BELL_LIMIT);
  if (!capped) return { kind: "zero", label: "Nenhuma notificação pede sua atenção" };
  return {
    kind: "count",
    capped,
    label: `${cappedCountLabel(capped, "notificação", "notificações")} ${capped.count === 1 ? "pede" : "pedem"} sua atenção`,
  };
}

function notificationsOf(answer: unknown): unknown {
  return answer && typeof answer === "object" ? (answer as { notifications?: unknown }).notifications : undefined;
}

export function NotificationBell() {
  const query = useQuery(unreadNotificationsQuery());
  const state = bellState(query.isPending, query.isError ? undefined : notificationsOf(query.data));
  const pulsing = state.kind === "loading" ? pulse() : null;
  return (
    <Link
      to="/notificacoes"
      aria-label={state.label}
      title={state.label}
      data-bell={state.kind}
      className="relative grid size-8 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
    >
      <motion.span className="grid place-items-center" {...(pulsing ?? {})}>
        <Bell aria-hidden="true" className="size-4" />
      </motion.span>
      {state.kind === "loading" && <span aria-hidden="true" className="absolute top-1.5 right-1.5 size-1.5 rounded-full bg-muted" />}
      {state.kind === "unmeasured" && (
        <span
          aria-hidden="true"
          data-hatched=""
          className="absolute top-1 right-1 size-2 rounded-full border border-line-strong"
          style={UNMEASURED_HATCH_STYLE}
        />
      )}
      {state.kind === "count" && (
        <span
          aria-hidden="true"
          className={cx(
            "absolute -top-1 -right-1 min-w-4 rounded-full bg-accent px-1 text-center font-mono text-[10px] leading-4 font-bold text-on-accent",
          )}
        >
          {cappedCountText(state.capped)}
        </span>
      )}
    </Link>
  );
}
