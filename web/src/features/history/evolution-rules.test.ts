import { describe, expect, it } from "vitest";
import { csvText } from "@/ui/table/columns";
import { chartRows, EVOLUTION_CSV_COLUMNS, type HistoryDay } from "./evolution-rules";

const SERIES: HistoryDay[] = [
  { date: "2026-12-01", covered: true, activeListings: 10, totalAvailableQty: 0, weightedAvgPrice: 99.9 },
  // An uncovered day whose values the server left in: they are no reading.
  { date: "2026-12-02", covered: false, activeListings: 0, totalAvailableQty: 0, weightedAvgPrice: 0 },
];

describe("the catalogue evolution", () => {
  it("empties the values of uncovered days, in the charts and in the CSV", () => {
    const rows = chartRows(SERIES);
    expect(rows[0]).toEqual(SERIES[0]);
    expect(rows[1]).toEqual({ date: "2026-12-02", covered: false, activeListings: null, totalAvailableQty: null, weightedAvgPrice: null });
    expect(csvText(EVOLUTION_CSV_COLUMNS, rows)).toBe(
      "\uFEFFData;Anúncios ativos;Estoque total;Preço médio ponderado\r\n2026-12-01;10;0;99.9\r\n2026-12-02;;;\r\n",
    );
  });
});
