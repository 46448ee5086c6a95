// The pieces every proposal form is built from: the card, its fields, the block note, the listed
// errors, the submit and the result panel that replaces the form once the proposal exists.
import { useId, type ReactNode } from "react";
import { Button, type ButtonVariant } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Input, Textarea } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { CreatedProposal } from "./submit";

export function ProposalFormCard({ title, children, formKey }: { title: string; children: ReactNode; formKey?: string }) {
  return (
    <Card kind="grade" as="section" aria-label={title} data-proposal-form={formKey ?? title} className="space-y-3">
      <h3 className="text-heading text-ink">{title}</h3>
      {children}
    </Card>
  );
}

// The card of one proposal form: the result panel once the proposal exists, else the fields, the
// listed errors, what blocks writing (if anything) and the actions.
export function ProposalFormFrame({
  title,
  created,
  errors,
  block = null,
  onAnother,
  actions,
  children,
}: {
  title: string;
  created: CreatedProposal | null;
  errors: readonly string[];
  block?: string | null;
  onAnother: () => void;
  actions: ReactNode;
  children: ReactNode;
}) {
  return (
    <ProposalFormCard title={title}>
      {created ? (
        <ProposalResult created={created} onAnother={onAnother} />
      ) : (
        <>
          {children}
          <SubmitErrors errors={errors} />
          <BlockNote message={block} />
          {actions}
        </>
      )}
    </ProposalFormCard>
  );
}

export function Field({ label, children }: { label: string; children: (id: string) => ReactNode }) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-label text-muted uppercase">
        {label}
      </label>
      {children(id)}
    </div>
  );
}

export function TextField({ label, value, onChange, placeholder }: { label: string; value: string; onChange: (value: string) => void; placeholder?: string }) {
  return (
    <Field label={label}>
      {(id) => <Input id={id} value={value} placeholder={placeholder} autoComplete="off" onChange={(event) => onChange(event.target.value)} />}
    </Field>
  );
}

export function RationaleField({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return (
    <Field label={label}>
      {(id) => <Textarea id={id} rows={3} value={value} onChange={(event) => onChange(event.target.value)} />}
    </Field>
  );
}

export interface Choice<T extends string> {
  value: T;
  label: string;
}

// A small set of exclusive choices as pressed buttons ("Ativa"/"Pausada").
export function ChoiceButtons<T extends string>({
  label,
  choices,
  value,
  onChange,
}: {
  label: string;
  choices: readonly Choice<T>[];
  value: T | null;
  onChange: (value: T) => void;
}) {
  return (
    <div className="flex flex-col gap-1">
      <span className="text-label text-muted uppercase">{label}</span>
      <div role="group" aria-label={label} className="flex gap-2">
        {choices.map((choice) => (
          <Button
            key={choice.value}
            size="sm"
            variant={value === choice.value ? "selected" : "unselected"}
            aria-pressed={value === choice.value}
            onClick={() => onChange(choice.value)}
          >
            {choice.label}
          </Button>
        ))}
      </div>
    </div>
  );
}

export function BlockNote({ message }: { message: string | null }) {
  if (message === null) return null;
  return (
    <p data-ads-write-block="" className="text-body text-warning">
      {message}
    </p>
  );
}

export function SubmitErrors({ errors }: { errors: readonly string[] }) {
  if (errors.length === 0) return null;
  return (
    <div role="alert" data-form-errors="">
      <ul className="list-disc space-y-1 pl-5 text-body text-negative">
        {errors.map((message) => (
          <li key={message}>{message}</li>
        ))}
      </ul>
    </div>
  );
}

export function SubmitButton({
  children,
  pending,
  blocked,
  onClick,
  variant = "primary",
}: {
  children: ReactNode;
  pending: boolean;
  blocked: boolean;
  onClick: () => void;
  variant?: ButtonVariant;
}) {
  return (
    <Button variant={variant} disabled={pending || blocked} onClick={onClick}>
      {pending ? "Enviando…" : children}
    </Button>
  );
}

export function ProposalResult({ created, onAnother }: { created: CreatedProposal; onAnother: () => void }) {
  return (
    <div data-proposal-result="" className="space-y-2">
      <StatusBadge tone="positive">Proposta criada</StatusBadge>
      <p className="font-mono text-body text-ink">{created.id.trim() === "" ? "—" : created.id}</p>
      {created.nextStep !== null && <p className="text-body text-muted">{created.nextStep}</p>}
      <Button size="sm" variant="secondary" onClick={onAnother}>
        Criar outra proposta
      </Button>
    </div>
  );
}

export function FormActions({ children, className }: { children: ReactNode; className?: string }) {
  return <div className={cx("flex flex-wrap items-center gap-3", className)}>{children}</div>;
}
