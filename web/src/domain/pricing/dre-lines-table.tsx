// The lines of an income statement with their coverage, as the finance centre and the client
// reports show them; the finance centre links incomplete lines to where they are filled in.
import type { ReactNode } from "react";
import { formatMoney } from "@/ui/format/numbers";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { coverageBadge } from "./coverage";

export interface DreLine {
  key: string;
  label: string;
  value: number | null;
  coverage: string;
  note: string | null;
}

export interface DreLinesTableProps {
  lines: DreLine[];
  // A link around the given content, for a line that has somewhere to go; none otherwise.
  linkFor?: (line: DreLine) => ((content: ReactNode) => ReactNode) | undefined;
}

export function DreLinesTable({ lines, linkFor }: DreLinesTableProps) {
  return (
    <table className="mt-2 w-full text-body">
      <thead>
        <tr className="border-b border-line text-left text-label text-muted uppercase">
          <th scope="col" className="py-1.5 pr-3">Linha</th>
          <th scope="col" className="py-1.5 pr-3 text-right">Valor</th>
          <th scope="col" className="py-1.5">Cobertura</th>
        </tr>
      </thead>
      <tbody>
        {lines.map((line) => {
          const badge = coverageBadge(line.coverage);
          const link = linkFor?.(line);
          return (
            <tr key={line.key} className="border-b border-line last:border-0" data-dre-line={line.key}>
              <td className="py-1.5 pr-3">{link ? link(line.label) : line.label}</td>
              <td className="py-1.5 pr-3 text-right font-mono">{formatMoney(line.value)}</td>
              <td className="space-x-2 py-1.5">
                <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
                {line.note && <span className="text-caption text-muted">{line.note}</span>}
                {link?.("Cadastrar agora →")}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
