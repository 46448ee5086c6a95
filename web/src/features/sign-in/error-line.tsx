// The sign-in error line as it rises in and out, with the animation library, which the card
// loads after its first paint.
import { AnimatePresence, motion } from "motion/react";
import { rise } from "@/ui/motion";

export function AnimatedErrorLine({ message }: { message: string | null }) {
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
