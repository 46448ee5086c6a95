// A proposal card's step, review state and shown failure. A step starts only while no mutation
// runs; the card goes back to idle only on success, so a failed action can be tried again.
import { initialReviewState, type CardStep, type Proposal, type ReviewState } from "./proposal";

export interface CardFlow {
  step: CardStep;
  review: ReviewState;
  error: string | null;
}

export const initialCardFlow = (review: ReviewState): CardFlow => ({ step: "idle", review, error: null });

// A card starts from what its queue says of the proposal.
export const initialFlowOf = (proposal: Pick<Proposal, "status">): CardFlow => initialCardFlow(initialReviewState(proposal));

export type CardEvent =
  | { type: "start"; step: CardStep; busy: boolean }
  | { type: "succeeded"; review: ReviewState }
  | { type: "failed"; error: string };

export function cardFlow(flow: CardFlow, event: CardEvent): CardFlow {
  switch (event.type) {
    case "start":
      // The failure stays shown until the next step starts.
      return event.busy ? flow : { ...flow, step: event.step, error: null };
    case "succeeded":
      return { step: "idle", review: event.review, error: null };
    case "failed":
      return { ...flow, error: event.error };
  }
}

