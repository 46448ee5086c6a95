// What the detail tabs are laid out with: sections, figures and loading lines.
import type { ReactNode } from "react";
import { SectionBoundary } from "@/ui/error-boundary";

export function DetailSection({ title, id, children }: { title: string; id: string; children: ReactNode }) {
  return (
    <section className="space-y-3" data-detail-section={id}>
      <h3 className="text-label font-bold text-ink">{title}</h3>
      <SectionBoundary>{children}</SectionBoundary>
    </section>
  );
}

export function Figure({ label, value, note }: { label: string; value: ReactNode; note?: string }) {
  return (
    <div data-figure={label}>
      <dt className="text-caption text-muted">{label}</dt>
      <dd className="font-mono text-body text-ink">{value}</dd>
      {note && <dd className="text-caption text-muted">{note}</dd>}
    </div>
  );
}

export const FIGURES = "grid grid-cols-2 gap-3 md:grid-cols-4";

export function LoadingLine({ label }: { label: string }) {
  return (
    <p role="status" className="text-caption text-muted">
      {label}
    </p>
  );
}
