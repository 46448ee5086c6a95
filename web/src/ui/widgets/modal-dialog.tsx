// A modal over the page: dimmed backdrop, Escape or a click outside closes it, the page under it
// keeps still, and focus moves into it.
import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import type { ReactNode } from "react";
import { dialogBackdrop, dialogContent } from "@/ui/motion";

export interface ModalDialogProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description: ReactNode;
  children?: ReactNode;
  // The view's buttons, under its content.
  actions?: ReactNode;
}

export function ModalDialog({ open, onClose, title, description, children, actions }: ModalDialogProps) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <AnimatePresence>
        {open && (
          <Dialog.Portal forceMount>
            <Dialog.Overlay asChild forceMount>
              <motion.div data-modal-backdrop="" className="fixed inset-0 z-50 bg-[oklch(0%_0_0/.6)]" {...dialogBackdrop()} />
            </Dialog.Overlay>
            <Dialog.Content asChild forceMount>
              <motion.div
                data-modal-dialog=""
                className="fixed inset-0 z-50 m-auto flex h-fit max-h-[85vh] w-[min(32rem,calc(100vw-2rem))] flex-col rounded-lg bg-surface shadow-elevacao-2 focus:outline-none"
                {...dialogContent()}
              >
                <div className="flex items-start justify-between gap-4 p-5 pb-3">
                  <div className="min-w-0">
                    <Dialog.Title className="text-heading text-ink">{title}</Dialog.Title>
                    <Dialog.Description className="mt-1 text-body text-muted">{description}</Dialog.Description>
                  </div>
                  <Dialog.Close
                    aria-label="Fechar"
                    data-modal-close=""
                    className="grid size-8 shrink-0 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
                  >
                    <X aria-hidden="true" className="size-4" />
                  </Dialog.Close>
                </div>
                {children !== undefined && <div className="min-h-0 overflow-y-auto px-5 pb-3">{children}</div>}
                {actions !== undefined && <div className="flex justify-end gap-3 border-t border-line p-5 pt-4">{actions}</div>}
              </motion.div>
            </Dialog.Content>
          </Dialog.Portal>
        )}
      </AnimatePresence>
    </Dialog.Root>
  );
}
