import type { ReactNode } from "react";
import { Link } from "react-router";
import { cx } from "./class-names";

export function HelpLink({ topic, label = "Ajuda" }: { topic: string; label?: string }) {
  return (
    <Link
      to={{ pathname: "/ajuda", hash: topic }}
      aria-label="Ajuda sobre esta tela"
      className={cx(
        "inline-flex h-8 items-center gap-1.5 rounded-sm border border-line px-2 text-caption text-muted",
        "hover:text-accent-ink focus-visible:outline-2 focus-visible:outline-accent",
      )}
    >
      <span aria-hidden="true" className="grid size-4 place-items-center rounded-full border border-current font-mono text-[10px]">
        ?
      </span>
      {label}
    </Link>
  );
}

export interface PageHeaderProps {
  title: ReactNode;
  description?: ReactNode;
  descriptionMuted?: boolean;
  meta?: ReactNode;
  freshness?: { text: ReactNode; tone?: "neutral" | "warning" };
  accountSelector?: ReactNode;
  actions?: ReactNode;
  helpTopic?: string;
  helpLabel?: string;
}

export function PageHeader({
  title,
  description,
  descriptionMuted = true,
  meta,
  freshness,
  accountSelector,
  actions,
  helpTopic,
  helpLabel,
}: PageHeaderProps) {
  return (
    <header className="flex flex-wrap items-start justify-between gap-4 pb-5">
      <div className="min-w-0 flex-1">
        <h1 className="line-clamp-2 text-title text-ink">{title}</h1>
        {description !== undefined && (
          <p className={cx("mt-1 line-clamp-2 max-w-[70ch] text-body", descriptionMuted ? "text-muted" : "text-ink")}>
            {description}
          </p>
        )}
        {meta !== undefined && <p className="mt-1 font-mono text-caption text-muted">{meta}</p>}
      </div>
      <div className="flex flex-wrap items-center gap-3">
        {freshness && (
          <span
            data-tone={freshness.tone ?? "neutral"}
            className={cx("font-mono text-caption", freshness.tone === "warning" ? "text-warning" : "text-muted")}
          >
            {freshness.text}
          </span>
        )}
        {accountSelector}
        {actions}
        {helpTopic !== undefined && <HelpLink topic={helpTopic} label={helpLabel} />}
      </div>
    </header>
  );
}
