// A proposal as the pending and approved queues deliver it, read at the door, and the few facts
// read from it everywhere: its title, whether it expired, the review state a card starts in.
import { flag, id, object, oneOf, text, v, type Read } from "@/api/answer";
import { MISSING } from "@/ui/format/numbers";

export const RISK_LEVELS = ["fiscal", "high", "normal"] as const;
export type RiskLevel = (typeof RISK_LEVELS)[number];

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

// Field names to values, kept as they came (the change, the values before it, an execution's
// evidence): each value is formatted by what reads it. Anything but a record reads as absent.
export const fieldValues = () => v.custom<Record<string, unknown>>(isRecord);
const optionalFieldValues = () => v.fallback(v.optional(fieldValues()), undefined);

// A card acts on a proposal by its id alone; every other field may be absent and is drawn so.
export const ProposalShape = object({
  id: id(),
  accountId: text(),
  accountName: text(),
  operationType: text(),
  targetId: text(),
  targetTitle: text(),
  targetThumbnailUrl: text(),
  requestedChange: optionalFieldValues(),
  previousValues: optionalFieldValues(),
  rationale: text(),
  riskLevel: oneOf(RISK_LEVELS),
  expiresAt: text(),
  batchId: text(),
  // Approved queue only.
  approvedAt: text(),
  isExpired: flag(),
  status: text(),
});

export type Proposal = Read<typeof ProposalShape>;

export type ReviewState =
  | { state: "pending" }
  // The counts the approval answered, absent when it did not say them.
  | { state: "awaiting_others"; approvalCount?: number; requiredApprovals?: number }
  | { state: "approved" }
  | { state: "executed"; result: Record<string, unknown> }
  | { state: "rejected" };

export type CardStep = "idle" | "confirm-approve" | "confirm-execute" | "reject" | "confirm-delete";

// A text that says something: present and not blank.
export const hasText = (value: string | undefined): value is string => value !== undefined && value.trim() !== "";

// The trimmed title, else the listing id, else the dash.
export function proposalTitle(proposal: Pick<Proposal, "targetId" | "targetTitle">): string {
  const title = proposal.targetTitle?.trim();
  if (title) return title;
  return hasText(proposal.targetId) ? proposal.targetId : MISSING;
}

export const hasTitle = (proposal: Pick<Proposal, "targetTitle">) => hasText(proposal.targetTitle);

// The approved queue says itself whether a proposal expired; otherwise the expiry decides, and an
// expiry equal to now has passed. An unreadable expiry is not taken as passed.
export function isProposalExpired(proposal: Pick<Proposal, "expiresAt" | "isExpired">, now: number): boolean {
  if (typeof proposal.isExpired === "boolean") return proposal.isExpired;
  const at = Date.parse(proposal.expiresAt ?? "");
  return Number.isFinite(at) && at <= now;
}

// Proposals from the approved queue already passed approval: their card starts at the execute step.
export function initialReviewState(proposal: Pick<Proposal, "status">): ReviewState {
  return proposal.status === "approved" || proposal.status === "execution_interrupted" ? { state: "approved" } : { state: "pending" };
}
