// What every proposal card holds: its flow, its requests and the rejection form, which checks
// category and reason before the rejection is sent.
import { useReducer, useState } from "react";
import { useCardActions, type CardCallbacks } from "./card-actions";
import { cardFlow, initialCardFlow } from "./card-flow";
import { initialReviewState, type CardStep, type Proposal, type ReviewState } from "./proposal";
import { validateRejection } from "./proposal-language";

// `initial`: the review state a queue knows its proposals are in, whatever their own status says.
export function useProposalCard(proposal: Proposal, callbacks: CardCallbacks, initial?: ReviewState) {
  // The review state lives as long as the card: the table keys each row, so a row that moves keeps it.
  const [flow, dispatch] = useReducer(cardFlow, initial ?? initialReviewState(proposal), initialCardFlow);
  const actions = useCardActions(proposal, callbacks, dispatch);
  const [category, setCategory] = useState<string | null>(null);
  const [reason, setReason] = useState("");
  const [formError, setFormError] = useState<string | null>(null);
  const busy = actions.busy;

  const start = (step: CardStep) => {
    if (step === "reject" && !busy) setFormError(null);
    dispatch({ type: "start", step, busy });
  };

  const reject = () => {
    if (busy) return;
    const check = validateRejection(category, reason);
    if (!check.ok) {
      setFormError(check.error);
      return;
    }
    setFormError(null);
    actions.reject(check.reason, check.category);
  };

  return { flow, actions, busy, start, reject, rejection: { category, setCategory, reason, setReason, formError } };
}
