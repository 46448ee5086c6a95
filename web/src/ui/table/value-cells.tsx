// Small cells shared by the tables: a listing's identity, a measured value and the empty state.
import type { ReactNode } from "react";
import { formatCount, formatMoney, formatRatio } from "@/ui/format/numbers";
import { EmptyState } from "@/ui/widgets/card";
import { ListingTitleLine, type ListingTitleLineProps } from "@/ui/widgets/listing-title";

export function ListingIdentityCell(props: ListingTitleLineProps) {
  return <ListingTitleLine {...props} />;
}

export type Measure =
  | { tipo: "exato"; valor: number }
  | { tipo: "peloMenos"; valor: number; motivo: string }
  | { tipo: "naoMedido"; motivo: string };

export type MeasureFormat = "dinheiro" | "razao" | "contagem";

export function formatMeasureValue(value: number, format: MeasureFormat): string {
  switch (format) {
    case "dinheiro":
      return formatMoney(value);
    case "razao":
      return formatRatio(value);
    case "contagem":
      return formatCount(value);
  }
}

// The largest type size whose estimated width of the text (characters × size × 0.575) fits 198 px.
const VALUE_SIZES_PX = [26, 20] as const;
const VALUE_MAX_WIDTH_PX = 198;

export function measuredValueFontSize(text: string): 26 | 20 | 16 {
  const characters = [...text].length;
  for (const size of VALUE_SIZES_PX) if (characters * size * 0.575 <= VALUE_MAX_WIDTH_PX) return size;
  return 16;
}

const VALUE_CLASS = { 26: "text-numeric-lg", 20: "text-title", 16: "text-numeric" } as const;

export function MeasuredValueCell({ measure, format }: { measure: Measure; format: MeasureFormat }) {
  if (measure.tipo === "naoMedido") {
    return (
      <span data-measure="naoMedido" title={measure.motivo} className="text-body text-unmeasured-ink italic">
        não medido
      </span>
    );
  }
  const text = formatMeasureValue(measure.valor, format);
  const size = measuredValueFontSize(text);
  return (
    <span data-measure={measure.tipo} title={measure.tipo === "peloMenos" ? measure.motivo : undefined} className="inline-flex flex-col">
      {measure.tipo === "peloMenos" && <span className="text-caption text-muted">pelo menos</span>}
      <span
        data-value-size={size}
        className={`font-mono font-extrabold whitespace-nowrap text-ink tabular-nums ${VALUE_CLASS[size]}`}
        style={{ fontSize: `${size}px` }}
      >
        {text}
      </span>
    </span>
  );
}

export function EmptyStateCard({ title, description, action }: { title: string; description?: ReactNode; action?: ReactNode }) {
  return <EmptyState title={title} description={description} action={action} />;
}
