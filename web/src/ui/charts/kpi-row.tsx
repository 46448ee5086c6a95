// A row of at most five key figures. Screens with more put the rest in secondary metric cards.
import type { ReactNode } from "react";
import { Card, CardDescription, CardLabel, CardMetric } from "@/ui/widgets/card";
import { KPI_GRID } from "@/ui/widgets/skeletons";

export interface KpiItem {
  id: string;
  label: ReactNode;
  value: ReactNode;
  description?: ReactNode;
}

export const KPI_ROW_LIMIT = 5;

export function LinhaDeKpis({ items }: { items: KpiItem[] }) {
  if (items.length > KPI_ROW_LIMIT) {
    throw new Error(
      `LinhaDeKpis aceita no máximo ${KPI_ROW_LIMIT} itens e recebeu ${items.length} (${items.map((item) => item.id).join(", ")}). ` +
        "Agrupe os números ou mova o restante para o escopo de métrica secundária.",
    );
  }
  return (
    <div className={KPI_GRID} data-kpi-row="">
      {items.map((item) => (
        <Card key={item.id} kind="grade" density="compact" data-kpi={item.id}>
          <CardLabel>{item.label}</CardLabel>
          <CardMetric value={item.value} />
          {item.description !== undefined && <CardDescription muted>{item.description}</CardDescription>}
        </Card>
      ))}
    </div>
  );
}
