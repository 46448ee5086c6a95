import type { PanelState } from "../server.mjs";

export type ProposalQueueSeed = "empty" | "fifty-pending" | "twenty-three-approved" | "sixty-approved" | "interrupted-returns" | "expired-approved" | "approval-between-pages";

export const PROPOSAL_QUEUE_SEEDS: ProposalQueueSeed[];
/** Changes the proposal queues of the state as the named seed says; seeds combine. */
export function seedProposalQueue(state: PanelState, name: ProposalQueueSeed): void;
