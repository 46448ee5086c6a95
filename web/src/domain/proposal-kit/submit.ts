// Sending a proposal: the idempotency key held across retries, the failure toast under the
// form's subject, and the created proposal for the result panel.
import { useMutation } from "@tanstack/react-query";
import { object, readAnswer, v, type Read } from "@/api/answer";
import { useIdempotencyKeys } from "./idempotency";

export interface ProposalRequest {
  operationType: string;
  targetId?: string;
  change: Record<string, unknown>;
  rationale: string;
}

export interface SentProposal extends ProposalRequest {
  idempotencyKey: string;
}

// The proposal is created whatever its answer carries: an id or next step that cannot be read is
// absent ("" and null), but an answer that is not a record is the send's failure.
export const CreatedProposalAnswer = object({
  id: v.fallback(v.pipe(v.union([v.string(), v.pipe(v.number(), v.finite())]), v.transform(String)), ""),
  nextStep: v.fallback(v.nullable(v.pipe(v.string(), v.check((s) => s.trim() !== ""))), null),
});

export type CreatedProposal = Read<typeof CreatedProposalAnswer>;

export const readCreatedProposal = (answer: unknown): CreatedProposal => readAnswer(CreatedProposalAnswer, answer);

export interface ProposalSubmitOptions {
  send: (proposal: SentProposal) => Promise<unknown>;
  // The failure toast reads "<subject>: <message>"; without one, the message alone.
  errorSubject?: string;
  onCreated?: (created: CreatedProposal, sent: SentProposal) => void;
}

export interface ProposalSubmit {
  submit: (request: ProposalRequest, keyPrefix: string, keyTarget: string) => void;
  created: CreatedProposal | null;
  pending: boolean;
  // "Criar outra proposta": the form starts again with a new key.
  reset: () => void;
}

export function useProposalSubmit({ send, errorSubject, onCreated }: ProposalSubmitOptions): ProposalSubmit {
  const keys = useIdempotencyKeys();
  const mutation = useMutation({
    mutationFn: async (proposal: SentProposal) => readCreatedProposal(await send(proposal)),
    meta: errorSubject ? { errorSubject } : undefined,
    onSuccess: (created, sent) => {
      keys.forget();
      onCreated?.(created, sent);
    },
  });
  return {
    submit: (request, keyPrefix, keyTarget) => mutation.mutate({ ...request, idempotencyKey: keys.keyFor(keyPrefix, keyTarget, request) }),
    created: mutation.data ?? null,
    pending: mutation.isPending,
    reset: () => {
      keys.forget();
      mutation.reset();
    },
  };
}
