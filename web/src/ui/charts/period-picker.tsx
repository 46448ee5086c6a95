// Choosing the period of a report screen, and the bar that screens place under their header.
import { localIsoDate } from "@/ui/format/dates";
import { Button } from "@/ui/widgets/button";
import { cx } from "@/ui/widgets/class-names";
import { FIELD_CLASS } from "@/ui/widgets/fields";
import type { PeriodPreset, PeriodSelection } from "./period";

const PRESETS: { value: PeriodPreset; label: string }[] = [
  { value: "7", label: "7 dias" },
  { value: "15", label: "15 dias" },
  { value: "30", label: "30 dias" },
  { value: "custom", label: "Personalizado" },
];

export interface PeriodPickerProps {
  selection: PeriodSelection;
  onChoosePreset: (preset: PeriodPreset) => void;
  onChangeRange: (dateFrom: string, dateTo: string) => void;
  showToday?: boolean;
  fromLabel: string;
  toLabel: string;
}

export function PeriodPicker({ selection, onChoosePreset, onChangeRange, showToday = false, fromLabel, toLabel }: PeriodPickerProps) {
  const today = localIsoDate();
  const isToday = selection.preset === "custom" && selection.dateFrom === today && selection.dateTo === today;
  return (
    <div className="flex flex-wrap items-center gap-3" data-period-picker="">
      {PRESETS.map((preset) => (
        <Button
          key={preset.value}
          size="sm"
          variant={selection.preset === preset.value ? "primary" : "secondary"}
          aria-pressed={selection.preset === preset.value}
          onClick={() => onChoosePreset(preset.value)}
        >
          {preset.label}
        </Button>
      ))}
      {showToday && (
        <Button
          size="sm"
          variant={isToday ? "primary" : "secondary"}
          aria-pressed={isToday}
          onClick={() => {
            onChoosePreset("custom");
            onChangeRange(today, today);
          }}
        >
          Hoje
        </Button>
      )}
      {selection.preset === "custom" && (
        <span className="flex items-center gap-2">
          <input
            type="date"
            aria-label={fromLabel}
            value={selection.dateFrom ?? ""}
            onChange={(event) => onChangeRange(event.target.value, selection.dateTo ?? event.target.value)}
            className={cx(FIELD_CLASS, "h-8")}
          />
          <span className="text-caption text-muted">até</span>
          <input
            type="date"
            aria-label={toLabel}
            value={selection.dateTo ?? ""}
            onChange={(event) => onChangeRange(selection.dateFrom ?? event.target.value, event.target.value)}
            className={cx(FIELD_CLASS, "h-8")}
          />
        </span>
      )}
    </div>
  );
}

export interface PeriodComparison {
  enabled: boolean;
  onToggle: () => void;
  selection: PeriodSelection;
  onChoosePreset: (preset: PeriodPreset) => void;
  onChangeRange: (dateFrom: string, dateTo: string) => void;
}

export interface PeriodBarProps {
  selection: PeriodSelection;
  onChoosePreset: (preset: PeriodPreset) => void;
  onChangeRange: (dateFrom: string, dateTo: string) => void;
  comparison?: PeriodComparison;
}

export function PeriodBar({ selection, onChoosePreset, onChangeRange, comparison }: PeriodBarProps) {
  return (
    <div className="space-y-3" data-period-bar="">
      <div className="flex flex-wrap items-center gap-4">
        <PeriodPicker
          selection={selection}
          onChoosePreset={onChoosePreset}
          onChangeRange={onChangeRange}
          showToday
          fromLabel="De"
          toLabel="Até"
        />
        {comparison && (
          <Button
            size="sm"
            variant={comparison.enabled ? "primary" : "secondary"}
            aria-pressed={comparison.enabled}
            onClick={comparison.onToggle}
          >
            Comparar períodos
          </Button>
        )}
      </div>
      {comparison?.enabled && (
        <div className="flex flex-wrap items-center gap-3" data-period-b="">
          <span className="text-label text-muted uppercase">Período B</span>
          <PeriodPicker
            selection={comparison.selection}
            onChoosePreset={comparison.onChoosePreset}
            onChangeRange={comparison.onChangeRange}
            fromLabel="De (período B)"
            toLabel="Até (período B)"
          />
        </div>
      )}
    </div>
  );
}
