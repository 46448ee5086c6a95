// The shared list table: sortable columns, filters, page navigation, CSV export of what is shown,
// a sideways-scrolling box that fades its hidden edges, a card list on narrow windows and
// expandable row details.
import { Fragment, useCallback, useLayoutEffect, useRef, useState, type Key, type ReactNode } from "react";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { FIELD_CLASS, Select } from "@/ui/widgets/fields";
import { exportColumns, type Column } from "./columns";
import { edgeFade, edgeFadeMask, type EdgeFade } from "./edge-fade";
import { saveCsv } from "./save-csv";
import { nextSort, sortRows, type SortState } from "./sort";
import { NARROW_WINDOW_QUERY, useMediaQuery } from "./use-media-query";
import { EmptyStateCard } from "./value-cells";

export type { Column } from "./columns";

export interface SearchFilter {
  kind: "search";
  ariaLabel: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
}

export interface SelectFilter {
  kind?: "select";
  key: string;
  ariaLabel: string;
  value: string;
  onChange: (value: string) => void;
  options: { value: string; label: string }[];
  allLabel?: string;
}

export type TableFilter = SearchFilter | SelectFilter;

export interface Pagination {
  page: number;
  pageCount: number;
  onPrevious: () => void;
  onNext: () => void;
  disabled?: boolean;
}

export interface DataTableProps<Row> {
  columns: Column<Row>[];
  rows: Row[];
  rowKey: (row: Row) => Key;
  minWidthClassName?: string;
  emptyState: { title: string; description?: ReactNode; action?: ReactNode };
  renderRowDetail?: (row: Row) => ReactNode;
  isRowExpanded?: (row: Row) => boolean;
  initialSort?: SortState;
  // A sort held by the owner, who hands the rows already in its order (a list sorted whole, then
  // cut into pages): the table draws the headers from it and reports clicks, and leaves the rows as
  // given. Without `onSortChange` the table keeps its own, from `initialSort`.
  sort?: SortState | null;
  onSortChange?: (sort: SortState) => void;
  cellPaddingClassName?: string;
  mobileRow?: (row: Row) => ReactNode;
  filters?: TableFilter[];
  pagination?: Pagination;
  density?: "comfortable" | "compact";
  exportFilename?: string;
}

export const EXPORT_FAILED_MESSAGE = "Falha ao exportar o arquivo.";

export function FiltersBar({ filters }: { filters: TableFilter[] }) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      {filters.map((filter, i) =>
        filter.kind === "search" ? (
          <input
            key={`search-${i}`}
            type="search"
            aria-label={filter.ariaLabel}
            placeholder={filter.placeholder}
            value={filter.value}
            onChange={(event) => filter.onChange(event.target.value)}
            className={cx(FIELD_CLASS, "h-10 w-64 min-w-56 shrink")}
          />
        ) : (
          <Select key={filter.key} aria-label={filter.ariaLabel} value={filter.value} onChange={(event) => filter.onChange(event.target.value)}>
            <option value="">{filter.allLabel ?? "Todos"}</option>
            {filter.options.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </Select>
        ),
      )}
    </div>
  );
}

export function PageNavigation({ page, pageCount, onPrevious, onNext, disabled = false }: Pagination) {
  return (
    <nav aria-label="Paginação" className="flex items-center gap-2">
      <span className="font-mono text-caption text-muted">
        Página {page} de {pageCount}
      </span>
      <Button size="sm" variant="ghost" onClick={onPrevious} disabled={disabled || page <= 1}>
        Página anterior
      </Button>
      <Button size="sm" variant="ghost" onClick={onNext} disabled={disabled || page >= pageCount}>
        Próxima página
      </Button>
    </nav>
  );
}

function errorText(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return message.trim() === "" ? EXPORT_FAILED_MESSAGE : message;
}

function ExportButton<Row>({ fileName, columns, rows, paginated }: { fileName: string; columns: Column<Row>[]; rows: Row[]; paginated: boolean }) {
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const run = async () => {
    setSaving(true);
    setFailure(null);
    try {
      await saveCsv(fileName, columns, rows);
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setSaving(false);
    }
  };
  return (
    <div className="flex items-center gap-2">
      {failure && (
        <span role="alert" className="text-caption text-negative">
          {failure}
        </span>
      )}
      <Button size="sm" variant="unselected" onClick={run} disabled={saving || rows.length === 0}>
        {saving ? "Exportando…" : paginated ? "Exportar página" : "Exportar CSV"}
      </Button>
    </div>
  );
}

function SortTriangle({ direction, active }: { direction: "asc" | "desc"; active: boolean }) {
  return (
    <span aria-hidden="true" className={cx("text-[10px]", active ? "text-ink" : "text-muted opacity-40")}>
      {active && direction === "desc" ? "▼" : "▲"}
    </span>
  );
}

// Measures the box on scroll, on resize and when its content changes shape. The box comes and goes
// with the layout (no rows, narrow window), so it is watched from the moment it is attached.
function useEdgeFade(rowCount: number, columnCount: number) {
  const box = useRef<HTMLDivElement | null>(null);
  const observer = useRef<ResizeObserver | null>(null);
  const [fade, setFade] = useState<EdgeFade>(null);
  const measure = useCallback(() => {
    if (box.current) setFade(edgeFade(box.current));
  }, []);
  const boxRef = useCallback(
    (element: HTMLDivElement | null) => {
      observer.current?.disconnect();
      observer.current = null;
      box.current = element;
      if (!element) return;
      if (typeof ResizeObserver === "function") {
        observer.current = new ResizeObserver(measure);
        observer.current.observe(element);
        if (element.firstElementChild) observer.current.observe(element.firstElementChild);
      }
      measure();
    },
    [measure],
  );
  useLayoutEffect(measure, [measure, rowCount, columnCount]);
  return { boxRef, fade, measure };
}

export function DataTable<Row>({
  columns,
  rows,
  rowKey,
  minWidthClassName,
  emptyState,
  renderRowDetail,
  isRowExpanded,
  initialSort,
  sort: heldSort,
  onSortChange,
  cellPaddingClassName,
  mobileRow,
  filters,
  pagination,
  density = "comfortable",
  exportFilename,
}: DataTableProps<Row>) {
  const [ownSort, setOwnSort] = useState<SortState | null>(initialSort ?? null);
  const held = onSortChange !== undefined;
  const sort = held ? (heldSort ?? null) : ownSort;
  const narrow = useMediaQuery(NARROW_WINDOW_QUERY);
  const { boxRef, fade, measure } = useEdgeFade(rows.length, columns.length);

  const sorted = held ? rows : sortRows(rows, sort, (key) => columns.find((column) => column.key === key)?.sort);
  const sortBy = (key: string) => {
    if (held) onSortChange(nextSort(sort, key));
    else setOwnSort((current) => nextSort(current, key));
  };
  const hasFilters = (filters?.length ?? 0) > 0;
  const canExport = exportFilename !== undefined && exportColumns(columns).length > 0;

  if (rows.length === 0) {
    return (
      <div className="space-y-3">
        {hasFilters && <FiltersBar filters={filters!} />}
        <EmptyStateCard title={emptyState.title} description={emptyState.description} action={emptyState.action} />
      </div>
    );
  }

  const toolbar =
    hasFilters || pagination || canExport ? (
      <div data-table-toolbar="" className="mb-3 flex flex-wrap items-center justify-between gap-3">
        <div className="min-w-0 flex-1">{hasFilters && <FiltersBar filters={filters!} />}</div>
        <div className="flex flex-wrap items-center gap-3">
          {pagination && <PageNavigation {...pagination} />}
          {canExport && <ExportButton fileName={exportFilename!} columns={columns} rows={sorted} paginated={pagination !== undefined} />}
        </div>
      </div>
    ) : null;

  if (narrow && mobileRow) {
    return (
      <Card data-table-layout="cards">
        {toolbar}
        <ul className="divide-y divide-line">
          {sorted.map((row) => (
            <li key={rowKey(row)} className="py-3">
              {mobileRow(row)}
            </li>
          ))}
        </ul>
        {pagination && (
          <div className="mt-3 flex justify-end">
            <PageNavigation {...pagination} />
          </div>
        )}
      </Card>
    );
  }

  const padding = cellPaddingClassName ?? cx("px-3", density === "compact" ? "py-2" : "py-3");
  const mask = edgeFadeMask(fade);

  return (
    <Card data-table-layout="table">
      {toolbar}
      <div
        ref={boxRef}
        tabIndex={0}
        onScroll={measure}
        data-fade={fade ?? undefined}
        className="overflow-x-auto focus-visible:outline-2 focus-visible:outline-accent"
        style={mask ? { maskImage: mask, WebkitMaskImage: mask } : undefined}
      >
        <table className={cx("w-full border-collapse text-body", minWidthClassName)}>
          <thead>
            <tr className="border-b border-line">
              {columns.map((column) => {
                const active = sort?.key === column.key && column.sort !== undefined;
                const ariaSort = column.sort === undefined ? undefined : active ? (sort!.direction === "asc" ? "ascending" : "descending") : "none";
                return (
                  <th
                    key={column.key}
                    scope="col"
                    aria-sort={ariaSort}
                    className={cx(
                      "px-3 py-2 text-label font-medium whitespace-nowrap text-muted uppercase",
                      column.align === "right" ? "text-right" : "text-left",
                      column.headerClassName,
                    )}
                  >
                    {column.sort !== undefined ? (
                      <button
                        type="button"
                        onClick={() => sortBy(column.key)}
                        className={cx("inline-flex items-center gap-1 uppercase hover:text-ink", column.align === "right" && "flex-row-reverse")}
                      >
                        <span>{column.header}</span>
                        <SortTriangle direction={active ? sort!.direction : "asc"} active={active} />
                      </button>
                    ) : (
                      column.header
                    )}
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody>
            {sorted.map((row) => {
              const key = rowKey(row);
              const expanded = renderRowDetail !== undefined && isRowExpanded?.(row) === true;
              // Keyed as a pair, so a row that moves keeps its cells' and its detail's state.
              return (
                <Fragment key={key}>
                  <tr className="border-b border-line last:border-b-0">
                    {columns.map((column) => (
                      <td key={column.key} className={cx(padding, column.align === "right" && "text-right", column.cellClassName)}>
                        {column.cell(row)}
                      </td>
                    ))}
                  </tr>
                  {expanded ? (
                    <tr data-row-detail="">
                      <td colSpan={columns.length} className="bg-surface-2 px-3 py-3">
                        {renderRowDetail(row)}
                      </td>
                    </tr>
                  ) : null}
                </Fragment>
              );
            })}
          </tbody>
        </table>
      </div>
      {pagination && (
        <div className="mt-3 flex justify-end">
          <PageNavigation {...pagination} />
        </div>
      )}
    </Card>
  );
}
