// What the report sections share: a header with its XLSX export, and the report's caveats.
import type { ReactNode } from "react";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle } from "@/ui/widgets/card";

export interface Exporter {
  run: () => void;
  pending: boolean;
  saveProblem: string | null;
}

export function SectionHeader({ title, description, action }: { title: string; description: string; action?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-start justify-between gap-3">
      <div>
        <h2 className="text-title text-ink">{title}</h2>
        <p className="text-body text-muted">{description}</p>
      </div>
      {action}
    </div>
  );
}

export function ExportHeader({ title, description, exporter, ready }: { title: string; description: string; exporter: Exporter; ready: boolean }) {
  return (
    <div className="space-y-1">
      <SectionHeader
        title={title}
        description={description}
        action={
          <Button variant="secondary" size="sm" disabled={!ready || exporter.pending} onClick={exporter.run}>
            {exporter.pending ? "Exportando…" : "Exportar XLSX"}
          </Button>
        }
      />
      {exporter.saveProblem && (
        <p role="alert" className="text-caption text-negative">
          {exporter.saveProblem}
        </p>
      )}
    </div>
  );
}

export function Limitations({ lines }: { lines: string[] }) {
  if (lines.length === 0) return null;
  return (
    <Card kind="pagina" data-limitations="">
      <CardTitle>Ressalvas deste relatório</CardTitle>
      <ul className="mt-2 list-disc space-y-1 pl-5 text-body text-ink">
        {lines.map((line, i) => (
          <li key={i}>{line}</li>
        ))}
      </ul>
    </Card>
  );
}
