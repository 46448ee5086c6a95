// The review dialogs' modal, named for what finds it; its steps lay out their own buttons.
import type { ReactNode } from "react";
import { ModalDialog } from "@/ui/widgets/modal-dialog";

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

export function ProposalDialog({ name, children, ...rest }: ProposalDialogProps) {
  return (
    <ModalDialog {...rest} bare dataAttributes={{ "data-proposal-dialog": name }}>
      {children}
    </ModalDialog>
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
