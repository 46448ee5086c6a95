// The boxes that choose rows for the chat, and the bar under the table that takes them there.
import { Button } from "@/ui/widgets/button";
import {
  ANALYSE_DISABLED_HINT,
  ANALYSE_HINT,
  analyseButtonText,
  DEFAULT_UNSELECTABLE_REASON,
  headerCheck,
  rowCheckLabel,
  selectionStatusText,
  toggleAll,
  toggleOne,
  type SelectableRow,
  type SelectionNouns,
} from "./row-selection";
import type { RowSelection } from "./use-row-selection";

const BOX = "size-4 cursor-pointer accent-accent disabled:cursor-not-allowed disabled:opacity-50";

export function RowCheck({ row, selection }: { row: SelectableRow; selection: RowSelection }) {
  const label = rowCheckLabel(row);
  if (row.id === null) {
    return <input type="checkbox" disabled aria-label={label} title={row.reason ?? DEFAULT_UNSELECTABLE_REASON} className={BOX} />;
  }
  const id = row.id;
  return (
    <input
      type="checkbox"
      aria-label={label}
      checked={selection.selected.has(id)}
      onChange={() => selection.set(toggleOne(id, selection.selected))}
      className={BOX}
    />
  );
}

export interface HeaderCheckProps {
  pageIds: string[];
  selection: RowSelection;
  label?: string;
}

export function HeaderCheck({ pageIds, selection, label = "Selecionar todos desta página" }: HeaderCheckProps) {
  const state = headerCheck(pageIds, selection.selected);
  return (
    <input
      ref={(element) => {
        if (element) element.indeterminate = state.indeterminate;
      }}
      type="checkbox"
      aria-label={label}
      checked={state.checked}
      disabled={state.disabled}
      onChange={() => selection.set(toggleAll(pageIds, selection.selected))}
      className={BOX}
    />
  );
}

export interface SelectionBarProps {
  selection: RowSelection;
  nouns: SelectionNouns;
  onAnalyse: () => void;
  // Beyond a selection, what else the button needs (an account).
  disabled?: boolean;
}

export function SelectionBar({ selection, nouns, onAnalyse, disabled = false }: SelectionBarProps) {
  const n = selection.selected.size;
  const off = n === 0 || disabled;
  return (
    <div className="flex flex-wrap items-center justify-end gap-3" data-selection-bar="">
      <span role="status" className="text-caption text-muted">
        {selectionStatusText(n, nouns)}
      </span>
      {n > 0 && (
        <Button size="sm" variant="ghost" onClick={selection.clear}>
          Limpar seleção
        </Button>
      )}
      <Button size="sm" variant="primary" disabled={off} title={n === 0 ? ANALYSE_DISABLED_HINT : ANALYSE_HINT} onClick={onAnalyse}>
        {analyseButtonText(n)}
      </Button>
    </div>
  );
}
