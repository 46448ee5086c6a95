// The download's bar and line: filled to the percent when the total is known, else a pulsing block.
import { cx } from "@/ui/widgets/class-names";
import { progressPercent, progressText, type CompanionState } from "./companion-state";

export function ProgressBar({ percent }: { percent: number | null }) {
  return (
    <div
      role="progressbar"
      aria-label="Progresso do download"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent ?? undefined}
      className="relative h-1.5 w-full overflow-hidden rounded-full bg-line"
    >
      <div
        data-progress-fill=""
        className={cx("absolute inset-y-0 left-0 rounded-full bg-accent", percent === null && "w-1/3 animate-pulse")}
        style={percent === null ? undefined : { width: `${percent}%` }}
      />
    </div>
  );
}

export function CompanionProgress({ state }: { state: CompanionState }) {
  return (
    <div className="flex w-full flex-col gap-2" data-companion-progress="">
      <ProgressBar percent={progressPercent(state)} />
      <p role="status" className="text-caption text-muted">
        {progressText(state)}
      </p>
    </div>
  );
}
