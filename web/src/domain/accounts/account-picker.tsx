// The account picker: a select of every account, with the sync state beside it when the selected
// account cannot be used as it is.
import { useId } from "react";
import { accountSyncState, pickerOptionText, type Account, type Tone } from "./vocabulary";

const TONE_CLASS: Record<Tone, string> = {
  negative: "text-negative",
  warning: "text-warning",
  positive: "text-positive",
  accent: "text-ink",
  neutral: "text-ink",
};

export interface AccountPickerProps {
  accounts: readonly Account[];
  selectedId: string | null | undefined;
  onChange: (id: string) => void;
  disabled?: boolean;
}

export function AccountPicker({ accounts, selectedId, onChange, disabled = false }: AccountPickerProps) {
  const id = useId();
  const selected = accounts.find((a) => a.id === selectedId);
  const sync = selected ? accountSyncState(selected) : undefined;
  return (
    <div className="flex items-center gap-2">
      <label htmlFor={id} className="font-mono text-label uppercase text-muted">
        Conta
      </label>
      <select
        id={id}
        value={selected ? selected.id : ""}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
        className="h-10 rounded-sm border border-line bg-surface px-3 text-body text-ink outline-accent focus-visible:outline-2 disabled:opacity-50"
      >
        {selected ? null : <option value="" disabled />}
        {accounts.map((a) => (
          <option key={a.id} value={a.id}>
            {pickerOptionText(a)}
          </option>
        ))}
      </select>
      {sync && !sync.usable ? (
        <span data-tone={sync.tone} className={`font-mono text-label font-bold uppercase ${TONE_CLASS[sync.tone]}`}>
          {sync.label}
        </span>
      ) : null}
    </div>
  );
}
