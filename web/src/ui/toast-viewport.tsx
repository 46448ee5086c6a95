// Where toasts are drawn: the bottom right corner, above everything else.
import { AnimatePresence, domAnimation, LazyMotion, m } from "motion/react";
import { useSyncExternalStore } from "react";
import { rise } from "./motion";
import { dismissAllToasts, dismissToast, getToasts, subscribeToasts, type Toast, type ToastTone } from "@/core/toasts";

const BADGE: Record<ToastTone, { text: string; className: string }> = {
  success: { text: "Sucesso", className: "text-positive" },
  error: { text: "Erro", className: "text-negative" },
  info: { text: "Info", className: "text-ink" },
};

function ToastCard({ toast }: { toast: Toast }) {
  const badge = BADGE[toast.tone];
  const motionPreset = rise();
  return (
    <m.div
      initial={motionPreset.initial}
      animate={motionPreset.animate}
      exit={motionPreset.exit}
      transition={motionPreset.transition}
      data-toast={toast.id}
      data-tone={toast.tone}
      className="pointer-events-auto w-80 max-w-[calc(100vw-2rem)] rounded-lg border border-line bg-surface p-3 shadow-elevacao-2"
    >
      <div className="flex items-start justify-between gap-3">
        <span className={`font-mono text-label font-bold uppercase ${badge.className}`}>{badge.text}</span>
        <button
          type="button"
          aria-label="Fechar notificação"
          onClick={() => dismissToast(toast.id)}
          className="-m-1 grid size-6 place-items-center rounded-sm text-muted hover:text-ink focus-visible:outline-2 outline-accent"
        >
          ×
        </button>
      </div>
      <p className="mt-1 break-words text-body text-ink">{toast.message}</p>
      {toast.detail !== undefined ? <p className="mt-1 break-words text-caption text-muted">{toast.detail}</p> : null}
    </m.div>
  );
}

export function ToastViewport() {
  const toasts = useSyncExternalStore(subscribeToasts, getToasts, getToasts);
  const polite = toasts.filter((t) => t.tone !== "error");
  const alerts = toasts.filter((t) => t.tone === "error");
  return (
    // Only the animation features: the page's file set has no room for the lazily loaded layout
    // and drag features.
    <LazyMotion features={domAnimation} strict>
      <div
        data-toast-viewport=""
        className="pointer-events-none fixed right-4 bottom-4 left-4 z-[2147483000] flex flex-col items-end gap-2 md:left-auto"
      >
        {toasts.length > 1 ? (
          <button
            type="button"
            onClick={dismissAllToasts}
            className="pointer-events-auto rounded-sm border border-line-strong bg-surface px-3 py-1 text-caption font-semibold text-ink hover:bg-surface-2 focus-visible:outline-2 outline-accent"
          >
            {`Dispensar todos (${toasts.length})`}
          </button>
        ) : null}
        <div role="status" aria-live="polite" className="flex flex-col items-end gap-2">
          <AnimatePresence initial={false}>
            {polite.map((t) => (
              <ToastCard key={t.id} toast={t} />
            ))}
          </AnimatePresence>
        </div>
        <div role="alert" className="flex flex-col items-end gap-2">
          <AnimatePresence initial={false}>
            {alerts.map((t) => (
              <ToastCard key={t.id} toast={t} />
            ))}
          </AnimatePresence>
        </div>
      </div>
    </LazyMotion>
  );
}
