// The card of the importer gate: drawn only while the importer companion is missing or coming.
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import {
  downloadButtonLabel,
  downloadSizeText,
  isBusy,
  stateDownloadBytes,
  stateLabel,
  type CompanionState,
} from "@/domain/companions/companion-state";
import type { CompanionStore } from "@/domain/companions/companion-store";
import { CompanionProgress } from "@/domain/companions/progress";

function missingText(state: CompanionState): string {
  const size = downloadSizeText(stateDownloadBytes(state));
  const sized = size ? ` (${size})` : "";
  return `Falta baixar o ${stateLabel(state).toLowerCase()}${sized} para este computador. É uma vez só — nas próximas vezes o Quorvane abre direto.`;
}

export function ImporterGateCard({ state, store }: { state: CompanionState; store: CompanionStore }) {
  const busy = isBusy(state);
  return (
    <div className="grid flex-1 place-items-center overflow-auto p-6" data-importer-gate={state.kind}>
      <Card kind="grade" className="flex w-full max-w-md flex-col gap-4">
        <h1 className="text-title text-ink">Preparando o Quorvane</h1>
        <p className="text-body text-ink">{state.kind === "error" ? state.message : missingText(state)}</p>
        {busy && <CompanionProgress state={state} />}
        <div className="flex flex-col items-start gap-2">
          <Button onClick={() => void store.download()} disabled={busy}>
            {downloadButtonLabel(state)}
          </Button>
          {state.kind === "error" && <p className="text-caption text-muted">Você pode tentar de novo quando quiser.</p>}
        </div>
      </Card>
    </div>
  );
}
