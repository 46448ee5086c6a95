// Small pieces the share's sections have in common: a write's failure beside its action, the
// revocation asked for in place, a status badge from a label table and a list of discarded paths.
import type { UseMutationResult } from "@tanstack/react-query";
import { useId, useState, type ReactNode } from "react";
import type { Label } from "@/domain/labels/tone";
import { MISSING } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AlertText, WriteError } from "@/ui/widgets/write-error";

export interface FieldFormCardProps {
  id: string;
  title: string;
  description: ReactNode;
  fieldLabel: string;
  placeholder: string;
  action: string;
  pendingAction: string;
  // The value to send, or null with `invalidText` shown.
  check: (input: string) => string | null;
  invalidText: string;
  submit: UseMutationResult<unknown, Error, string>;
  dataAttribute: `data-${string}`;
}

// A card with one text field checked here before its write; the field empties once it is done.
export function FieldFormCard(props: FieldFormCardProps) {
  const { id, title, description, fieldLabel, placeholder, action, pendingAction, check, invalidText, submit, dataAttribute } = props;
  const fieldId = useId();
  const [value, setValue] = useState("");
  const [invalid, setInvalid] = useState(false);
  const send = () => {
    const checked = check(value);
    setInvalid(checked === null);
    if (checked !== null) submit.mutate(checked, { onSuccess: () => setValue("") });
  };
  return (
    <Card kind="grade" density="compact" aria-labelledby={id} {...{ [dataAttribute]: "" }}>
      <h3 id={id} className="text-heading text-ink">
        {title}
      </h3>
      <p className="mt-1 text-body text-muted">{description}</p>
      <div className="mt-3 flex flex-col gap-1">
        <label htmlFor={fieldId} className="font-mono text-label text-muted uppercase">
          {fieldLabel}
        </label>
        <Input
          id={fieldId}
          value={value}
          placeholder={placeholder}
          className="max-w-md"
          onChange={(event) => setValue(event.target.value)}
          onKeyDown={(event) => event.key === "Enter" && send()}
        />
      </div>
      <div className="mt-3">
        <Button disabled={submit.isPending} onClick={send}>
          {submit.isPending ? pendingAction : action}
        </Button>
      </div>
      {invalid && <AlertText>{invalidText}</AlertText>}
      {submit.isError && <WriteError error={submit.error} />}
    </Card>
  );
}

const LabelBadge = ({ label }: { label: Label }) => <StatusBadge tone={label.tone}>{label.label}</StatusBadge>;

// A row's status through its label table; one the server did not send readably is the dash, not
// an empty badge.
export const CodeBadge = ({ code, labels }: { code: string | undefined; labels: (code: string) => Label }) =>
  code === undefined ? MISSING : <LabelBadge label={labels(code)} />;

export function PathList({ title, paths }: { title: string; paths: readonly string[] }) {
  if (paths.length === 0) return null;
  return (
    <div className="mt-2" data-discarded="">
      <p className="text-body text-muted">{title}</p>
      <ul className="mt-1 font-mono text-caption text-muted">
        {paths.map((path, i) => (
          <li key={`${i}-${path}`}>{path}</li>
        ))}
      </ul>
    </div>
  );
}
