// A checkbox that can also say "some": the table's header and batch checks. The mixed state is a
// DOM property only, so it is set on the element after each render.
import { useCallback } from "react";

export interface TriCheckboxProps {
  checked: boolean;
  indeterminate?: boolean;
  disabled?: boolean;
  label: string;
  onChange: () => void;
}

export function TriCheckbox({ checked, indeterminate = false, disabled = false, label, onChange }: TriCheckboxProps) {
  const ref = useCallback(
    (element: HTMLInputElement | null) => {
      if (element) element.indeterminate = indeterminate;
    },
    [indeterminate],
  );
  return (
    <input
      ref={ref}
      type="checkbox"
      aria-label={label}
      checked={checked}
      disabled={disabled}
      onChange={onChange}
      data-check={indeterminate ? "some" : checked ? "all" : "none"}
      className="size-4 cursor-pointer accent-accent disabled:cursor-not-allowed disabled:opacity-50"
    />
  );
}
