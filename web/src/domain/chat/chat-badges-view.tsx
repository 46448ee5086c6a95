// The workspace's credit balance and the daily quota, as the chat header and the agent panel show them.
import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { balanceBadge, quotaBadges, type BadgeText, type QueryPhase } from "./chat-badges";
import { chatStatusQuery, dailyQuotaQuery } from "./chat-queries";

const phaseOf = <T,>(query: UseQueryResult<T>): QueryPhase<T> =>
  query.isPending ? { phase: "loading" } : query.isError ? { phase: "error" } : { phase: "ready", data: query.data as T };

const Badge = ({ badge, name }: { badge: BadgeText; name: string }) => (
  <span data-badge={name}>
    <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>
  </span>
);

export function CreditBalanceBadge() {
  const status = useQuery(chatStatusQuery());
  return <Badge name="balance" badge={balanceBadge(phaseOf(status))} />;
}

export function QuotaBadges() {
  const quota = useQuery(dailyQuotaQuery());
  const [day, month] = quotaBadges(phaseOf(quota));
  return (
    <>
      <Badge name="daily-quota" badge={day} />
      <Badge name="monthly-budget" badge={month} />
    </>
  );
}

export function ChatBadges() {
  return (
    <div className="flex flex-wrap items-center gap-3" data-chat-badges="">
      <CreditBalanceBadge />
      <QuotaBadges />
    </div>
  );
}
