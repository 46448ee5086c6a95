// What the screen's bulk dialogs share: the modal that stays while its request runs, the password
// field, the inline failure and one row of an outcome list.
import { useId, useState, type ReactNode } from "react";
import { ProposalDialog } from "@/domain/proposals/proposal-dialog";
import { PasswordInput } from "@/ui/widgets/password-input";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Tone } from "@/ui/widgets/tone";

export interface BulkDialogProps {
  open: boolean;
  onClose: () => void;
  name: string;
  title: string;
  description: string;
  // The steps, told how to hold the dialog open while a request runs.
  children: (onRunning: (running: boolean) => void) => ReactNode;
}

export function BulkDialog({ open, onClose, name, title, description, children }: BulkDialogProps) {
  const [running, setRunning] = useState(false);
  return (
    <ProposalDialog open={open} onClose={onClose} name={name} title={title} description={description} closable={!running} wide>
      {children(setRunning)}
    </ProposalDialog>
  );
}

export function PasswordField({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const id = useId();
  return (
    <div className="space-y-1">
      <label htmlFor={id} className="block text-caption text-ink">
        Confirme sua senha atual
      </label>
      <PasswordInput id={id} autoComplete="current-password" value={value} onChange={(event) => onChange(event.target.value)} />
    </div>
  );
}

export function DialogFailure({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <p role="alert" data-dialog-error="" className="rounded-sm border border-negative p-3 text-body text-negative">
      {text}
    </p>
  );
}

export function OutcomeRow({ name, detail, label, tone, mono = false, data }: {
  name: string;
  detail: string;
  label: string;
  tone: Tone;
  mono?: boolean;
  data: Record<`data-${string}`, string>;
}) {
  return (
    <li {...data} className="flex items-start justify-between gap-3 py-2">
      <div className="min-w-0">
        <p className={mono ? "font-mono text-caption text-ink" : "text-body text-ink"}>{name}</p>
        {detail !== "" && <p className="text-caption text-muted">{detail}</p>}
      </div>
      <StatusBadge tone={tone}>{label}</StatusBadge>
    </li>
  );
}
