// The shared data table over a list sorted and paged in the page: the whole list is sorted, then
// cut into pages, so page 2 continues page 1's order. The sort is held here and the table only
// reports header clicks; a new sort goes back to page 1.
import { useState } from "react";
import { DataTable, type DataTableProps } from "@/ui/table/data-table";
import { sortRows, type SortState } from "@/ui/table/sort";
import { clampPage, pageCount, pageRows } from "./ads-rules";

export interface PagedTableProps<Row> extends Omit<DataTableProps<Row>, "pagination" | "initialSort" | "sort" | "onSortChange"> {
  pageSize: number;
  // The page returns to 1 when any of these changes (search, filter, campaign, period, data).
  resetOn: readonly unknown[];
}

const sameList = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((value, i) => Object.is(value, b[i]));

export function PagedTable<Row>({ pageSize, resetOn, rows, columns, ...table }: PagedTableProps<Row>) {
  const [sort, setSort] = useState<SortState | null>(null);
  const [page, setPage] = useState(1);
  const [seen, setSeen] = useState(resetOn);
  if (!sameList(seen, resetOn)) {
    setSeen(resetOn);
    setPage(1);
  }

  const sorted = sortRows(rows, sort, (key) => columns.find((column) => column.key === key)?.sort);
  const current = clampPage(page, sorted.length, pageSize);
  const count = pageCount(sorted.length, pageSize);
  return (
    <DataTable
      {...table}
      columns={columns}
      rows={pageRows(sorted, current, pageSize)}
      sort={sort}
      onSortChange={(next) => {
        setSort(next);
        setPage(1);
      }}
      pagination={{ page: current, pageCount: count, onPrevious: () => setPage(Math.max(1, current - 1)), onNext: () => setPage(Math.min(count, current + 1)) }}
    />
  );
}
