// Figures shown above a trigger on pointer hover or keyboard focus.
import { cloneElement, useId, useState, type ReactElement, type ReactNode } from "react";

export interface HoverCardFigure {
  label: ReactNode;
  value: ReactNode;
}

export interface HoverCardProps {
  title: ReactNode;
  figures?: HoverCardFigure[];
  note?: string;
  chart?: ReactNode;
  // One focusable element: while the card shows, it names the card as its description.
  children: ReactElement<{ "aria-describedby"?: string }>;
}

export function HoverCard({ title, figures, note, chart, children }: HoverCardProps) {
  const [open, setOpen] = useState(false);
  const id = useId();
  return (
    <span
      className="relative inline-flex"
      onPointerEnter={() => setOpen(true)}
      onPointerLeave={() => setOpen(false)}
      onFocus={() => setOpen(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOpen(false);
      }}
      onKeyDown={(event) => {
        if (event.key === "Escape" && open) {
          event.stopPropagation();
          setOpen(false);
        }
      }}
    >
      {cloneElement(children, { "aria-describedby": open ? id : undefined })}
      {open && (
        <div
          id={id}
          role="tooltip"
          className="absolute bottom-full left-1/2 z-40 mb-2 block w-max max-w-[16rem] -translate-x-1/2 rounded-sm border border-line bg-surface p-3 text-left shadow-elevacao-2"
        >
          <p className="text-label text-muted uppercase">{title}</p>
          {figures && figures.length > 0 && (
            <dl className="mt-2 grid grid-cols-[auto_auto] gap-x-3 gap-y-1 text-caption">
              {figures.map((figure, i) => (
                <div key={i} className="contents">
                  <dt className="text-muted">{figure.label}</dt>
                  <dd className="text-right font-mono text-ink tabular-nums">{figure.value}</dd>
                </div>
              ))}
            </dl>
          )}
          {note !== undefined && note !== "" && <p className="mt-2 text-caption whitespace-pre-line text-ink">{note}</p>}
          {chart !== undefined && <div className="mt-2">{chart}</div>}
        </div>
      )}
    </span>
  );
}
