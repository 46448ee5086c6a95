// A modal over the page: dimmed backdrop, Escape or a click outside closes it (unless a request
// that must finish is running), the page under it keeps still, and focus moves into it. Its
// content mounts only while open, so each opening starts over.
import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import type { ReactNode } from "react";
import { dialogBackdrop, dialogContent } from "@/ui/motion";
import { cx } from "./class-names";

export interface ModalDialogProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description: ReactNode;
  children?: ReactNode;
  // The view's buttons, under its content.
  actions?: ReactNode;
  // False while a request runs: the dialog then stays.
  closable?: boolean;
  wide?: boolean;
  // The content lays out its own padding and buttons (dialogs in steps).
  bare?: boolean;
  // Extra attributes on the dialog, for what finds it.
  dataAttributes?: Record<`data-${string}`, string>;
}

export function ModalDialog({ open, onClose, title, description, children, actions, closable = true, wide = false, bare = false, dataAttributes }: ModalDialogProps) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && closable && onClose()}>
      <AnimatePresence>
        {open && (
          <Dialog.Portal forceMount>
            <Dialog.Overlay asChild forceMount>
              <motion.div data-modal-backdrop="" className="fixed inset-0 z-50 bg-[oklch(0%_0_0/.6)]" {...dialogBackdrop()} />
            </Dialog.Overlay>
            <Dialog.Content asChild forceMount>
              <motion.div
                data-modal-dialog=""
                {...dataAttributes}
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
                    data-modal-close=""
                    disabled={!closable}
                    className="grid size-8 shrink-0 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent disabled:opacity-50"
                  >
                    <X aria-hidden="true" className="size-4" />
                  </Dialog.Close>
                </div>
                {bare ? (
                  <div className="flex min-h-0 flex-col">{children}</div>
                ) : (
                  children !== undefined && <div className="min-h-0 overflow-y-auto px-5 pb-3">{children}</div>
                )}
                {actions !== undefined && <div className="flex justify-end gap-3 border-t border-line p-5 pt-4">{actions}</div>}
              </motion.div>
            </Dialog.Content>
          </Dialog.Portal>
        )}
      </AnimatePresence>
    </Dialog.Root>
  );
}
