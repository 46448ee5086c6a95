// What the row panels and the manager's forms share: the failure line, the form's two buttons and
// the name form of folders and tags.
import { useState, type FocusEvent, type FormEvent } from "react";
import { toApiError } from "@/api/errors";
import { Button } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { checkName, type NameKind, type NamedEntry } from "./thread-rules";

// A failed call's message, or a text of the form's own.
export function FailureLine({ error, message }: { error?: unknown; message?: string | null }) {
  const text = message ?? (error ? toApiError(error).message : null);
  return text ? (
    <p role="alert" className="text-caption text-negative">
      {text}
    </p>
  ) : null;
}

export function FormActions({ submitLabel, disabled, onCancel }: { submitLabel: string; disabled: boolean; onCancel(): void }) {
  return (
    <div className="flex gap-2">
      <Button size="sm" type="submit" disabled={disabled}>
        {submitLabel}
      </Button>
      <Button size="sm" variant="ghost" onClick={onCancel}>
        Cancelar
      </Button>
    </div>
  );
}

const NAME_PLACEHOLDERS: Record<NameKind, string> = { folder: "Nome da pasta", tag: "Nome da tag" };

// Creating or renaming a folder or tag under the name rule.
export function NameForm({
  kind,
  entries,
  current,
  pending,
  submitLabel,
  onSubmit,
  onClose,
}: {
  kind: NameKind;
  entries: readonly NamedEntry[];
  current?: NamedEntry;
  pending: boolean;
  submitLabel: string;
  onSubmit(name: string): void;
  onClose(): void;
}) {
  const [name, setName] = useState(current?.name ?? "");
  const [error, setError] = useState<string | null>(null);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const checked = checkName(kind, name, entries, current);
    if (checked.kind === "unchanged") onClose();
    else if (checked.kind === "invalid") setError(checked.error);
    else {
      setError(null);
      onSubmit(checked.name);
    }
  };
  // An empty form left behind closes by itself.
  const onBlur = (event: FocusEvent<HTMLFormElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null) && name.trim() === "") onClose();
  };
  return (
    <form onSubmit={submit} onBlur={onBlur} className="flex flex-col gap-1.5">
      <Input
        aria-label={NAME_PLACEHOLDERS[kind]}
        placeholder={NAME_PLACEHOLDERS[kind]}
        value={name}
        autoFocus
        onChange={(event) => setName(event.target.value)}
      />
      <FailureLine message={error} />
      <FormActions submitLabel={submitLabel} disabled={pending} onCancel={onClose} />
    </form>
  );
}
