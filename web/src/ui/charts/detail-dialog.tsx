// The modal a report screen opens for a detail: centred, its content scrolling, closed by its
// button, the overlay or Escape.
import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import type { ReactNode } from "react";
import { DURATION_MS, EASE, dialogBackdrop, prefersReducedMotion } from "@/ui/motion";

export interface DetailDialogProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
}

function slideUp() {
  if (prefersReducedMotion()) return { initial: false as const, animate: { opacity: 1, y: 0 }, transition: { duration: 0 } };
  return {
    initial: { opacity: 0, y: "2%" },
    animate: { opacity: 1, y: 0 },
    exit: { opacity: 0, y: "2%" },
    transition: { duration: DURATION_MS.base / 1000, ease: EASE.out },
  };
}

export function DetailDialog({ open, onClose, title, description, children }: DetailDialogProps) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <AnimatePresence>
        {open && (
          <Dialog.Portal forceMount>
            <Dialog.Overlay asChild forceMount>
              <motion.div className="fixed inset-0 z-50 bg-[oklch(0%_0_0/.4)]" {...dialogBackdrop()} />
            </Dialog.Overlay>
            {/* Without a description the content says so, rather than pointing at nothing. */}
            <Dialog.Content asChild forceMount {...(description === undefined ? { "aria-describedby": undefined } : {})}>
              <motion.div
                data-detail-dialog=""
                className="fixed inset-0 z-50 m-auto flex h-fit max-h-[85vh] w-[min(42rem,calc(100vw-2rem))] flex-col rounded-lg bg-surface shadow-elevacao-2 focus:outline-none"
                {...slideUp()}
              >
                <div className="flex items-start justify-between gap-4 border-b border-line p-5">
                  <div className="min-w-0">
                    <Dialog.Title className="text-heading text-ink">{title}</Dialog.Title>
                    {description !== undefined && <Dialog.Description className="mt-1 text-body text-muted">{description}</Dialog.Description>}
                  </div>
                  <Dialog.Close aria-label="Fechar" className="grid size-8 shrink-0 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent">
                    <X aria-hidden="true" className="size-4" />
                  </Dialog.Close>
                </div>
                <div className="overflow-y-auto p-5">{children}</div>
              </motion.div>
            </Dialog.Content>
          </Dialog.Portal>
        )}
      </AnimatePresence>
    </Dialog.Root>
  );
}
