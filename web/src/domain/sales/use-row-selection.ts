// The chosen rows of one table; they empty whenever the table's reset key changes.
import { useState } from "react";

export interface RowSelection {
  selected: ReadonlySet<string>;
  set: (next: Set<string>) => void;
  clear: () => void;
}

const NONE: ReadonlySet<string> = new Set();

export function useRowSelection(resetKey: string): RowSelection {
  const [state, setState] = useState<{ key: string; ids: ReadonlySet<string> }>({ key: resetKey, ids: NONE });
  const selected = state.key === resetKey ? state.ids : NONE;
  return {
    selected,
    set: (next) => setState({ key: resetKey, ids: next }),
    clear: () => setState({ key: resetKey, ids: NONE }),
  };
}
