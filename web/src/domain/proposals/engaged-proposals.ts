// The proposals on which the user started an action, kept by the screen that owns a queue so a
// card keeps its result after the queue stops returning it, until the user dismisses it.
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback, useMemo, useState } from "react";
import type { Proposal } from "./proposal";
import { refreshQueues } from "./proposal-queries";

// The fetched queue followed by the engaged proposals the fetch no longer returns.
export function mergeEngaged<P extends { id: string }>(fetched: readonly P[], engaged: ReadonlyMap<string, P>): P[] {
  const ids = new Set(fetched.map((p) => p.id));
  return [...fetched, ...[...engaged.values()].filter((p) => !ids.has(p.id))];
}

export interface EngagedProposals<P extends { id: string } = Proposal> {
  engaged: ReadonlyMap<string, P>;
  engagedIds: ReadonlySet<string>;
  onEngage: (proposal: P) => void;
  onSettled: () => void;
  onDismiss: (proposalId: string) => void;
  merge: (fetched: readonly P[]) => P[];
}

// `queues` are what a settled or dismissed card refreshes (both queues unless told).
export function useEngagedProposals<P extends { id: string } = Proposal>(queues?: readonly QueryKey[]): EngagedProposals<P> {
  const client = useQueryClient();
  const [engaged, setEngaged] = useState<ReadonlyMap<string, P>>(() => new Map());
  const onEngage = useCallback((proposal: P) => {
    setEngaged((current) => new Map(current).set(proposal.id, proposal));
  }, []);
  const onSettled = useCallback(() => void refreshQueues(client, queues), [client, queues]);
  const onDismiss = useCallback(
    (proposalId: string) => {
      setEngaged((current) => {
        if (!current.has(proposalId)) return current;
        const next = new Map(current);
        next.delete(proposalId);
        return next;
      });
      void refreshQueues(client, queues);
    },
    [client, queues],
  );
  const engagedIds = useMemo(() => new Set(engaged.keys()), [engaged]);
  const merge = useCallback((fetched: readonly P[]) => mergeEngaged(fetched, engaged), [engaged]);
  return { engaged, engagedIds, onEngage, onSettled, onDismiss, merge };
}
