// The account's daily catalogue evolution as the card shows it: the chart rows, where a day without
// capture has no values (a gap in the lines, never a zero), and the CSV of the same rows.
import type { CoverageDay } from "@/domain/listings/coverage";
import type { Column } from "@/ui/table/columns";

export interface HistoryDay extends CoverageDay {
  activeListings: number | null;
  totalAvailableQty: number | null;
  weightedAvgPrice: number | null;
}

export interface AccountHistory {
  accountName: string | null;
  dateFrom: string | null;
  dateTo: string | null;
  coverageStartDate: string | null;
  series: HistoryDay[];
}

// Uncovered days keep their date and lose their values, whatever the server put in them.
export const chartRows = (series: readonly HistoryDay[]): HistoryDay[] =>
  series.map((day) =>
    day.covered ? day : { date: day.date, covered: false, activeListings: null, totalAvailableQty: null, weightedAvgPrice: null },
  );

const exported = (key: string, header: string, value: (day: HistoryDay) => string | number | null): Column<HistoryDay> => ({
  key,
  header,
  cell: () => null,
  exportValue: value,
});

export const EVOLUTION_CSV_COLUMNS: Column<HistoryDay>[] = [
  exported("date", "Data", (day) => day.date),
  exported("activeListings", "Anúncios ativos", (day) => day.activeListings),
  exported("totalAvailableQty", "Estoque total", (day) => day.totalAvailableQty),
  exported("weightedAvgPrice", "Preço médio ponderado", (day) => day.weightedAvgPrice),
];
