// The comparison switch of the sales overview, remembered as "1" while on (the key is removed
// when off), and period B, which has its own stored selection.
import { useState } from "react";
import { readKey, removeKey, writeKey } from "@/core/storage";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { PERIOD_STORAGE_KEYS } from "@/ui/charts/period";
import { usePeriodSelection, type PeriodState } from "@/ui/charts/use-period";

export interface ComparisonState extends PeriodState {
  enabled: boolean;
  toggle: () => void;
}

export function useComparison(): ComparisonState {
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.vendasComparison);
  const [enabled, setEnabled] = useState(() => readKey(STORAGE_KEYS.vendasComparisonEnabled) === "1");
  const toggle = () => {
    const next = !enabled;
    setEnabled(next);
    if (next) writeKey(STORAGE_KEYS.vendasComparisonEnabled, "1");
    else removeKey(STORAGE_KEYS.vendasComparisonEnabled);
  };
  return { ...period, enabled, toggle };
}
