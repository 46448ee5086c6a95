// The counts shown beside navigation items, and their sums on folded groups.
import { PENDING_PROPOSALS_LIMIT } from "@/domain/proposals/proposal-queries";
import { capCount, cappedCountLabel, cappedCountText, sumCappedCounts, type CappedCount } from "@/ui/format/counts";
import type { NavGroup } from "./navigation";

export interface Badge {
  capped: CappedCount;
  text: string;
  label: string;
}

// The approvals badge from the pending queue as read: its rows and the ones left out unread, which
// wait all the same; nothing when the queue is empty or did not come.
export function pendingProposalsBadge(queue: { rows: readonly unknown[]; leftOut: number } | undefined): Badge | null {
  if (!queue) return null;
  const capped = capCount(queue.rows.length + queue.leftOut, PENDING_PROPOSALS_LIMIT);
  if (!capped) return null;
  return { capped, text: cappedCountText(capped), label: cappedCountLabel(capped, "aprovação pendente", "aprovações pendentes") };
}

export type BadgesByItem = Readonly<Record<string, Badge | null | undefined>>;

// What a folded group shows: the sum of its items' badges.
export function groupBadge(group: NavGroup, badges: BadgesByItem): Badge | null {
  const sum = sumCappedCounts(group.items.map((i) => badges[i.key]?.capped));
  if (!sum) return null;
  return { capped: sum, text: cappedCountText(sum), label: `${group.label}: ${cappedCountLabel(sum, "item aguardando", "itens aguardando")}` };
}
