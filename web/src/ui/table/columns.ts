// What a table's column is, and which columns and values go into its CSV export.
import type { ReactNode } from "react";
import { csvLines, type CsvValue } from "./csv";
import type { SortValue } from "./sort";

export interface Column<Row> {
  key: string;
  header: ReactNode;
  cell: (row: Row) => ReactNode;
  sort?: (row: Row) => SortValue;
  exportValue?: (row: Row) => CsvValue;
  align?: "left" | "right";
  headerClassName?: string;
  cellClassName?: string;
}

export function exportColumns<Row>(columns: readonly Column<Row>[]): Column<Row>[] {
  return columns.filter((column) => column.exportValue !== undefined || column.sort !== undefined);
}

export function csvText<Row>(columns: readonly Column<Row>[], rows: readonly Row[]): string {
  const exported = exportColumns(columns);
  const header = exported.map((column) => (typeof column.header === "string" ? column.header : ""));
  const body = rows.map((row) => exported.map((column) => (column.exportValue ?? column.sort)!(row)));
  return csvLines([header, ...body]);
}
