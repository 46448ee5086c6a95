// The queue's two lists and the personal triage. The triage shows its own failure in the card.
import { queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { signalKeys } from "./keys";
import { SignalListShape, type TriageAction } from "./signal-rules";

export const SIGNALS_LIMIT = 200;
export const CASES_LIMIT = 250;

export const signalsQuery = (accountId: string | undefined) =>
  queryOptions({
    queryKey: signalKeys.list(accountId),
    queryFn: () => panelApi.signals({ accountId, limit: SIGNALS_LIMIT }).then(reads(SignalListShape)),
  });

export function useSetSignalState() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ signalId, action, snoozeHours }: { signalId: string; action: TriageAction; snoozeHours?: number }) =>
      panelApi.setSignalState(signalId, action, snoozeHours),
    meta: { errorHandledLocally: true },
    onSuccess: () => client.invalidateQueries({ queryKey: signalKeys.all() }),
  });
}
