// Each card's flow by proposal id, kept outside the card: a row that moves in its table, or closes
// and opens again, is drawn anew, and it must still show its result; a request that ends after the
// card was redrawn still lands here. An entry goes when its card is dismissed.
import { useMemo, useSyncExternalStore } from "react";
import { cardFlow, initialCardFlow, type CardEvent, type CardFlow } from "./card-flow";
import { initialReviewState, type Proposal } from "./proposal";

type Listener = () => void;

const flows = new Map<string, CardFlow>();
const listeners = new Set<Listener>();

function publish() {
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export const readCardFlow = (proposalId: string): CardFlow | undefined => flows.get(proposalId);

// `initial` is the flow of a card that has none yet.
export function dispatchCardFlow(proposalId: string, initial: CardFlow, event: CardEvent): void {
  const current = flows.get(proposalId) ?? initial;
  const next = cardFlow(current, event);
  if (next === current) return;
  flows.set(proposalId, next);
  publish();
}

export function forgetCardFlow(proposalId: string): void {
  if (flows.delete(proposalId)) publish();
}

export function initialFlowOf(proposal: Pick<Proposal, "status">): CardFlow {
  return initialCardFlow(initialReviewState(proposal));
}

export function useCardFlow(proposal: Pick<Proposal, "id" | "status">): [CardFlow, (event: CardEvent) => void] {
  const { id, status } = proposal;
  const initial = useMemo(() => initialFlowOf({ status }), [status]);
  const read = () => flows.get(id) ?? initial;
  const flow = useSyncExternalStore(subscribe, read, read);
  return [flow, (event) => dispatchCardFlow(id, initial, event)];
}
