// What both sign-in screens share: the background, the centred card that shakes when it is drawn
// anew, the labelled fields, the password with its show or hide button, and the error line. The
// animation library is not needed to draw the card, so it arrives after it: the shake starts once
// it is here, and the error line is plain text until then.
import { lazy, Suspense, useEffect, useId, useRef, type ReactNode } from "react";
import { afterPaint, usePagePainted } from "@/ui/after-paint";
import { prefersReducedMotion, shake } from "@/ui/motion";
import { PasswordInput } from "@/ui/widgets/password-input";
import { SceneBackground } from "./scene-background";

export function SceneFrame({ children }: { children: ReactNode }) {
  return (
    <div className="relative flex min-h-0 flex-1 flex-col bg-canvas" data-login-scene="">
      <SceneBackground />
      {/* The card scrolls on short windows; the background stays put behind it. */}
      <div className="relative z-10 flex min-h-0 flex-1 overflow-auto p-6">
        <div className="m-auto w-full max-w-[24rem]">{children}</div>
      </div>
    </div>
  );
}

// `drawKey` changes whenever the card counts as drawn anew: opening, a new step, a failed attempt.
export function SceneCard({ drawKey, children }: { drawKey: string; children: ReactNode }) {
  const scope = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // For the start-up bench: the card is in the document, about to be painted.
    if (performance.getEntriesByName("quorvane:card-drawn").length === 0) performance.mark("quorvane:card-drawn");
  }, []);
  useEffect(() => {
    const card = scope.current;
    if (!card || prefersReducedMotion()) return;
    const preset = shake();
    let stop: (() => void) | undefined;
    let cancelled = false;
    const cancel = afterPaint(() => {
      import("motion")
        .then(({ animate }) => {
          if (!cancelled) stop = animate(card, preset.animate, preset.transition).stop;
        })
        .catch(() => {
          // Without the library the card stays still; it is drawn all the same.
        });
    });
    return () => {
      cancelled = true;
      cancel();
      stop?.();
    };
  }, [drawKey]);
  return (
    <div
      ref={scope}
      data-login-card=""
      data-draw-key={drawKey}
      className="flex flex-col gap-5 rounded-lg border border-line bg-surface p-6 shadow-elevacao-2"
    >
      {children}
    </div>
  );
}

export function CardHeading({ title, text }: { title: string; text: string }) {
  return (
    <header className="flex flex-col gap-1">
      <h1 className="text-title text-ink">{title}</h1>
      <p className="text-body text-muted">{text}</p>
    </header>
  );
}

// The label names the control by id, so a button beside the control stays out of its name.
export function Field({ label, children }: { label: string; children: (id: string) => ReactNode }) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-label text-muted uppercase">
        {label}
      </label>
      {children(id)}
    </div>
  );
}

export { PasswordInput };

const AnimatedErrorLine = lazy(() => import("./error-line").then((m) => ({ default: m.AnimatedErrorLine })));

export function ErrorLine({ message }: { message: string | null }) {
  const painted = usePagePainted();
  const still = message === null ? null : <ErrorText message={message} />;
  if (!painted) return still;
  return (
    <Suspense fallback={still}>
      <AnimatedErrorLine message={message} />
    </Suspense>
  );
}

function ErrorText({ message }: { message: string }) {
  return (
    <p role="alert" data-error-line="" className="text-body text-negative">
      {message}
    </p>
  );
}
