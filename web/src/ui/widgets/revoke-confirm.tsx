// Revoking asks first, in the row's own place; a failure stays beside the buttons.
import { useMutation } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { Button } from "./button";
import { WriteError } from "./write-error";

export function RevokeConfirm({ question, revoke, onDone }: { question: ReactNode; revoke: () => Promise<unknown>; onDone: () => void }) {
  const mutation = useMutation({ mutationFn: revoke, onSuccess: onDone, meta: { errorHandledLocally: true } });
  return (
    <div className="mt-3 rounded border border-line p-3" data-revoke-confirm="">
      <p className="text-body text-ink">{question}</p>
      <div className="mt-2 flex gap-2">
        <Button variant="secondary" size="sm" disabled={mutation.isPending} onClick={onDone}>
          Cancelar
        </Button>
        <Button variant="destructive" size="sm" disabled={mutation.isPending} onClick={() => mutation.mutate()}>
          {mutation.isPending ? "Revogando…" : "Confirmar revogação"}
        </Button>
      </div>
      {mutation.isError && <WriteError error={mutation.error} />}
    </div>
  );
}
