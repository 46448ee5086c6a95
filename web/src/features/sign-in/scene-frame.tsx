// What both sign-in screens share: the background, the centred card that shakes when it is drawn
// anew, the labelled fields, the password with its show or hide button, and the error line.
import { AnimatePresence, motion, useAnimate } from "motion/react";
import { useEffect, useId, type ReactNode } from "react";
import { prefersReducedMotion, rise, shake } from "@/ui/motion";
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
  const [scope, animate] = useAnimate<HTMLDivElement>();
  useEffect(() => {
    // For the start-up bench: the card is in the document, about to be painted.
    if (performance.getEntriesByName("quorvane:card-drawn").length === 0) performance.mark("quorvane:card-drawn");
  }, []);
  useEffect(() => {
    if (!scope.current || prefersReducedMotion()) return;
    const preset = shake();
    const controls = animate(scope.current, preset.animate, preset.transition);
    return () => controls.stop();
  }, [drawKey, animate, scope]);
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

export function ErrorLine({ message }: { message: string | null }) {
  return (
    <AnimatePresence initial={false}>
      {message !== null && (
        <motion.p key="error" {...rise()} role="alert" data-error-line="" className="text-body text-negative">
          {message}
        </motion.p>
      )}
    </AnimatePresence>
  );
}
