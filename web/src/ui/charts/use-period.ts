// A screen's period: read from storage once, then the state is the truth and every change is
// written back at once. The range is worked out on every render, so a rolling window moves on
// with the date while the screen stays open.
import { useState } from "react";
import {
  changeRange,
  choosePreset,
  DEFAULT_PERIOD,
  readStoredPeriod,
  resolvePeriod,
  storePeriod,
  type PeriodPreset,
  type PeriodSelection,
  type ResolvedRange,
} from "./period";

export interface PeriodState {
  selection: PeriodSelection;
  range: ResolvedRange;
  onChoosePreset: (preset: PeriodPreset) => void;
  onChangeRange: (dateFrom: string, dateTo: string) => void;
}

function storedOrDefault(key: string): PeriodSelection {
  try {
    return readStoredPeriod(localStorage, key) ?? DEFAULT_PERIOD;
  } catch {
    return DEFAULT_PERIOD;
  }
}

// `write` false: the screen follows another screen's stored period without changing it.
export function usePeriodSelection(storageKey: string, { write = true }: { write?: boolean } = {}): PeriodState {
  const [selection, setSelection] = useState<PeriodSelection>(() => storedOrDefault(storageKey));
  const apply = (next: PeriodSelection) => {
    setSelection(next);
    if (write) storePeriod(storageKey, next);
  };
  return {
    selection,
    range: resolvePeriod(selection, new Date()),
    onChoosePreset: (preset) => apply(choosePreset(selection, preset)),
    onChangeRange: (dateFrom, dateTo) => apply(changeRange(dateFrom, dateTo)),
  };
}
