// The top strip's sign that an update waits, installs or failed; a click opens its modal.
import { lazy, Suspense, useState } from "react";
import { installPercent, updater, useUpdaterState, type UpdaterState, type UpdaterStore } from "@/core/updater-store";

export function updatePillText(state: UpdaterState): string | null {
  switch (state.status) {
    case "available":
      return `Atualização ${state.info.version} disponível`;
    case "installing": {
      const percent = installPercent(state);
      return percent === null ? "Instalando atualização…" : `Instalando atualização… ${percent}%`;
    }
    case "error":
      return "Atualização não instalada";
    default:
      return null;
  }
}

// The modal and its dialog library load when the pill is first pressed.
const UpdateModal = lazy(() => import("./update-modal").then((m) => ({ default: m.UpdateModal })));

export function UpdatePill({ store = updater }: { store?: UpdaterStore }) {
  const state = useUpdaterState(store);
  const [open, setOpen] = useState(false);
  const [opened, setOpened] = useState(false);
  const text = updatePillText(state);
  return (
    <>
      {text !== null && (
        <button
          type="button"
          data-update-pill={state.status}
          onClick={() => {
            setOpened(true);
            setOpen(true);
          }}
          className="inline-flex h-8 items-center gap-2 rounded-full border border-line px-3 text-caption text-ink hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
        >
          <span aria-hidden="true" className="size-2 rounded-full bg-accent" />
          {text}
        </button>
      )}
      {opened ? (
        <Suspense fallback={null}>
          <UpdateModal open={open} onClose={() => setOpen(false)} store={store} />
        </Suspense>
      ) : null}
    </>
  );
}
