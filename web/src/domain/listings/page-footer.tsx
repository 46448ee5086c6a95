// Under a page of an account's listings: where the page sits, its export and the way to the
// pages around it.
import { Button } from "@/ui/widgets/button";

export interface PageFooterProps {
  range: string | null | undefined;
  canExport: boolean;
  onExport: () => void;
  exportProblem: string | null;
  // null when there is no page that way, or while a page loads.
  onPrevious: (() => void) | null;
  onNext: (() => void) | null;
}

export function PageFooter({ range, canExport, onExport, exportProblem, onPrevious, onNext }: PageFooterProps) {
  return (
    <div className="flex flex-wrap items-center gap-3">
      {range && (
        <span className="font-mono text-caption text-muted" data-page-range="">
          {range}
        </span>
      )}
      <Button size="sm" variant="secondary" onClick={onExport} disabled={!canExport}>
        Exportar página
      </Button>
      {exportProblem && (
        <span role="alert" className="text-caption text-negative">
          {exportProblem}
        </span>
      )}
      <Button size="sm" variant="ghost" disabled={onPrevious === null} onClick={() => onPrevious?.()}>
        Anterior
      </Button>
      <Button size="sm" variant="ghost" disabled={onNext === null} onClick={() => onNext?.()}>
        Próxima
      </Button>
    </div>
  );
}
