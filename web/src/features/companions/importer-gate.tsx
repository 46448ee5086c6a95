// Keeps the application behind a card until the importer companion is on this computer. The card
// loads only when it is needed, so a window whose companion is in place draws without it.
import { lazy, Suspense, type ReactNode } from "react";
import { isBlocking } from "@/domain/companions/companion-state";
import { importerCompanionStore, useCompanionRefreshOnce, useCompanionState } from "@/domain/companions/companion-store";

const ImporterGateCard = lazy(() => import("./importer-gate-card").then((m) => ({ default: m.ImporterGateCard })));

export function ImporterGate({ children }: { children: ReactNode }) {
  const store = importerCompanionStore();
  useCompanionRefreshOnce(store);
  const state = useCompanionState(store);
  if (!isBlocking(state)) return children;
  return (
    <Suspense fallback={<div className="flex-1" data-importer-gate={state.kind} />}>
      <ImporterGateCard state={state} store={store} />
    </Suspense>
  );
}
