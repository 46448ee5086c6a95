// A proposal as the pending and approved queues deliver it, and the few facts read from it
// everywhere: its title, whether it expired, the review state a card starts in.

export type RiskLevel = "fiscal" | "high" | "normal";

export interface Proposal {
  id: string;
  accountId: string;
  accountName: string;
  operationType: string;
  targetId: string;
  targetTitle?: string | null;
  targetThumbnailUrl?: string | null;
  requestedChange: Record<string, unknown>;
  previousValues?: Record<string, unknown> | null;
  rationale: string;
  riskLevel: RiskLevel | string;
  expiresAt: string;
  batchId: string | null;
  // Approved queue only.
  approvedAt?: string;
  isExpired?: boolean;
  status?: "approved" | "execution_interrupted" | string;
}

export type ReviewState =
  | { state: "pending" }
  | { state: "awaiting_others"; approvalCount: number; requiredApprovals: number }
  | { state: "approved" }
  | { state: "executed"; result: Record<string, unknown> }
  | { state: "rejected" };

export type CardStep = "idle" | "confirm-approve" | "confirm-execute" | "reject" | "confirm-delete";

// The trimmed title, else the listing id.
export function proposalTitle(proposal: Pick<Proposal, "targetId" | "targetTitle">): string {
  const title = proposal.targetTitle?.trim();
  return title ? title : proposal.targetId;
}

export const hasTitle = (proposal: Pick<Proposal, "targetTitle">) => (proposal.targetTitle?.trim() ?? "") !== "";

// The approved queue says itself whether a proposal expired; otherwise the expiry decides, and an
// expiry equal to now has passed. An unreadable expiry is not taken as passed.
export function isProposalExpired(proposal: Pick<Proposal, "expiresAt" | "isExpired">, now: number): boolean {
  if (typeof proposal.isExpired === "boolean") return proposal.isExpired;
  const at = Date.parse(proposal.expiresAt);
  return Number.isFinite(at) && at <= now;
}

// Proposals from the approved queue already passed approval: their card starts at the execute step.
export function initialReviewState(proposal: Pick<Proposal, "status">): ReviewState {
  return proposal.status === "approved" || proposal.status === "execution_interrupted" ? { state: "approved" } : { state: "pending" };
}
