import type { ReactNode } from "react";
import { cx } from "./class-names";
import { TONE_TEXT, type Tone } from "./tone";

export function StatusBadge({ tone = "neutral", children, className }: { tone?: Tone; children: ReactNode; className?: string }) {
  return (
    <span data-tone={tone} className={cx("font-mono text-label font-bold uppercase", TONE_TEXT[tone], className)}>
      {children}
    </span>
  );
}
