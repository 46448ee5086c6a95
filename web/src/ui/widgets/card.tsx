// Cards and their ready-made states: loading, empty, not measured and load error.
import { motion } from "motion/react";
import type { CSSProperties, HTMLAttributes, ReactNode } from "react";
import { toApiError } from "@/api/errors";
import { SectionBoundary } from "@/ui/error-boundary";
import { dropIn, pulse } from "@/ui/motion";
import { cx } from "./class-names";

export type CardKind = "pagina" | "grade" | "eleito";
export type CardDensity = "panel" | "compact";
export type CardSignal = "exigeAcaoAgora" | "vaiExigirAcao" | "voltouAoNormal" | "nada";

const SIGNAL_BORDER: Record<CardSignal, string> = {
  exigeAcaoAgora: "border-l-2 border-l-negative",
  vaiExigirAcao: "border-l-2 border-l-warning",
  voltouAoNormal: "border-l-2 border-l-positive",
  nada: "",
};

function kindClasses(kind: CardKind, density: CardDensity): string {
  const compact = density === "compact";
  switch (kind) {
    case "pagina":
      return cx("border-t border-line bg-transparent", compact ? "pt-4 pb-4 pl-4" : "pt-5 pb-5 pl-5");
    case "grade":
      return cx("rounded-lg border border-line bg-surface", compact ? "p-4" : "p-5");
    case "eleito":
      return cx("rounded-lg bg-surface shadow-elevacao-1", compact ? "p-4" : "p-5");
  }
}

export interface CardProps extends HTMLAttributes<HTMLElement> {
  kind?: CardKind;
  density?: CardDensity;
  signal?: CardSignal;
  active?: boolean;
  as?: "section" | "div" | "article";
}

export function Card({ kind = "pagina", density = "panel", signal, active, as = "section", className, ...rest }: CardProps) {
  const Element = as;
  return (
    <Element
      data-card={kind}
      data-signal={signal}
      className={cx(
        kindClasses(kind, density),
        signal && SIGNAL_BORDER[signal],
        active && kind !== "eleito" && "border-t-2 border-t-accent",
        className,
      )}
      {...rest}
    />
  );
}

export function CardTitle({ className, ...rest }: HTMLAttributes<HTMLHeadingElement>) {
  return <h2 className={cx("text-heading text-ink", className)} {...rest} />;
}

export function CardDescription({ muted, className, ...rest }: HTMLAttributes<HTMLParagraphElement> & { muted?: boolean }) {
  return <p className={cx("line-clamp-2 max-w-[70ch] text-body", muted ? "text-muted" : "text-ink", className)} {...rest} />;
}

export function CardLabel({ className, ...rest }: HTMLAttributes<HTMLParagraphElement>) {
  return <p className={cx("text-label text-muted uppercase", className)} {...rest} />;
}

export type MetricScope = "answer" | "kpi" | "secondary";

const METRIC_SCOPE: Record<MetricScope, string> = {
  answer: "text-display",
  kpi: "text-numeric-lg",
  secondary: "text-heading",
};

// A figure; a new value drops into place.
export function CardMetric({
  value,
  scope = "kpi",
  className,
  style,
}: {
  value: ReactNode;
  scope?: MetricScope;
  className?: string;
  style?: CSSProperties;
}) {
  const key = typeof value === "string" || typeof value === "number" ? String(value) : undefined;
  return (
    <motion.p
      key={key}
      {...dropIn()}
      data-metric={scope}
      className={cx("font-mono text-ink tabular-nums", METRIC_SCOPE[scope], className)}
      style={style}
    >
      {value}
    </motion.p>
  );
}

export function LoadingCard({ label = "Carregando…", className }: { label?: string; className?: string }) {
  return (
    <Card kind="pagina" className={className}>
      <motion.p role="status" {...pulse()} className="text-caption text-muted">
        {label}
      </motion.p>
    </Card>
  );
}

export interface StateCardProps {
  title: string;
  description?: ReactNode;
  action?: ReactNode;
  className?: string;
}

export function EmptyState({ title, description, action, className }: StateCardProps) {
  return (
    <Card kind="pagina" className={className} data-state="empty">
      <h2 className="text-heading text-ink">{title}</h2>
      {description !== undefined && <CardDescription muted>{description}</CardDescription>}
      {action !== undefined && <div className="mt-3">{action}</div>}
    </Card>
  );
}

// The hatching of a field that was not measured: 1.5 px lines every 7 px at -45°.
const HATCH: CSSProperties = {
  backgroundColor: "var(--unmeasured-field)",
  backgroundImage:
    "repeating-linear-gradient(-45deg, var(--unmeasured-hatch) 0 1.5px, transparent 1.5px 7px)",
};

export function UnmeasuredState({
  title,
  reason,
  action,
  className,
}: {
  title: string;
  reason?: ReactNode;
  action?: ReactNode;
  className?: string;
}) {
  return (
    <section
      data-state="unmeasured"
      className={cx("rounded-lg border border-dashed border-line-strong p-5", className)}
      style={HATCH}
    >
      <h2 className="text-heading text-unmeasured-ink italic">{title}</h2>
      {reason !== undefined && <p className="mt-1 text-body text-unmeasured-ink">{reason}</p>}
      {action !== undefined && <div className="mt-3">{action}</div>}
    </section>
  );
}

export const UNMEASURED_HATCH_STYLE = HATCH;

// "<status> · <code>" with the parts the error has.
export function errorReference(error: { status?: number; code?: string }): string {
  return [error.status, error.code].filter((part) => part !== undefined && part !== "").join(" · ");
}

export function LoadErrorCard({
  error,
  action,
  className,
  bare,
}: {
  error: unknown;
  action?: ReactNode;
  className?: string;
  // Without the card's rule and padding, for inline places.
  bare?: boolean;
}) {
  const apiError = toApiError(error);
  const reference = errorReference(apiError);
  const body = (
    <div role="alert" data-state="error">
      <p className="text-heading text-negative">Não foi possível carregar</p>
      <p className="text-body text-ink">{apiError.message}</p>
      {reference && <p className="font-mono text-caption text-muted">{reference}</p>}
      {action !== undefined && <div className="mt-3">{action}</div>}
    </div>
  );
  return bare ? body : <Card className={className}>{body}</Card>;
}

export function SectionCard({
  title,
  action,
  children,
  className,
}: {
  title: ReactNode;
  action?: ReactNode;
  children?: ReactNode;
  className?: string;
}) {
  return (
    <Card kind="pagina" className={className}>
      <div className="mb-3 flex items-start justify-between gap-4">
        <h2 className="text-heading text-ink">{title}</h2>
        {action !== undefined && <div className="shrink-0">{action}</div>}
      </div>
      <SectionBoundary>{children}</SectionBoundary>
    </Card>
  );
}
