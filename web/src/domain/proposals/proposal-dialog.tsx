// The review dialogs' modal: dimmed backdrop, Escape or a click outside closes it unless a request
// is running, focus moves into it. Its content mounts only while open, so each opening starts over.
import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import type { ReactNode } from "react";
import { dialogBackdrop, dialogContent } from "@/ui/motion";
import { cx } from "@/ui/widgets/class-names";

export interface ProposalDialogProps {
  open: boolean;
  onClose: () => void;
  // Names the dialog for tests: `data-proposal-dialog="<name>"`.
  name: string;
  title: ReactNode;
  description: ReactNode;
  // False while a request runs: the dialog then stays.
  closable?: boolean;
  wide?: boolean;
  children?: ReactNode;
}

export function ProposalDialog({ open, onClose, name, title, description, closable = true, wide = false, children }: ProposalDialogProps) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && closable && onClose()}>
      <AnimatePresence>
        {open && (
          <Dialog.Portal forceMount>
            <Dialog.Overlay asChild forceMount>
              <motion.div className="fixed inset-0 z-50 bg-[oklch(0%_0_0/.6)]" {...dialogBackdrop()} />
            </Dialog.Overlay>
            <Dialog.Content asChild forceMount>
              <motion.div
                data-proposal-dialog={name}
                className={cx(
                  "fixed inset-0 z-50 m-auto flex h-fit max-h-[85vh] flex-col rounded-lg bg-surface shadow-elevacao-2 focus:outline-none",
                  wide ? "w-[min(44rem,calc(100vw-2rem))]" : "w-[min(32rem,calc(100vw-2rem))]",
                )}
                {...dialogContent()}
              >
                <div className="flex items-start justify-between gap-4 p-5 pb-3">
                  <div className="min-w-0">
                    <Dialog.Title className="text-heading text-ink">{title}</Dialog.Title>
                    <Dialog.Description className="mt-1 text-body text-muted">{description}</Dialog.Description>
                  </div>
                  <Dialog.Close
                    aria-label="Fechar"
                    disabled={!closable}
                    className="grid size-8 shrink-0 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent disabled:opacity-50"
                  >
                    <X aria-hidden="true" className="size-4" />
                  </Dialog.Close>
                </div>
                <div className="flex min-h-0 flex-col">{children}</div>
              </motion.div>
            </Dialog.Content>
          </Dialog.Portal>
        )}
      </AnimatePresence>
    </Dialog.Root>
  );
}

// A step's scrolling body and its buttons under it.
export function DialogStep({ step, children, actions }: { step: string; children?: ReactNode; actions?: ReactNode }) {
  return (
    <div data-dialog-step={step} className="flex min-h-0 flex-col">
      <div className="min-h-0 space-y-3 overflow-y-auto px-5 pb-3">{children}</div>
      {actions !== undefined && <div className="flex flex-wrap justify-end gap-3 border-t border-line p-5 pt-4">{actions}</div>}
    </div>
  );
}
