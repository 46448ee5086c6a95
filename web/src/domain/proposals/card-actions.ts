// The four requests of a proposal card. What their answers do (the card's new state, the toasts,
// the callbacks) is set on the requests themselves; a card counts as busy from the requests
// running for its proposal.
import { useIsMutating, useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useRef } from "react";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import type { CardEvent } from "./card-flow";
import type { Proposal, ReviewState } from "./proposal";
import { ApprovalAnswer, ExecutionAnswer } from "./proposal-answers";
import { approvalState, executionEvidence, proposalErrorText } from "./proposal-language";
import { LOCAL, refreshQueues } from "./proposal-queries";

export const cardMutationKey = (proposalId: string) => ["proposals", "review", proposalId] as const;

export interface CardCallbacks {
  onEngage?: (proposal: Proposal) => void;
  onSettled?: () => void;
  onDismiss?: (proposalId: string) => void;
  // The queues a settled action refreshes: both unless the card says which.
  queues?: readonly QueryKey[];
}

export function useCardActions(proposal: Proposal, callbacks: CardCallbacks, dispatch: (event: CardEvent) => void) {
  const client = useQueryClient();
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const id = proposal.id;
  const busy = useIsMutating({ mutationKey: cardMutationKey(id) }) > 0;

  const succeeded = (review: ReviewState) => dispatch({ type: "succeeded", review });
  const failed = (title: string) => (error: unknown) => {
    const text = proposalErrorText(error);
    dispatch({ type: "failed", error: text });
    toast.error(title, text);
  };
  // Two clicks before the busy count arrives (it comes a render later) must not send two requests.
  const inFlight = useRef(false);
  const onSettled = () => {
    inFlight.current = false;
    void refreshQueues(client, latest.current.queues);
    latest.current.onSettled?.();
  };
  const key = (action: string) => [...cardMutationKey(id), action];

  const approve = useMutation({
    mutationKey: key("approve"),
    mutationFn: () => panelApi.approveProposal(id).then(reads(ApprovalAnswer)),
    meta: LOCAL,
    onSuccess: (answer) => {
      const next = approvalState(answer);
      toast.success(next.state === "awaiting_others" ? "Aprovação registrada — aguardando outra pessoa aprovar." : "Proposta aprovada.");
      succeeded(next);
    },
    onError: failed("Não foi possível aprovar a proposta."),
    onSettled,
  });
  const execute = useMutation({
    mutationKey: key("execute"),
    mutationFn: () => panelApi.executeProposal(id).then(reads(ExecutionAnswer)),
    meta: LOCAL,
    onSuccess: (answer) => {
      toast.success("Proposta executada no Mercado Livre.");
      succeeded({ state: "executed", result: executionEvidence(answer) });
    },
    onError: failed("Não foi possível executar a proposta."),
    onSettled,
  });
  const reject = useMutation({
    mutationKey: key("reject"),
    mutationFn: ({ reason, category }: { reason: string; category: string }) => panelApi.rejectProposal(id, reason, category),
    meta: LOCAL,
    onSuccess: () => {
      toast.success("Proposta rejeitada.");
      succeeded({ state: "rejected" });
    },
    onError: failed("Não foi possível rejeitar a proposta."),
    onSettled,
  });
  const remove = useMutation({
    mutationKey: key("delete"),
    mutationFn: () => panelApi.deleteProposal(id),
    meta: LOCAL,
    onSuccess: () => {
      toast.success("Proposta excluída.");
      latest.current.onDismiss?.(id);
    },
    onError: failed("Não foi possível excluir a proposta."),
    onSettled,
  });

  function start(run: () => void) {
    if (busy || inFlight.current) return;
    inFlight.current = true;
    latest.current.onEngage?.(proposal);
    run();
  }

  return {
    busy: busy || approve.isPending || execute.isPending || reject.isPending || remove.isPending,
    approve: () => start(() => approve.mutate()),
    execute: () => start(() => execute.mutate()),
    reject: (reason: string, category: string) => start(() => reject.mutate({ reason, category })),
    remove: () => start(() => remove.mutate()),
    dismiss: () => {
      latest.current.onDismiss?.(id);
    },
  };
}
