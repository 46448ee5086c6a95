// A labelled field of the automation forms, with its hint and its error under it.
import { useId, type ReactNode } from "react";

export function Field({ label, hint, error, children }: { label: string; hint?: ReactNode; error?: string; children: (id: string) => ReactNode }) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-caption text-muted">
        {label}
      </label>
      {children(id)}
      {hint && <p className="text-caption text-muted">{hint}</p>}
      {error && <p className="text-caption text-negative">{error}</p>}
    </div>
  );
}
