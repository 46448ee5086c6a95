// The Brain companion's notice inside the Brain panel: nothing while it is here or being looked
// for, otherwise what is missing and a button to download it.
import { useEffect } from "react";
import { Button } from "@/ui/widgets/button";
import {
  downloadButtonLabel,
  downloadSizeText,
  isBusy,
  stateDownloadBytes,
  stateLabel,
  type CompanionState,
} from "@/domain/companions/companion-state";
import { useCompanionRefreshOnce, useCompanionState, type CompanionStore } from "@/domain/companions/companion-store";
import { CompanionProgress } from "@/domain/companions/progress";

const PURPOSE = "O Brain local funciona com um componente próprio.";

function noticeText(state: CompanionState): string {
  if (state.kind === "error") return state.message;
  const size = downloadSizeText(stateDownloadBytes(state));
  return `${PURPOSE} Falta baixar o ${stateLabel(state).toLowerCase()}${size ? ` (${size})` : ""} para este computador.`;
}

const isQuiet = (state: CompanionState) => state.kind === "unknown" || state.kind === "checking" || state.kind === "ready";

export function BrainCompanionNotice({ store, onReadyChange }: { store: CompanionStore; onReadyChange: (ready: boolean) => void }) {
  useCompanionRefreshOnce(store);
  const state = useCompanionState(store);
  const ready = state.kind === "ready";
  useEffect(() => onReadyChange(ready), [ready, onReadyChange]);
  if (isQuiet(state)) return null;
  const busy = isBusy(state);
  return (
    <div data-brain-companion-notice={state.kind} className="flex flex-col gap-3 rounded-sm border border-warning/40 bg-surface-2 p-4">
      <p className={state.kind === "error" ? "text-body text-negative" : "text-body text-ink"}>{noticeText(state)}</p>
      {busy && <CompanionProgress state={state} />}
      <div>
        <Button size="sm" onClick={() => void store.download()} disabled={busy}>
          {downloadButtonLabel(state)}
        </Button>
      </div>
    </div>
  );
}
