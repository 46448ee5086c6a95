// The cells of the stalled products table that are sentences rather than figures.
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { longDayLabel } from "@/ui/format/dates";
import type { StalledProduct } from "./records";

export { stoppedProductExplanation, stoppedReason } from "@/domain/labels/sales";

export const STALLED_PAGE_SIZE = 20;

export function previousSalesText(row: StalledProduct): string {
  if (row.previousUnits === null) return "não se aplica";
  return `${formatCount(row.previousUnits)} un. · ${formatMoney(row.previousRevenue)}`;
}

export function previousLossesText(row: StalledProduct): string {
  const parts: string[] = [];
  if ((row.previousCancelledUnits ?? 0) > 0) {
    parts.push(`${formatCount(row.previousCancelledUnits)} un. canceladas · ${formatMoney(row.previousCancelledRevenue)}`);
  }
  if ((row.previousRefundedRevenue ?? 0) > 0) parts.push(`${formatMoney(row.previousRefundedRevenue)} devolvidos`);
  return parts.length === 0 ? "nenhuma" : parts.join(" · ");
}

export const lastSaleText = (row: StalledProduct) => (row.lastSaleDate === null ? "nunca" : longDayLabel(row.lastSaleDate));

// "Mostrando os 20 de maior receita perdida, de 57 anúncios parados encontrados."; none when every
// stalled listing came back.
export function stalledShownNote(shown: number, total: number | null): string | undefined {
  if (total === null || total <= shown) return undefined;
  return `Mostrando os ${formatCount(shown)} de maior receita perdida, de ${formatCount(total)} anúncios parados encontrados.`;
}
