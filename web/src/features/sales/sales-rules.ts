// The sales overview's own rules: header lines, sales states, the headline cards, the category
// slices, the products page and its filters, and the margin of a listing.
import { changeText, NO_COMPARISON_BASE, salesState, type ChangeText } from "@/domain/sales/change-text";
import type { FinancialProduct } from "@/domain/sales/records";
import { formatCount, formatMoney, formatNumber, formatPercent, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import type { Pagination } from "@/ui/table/data-table";

export { salesState, type SalesState } from "@/domain/sales/change-text";

// "05/03" from "2026-03-05"; a text that does not split into three parts stays as it is.
function dayMonth(day: string): string {
  const parts = day.split("-");
  return parts.length === 3 ? `${parts[2]}/${parts[1]}` : day;
}

export function periodMetaLine(period: { from?: unknown; to?: unknown; days?: unknown }): string | undefined {
  if (typeof period.from !== "string" || typeof period.to !== "string") return undefined;
  const days = isFiniteNumber(period.days) ? period.days : null;
  const tail = days === null ? "" : ` · ${formatCount(days)} ${days === 1 ? "dia" : "dias"}`;
  return `${dayMonth(period.from)} a ${dayMonth(period.to)}${tail}`;
}

const DAY_HOURS_MS = 24 * 3_600_000;
const freshnessFormat = new Intl.DateTimeFormat("pt-BR", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });

// "pedidos de 05/03, 14:07"; warning once a day or more has passed.
export function ordersFreshness(lastSuccessAt: unknown, now: Date): { text: string; tone: "neutral" | "warning" } | undefined {
  if (typeof lastSuccessAt !== "string" || lastSuccessAt.trim() === "") return undefined;
  const at = new Date(lastSuccessAt);
  if (Number.isNaN(at.getTime())) return undefined;
  return { text: `pedidos de ${freshnessFormat.format(at)}`, tone: now.getTime() - at.getTime() >= DAY_HOURS_MS ? "warning" : "neutral" };
}

export interface HeadlineFigure {
  id: string;
  label: string;
  value: string;
  change: ChangeText;
}

export interface OverviewTotals {
  revenue?: unknown;
  revenueChangePercent?: unknown;
  units?: unknown;
  unitsChangePercent?: unknown;
  orders?: unknown;
  ordersChangePercent?: unknown;
  averageTicket?: unknown;
  averageTicketChangePercent?: unknown;
  itemsSold?: unknown;
  conversionRate?: unknown;
  previousConversionRate?: unknown;
  conversionRateChangePercent?: unknown;
}

export interface HeadlineInput {
  state: unknown;
  previousExplicit: boolean;
  totals: OverviewTotals;
  checkedListings: unknown;
  visitsNote: unknown;
}

const num = (value: unknown) => (isFiniteNumber(value) ? value : null);
const NEUTRAL = (text: string): ChangeText => ({ text, tone: "neutral" });
const UNREAD: ChangeText = NEUTRAL(NO_COMPARISON_BASE);

export const CONVERSION_DEFAULT_NOTE = "Pedidos contados (inclui cancelado) ÷ visitas somadas (visits_daily) no período.";

export function conversionFigure({ state, previousExplicit, totals, checkedListings, visitsNote }: HeadlineInput): HeadlineFigure & { note: string } {
  const readable = salesState(state).readable;
  const rate = readable ? num(totals.conversionRate) : null;
  const value = rate !== null ? formatPercent(rate, 1) : readable && (num(checkedListings) ?? 0) > 0 ? "ainda coletando" : MISSING;
  const change = !readable
    ? UNREAD
    : num(totals.previousConversionRate) !== null
      ? changeText(num(totals.conversionRateChangePercent), previousExplicit)
      : NEUTRAL("pedidos ÷ visitas do período");
  const note = readable && typeof visitsNote === "string" && visitsNote.trim() !== "" ? visitsNote : CONVERSION_DEFAULT_NOTE;
  return { id: "conversion", label: "Conversão", value, change, note };
}

// The main figure and the five compact ones; nothing is read while the state is not readable.
export function headlineFigures(input: HeadlineInput): { main: HeadlineFigure; cards: (HeadlineFigure & { note?: string })[] } {
  const readable = salesState(input.state).readable;
  const { totals, previousExplicit } = input;
  const figure = (id: string, label: string, value: unknown, format: (v: number | null) => string, change: unknown): HeadlineFigure => ({
    id,
    label,
    value: readable ? format(num(value)) : MISSING,
    change: readable ? changeText(num(change), previousExplicit) : UNREAD,
  });
  return {
    main: figure("revenue", "Faturamento do período", totals.revenue, formatMoney, totals.revenueChangePercent),
    cards: [
      figure("units", "Unidades vendidas", totals.units, (v) => formatNumber(v, 0), totals.unitsChangePercent),
      figure("orders", "Pedidos", totals.orders, (v) => formatNumber(v), totals.ordersChangePercent),
      figure("ticket", "Ticket médio", totals.averageTicket, formatMoney, totals.averageTicketChangePercent),
      {
        id: "items",
        label: "Anúncios que venderam",
        value: readable ? formatNumber(num(totals.itemsSold)) : MISSING,
        change: readable ? NEUTRAL("no período selecionado") : UNREAD,
      },
      conversionFigure(input),
    ],
  };
}

export interface CategorySlice {
  key: string;
  label: string;
  value: number;
}

// Each category as a slice (negative revenue counts as none) and what the categories leave of the
// period's revenue as "Outros".
export function categorySlices(rows: readonly { key?: unknown; label?: unknown; revenue?: unknown }[], totalRevenue: unknown): CategorySlice[] {
  const text = (v: unknown) => (typeof v === "string" && v.trim() !== "" ? v : undefined);
  const slices = rows.map((row) => ({
    key: text(row.key) ?? "sem-categoria",
    label: text(row.label) ?? text(row.key) ?? "Sem categoria",
    value: Math.max(0, num(row.revenue) ?? 0),
  }));
  const total = num(totalRevenue);
  const rest = total === null ? 0 : total - slices.reduce((sum, slice) => sum + slice.value, 0);
  return rest > 0 ? [...slices, { key: "outros", label: "Outros", value: rest }] : slices;
}

export function classifiedNote(classifiedPercent: unknown): string | undefined {
  const p = num(classifiedPercent);
  if (p === null || p >= 100) return undefined;
  return `${formatNumber(p, 1)}% do faturamento do período foi possível classificar por categoria; o restante está incluído em "Outros".`;
}

export const PRODUCTS_PAGE_SIZE = 50;

export interface ServerPaging {
  page: number;
  pageCount: number;
  previous: number | null;
  next: number | null;
}

export function serverPaging(offset: number, matched: unknown, nextOffset: unknown, size = PRODUCTS_PAGE_SIZE): ServerPaging {
  const pageCount = Math.max(1, Math.ceil((num(matched) ?? 0) / size));
  return {
    page: Math.min(pageCount, Math.floor(offset / size) + 1),
    pageCount,
    previous: offset > 0 ? Math.max(0, offset - size) : null,
    next: num(nextOffset),
  };
}

// The table's page controls for a server page: no step past either end, none while fetching.
export function pageControls(paging: ServerPaging, setOffset: (offset: number) => void, fetching: boolean): Pagination {
  return {
    page: paging.page,
    pageCount: paging.pageCount,
    onPrevious: () => paging.previous !== null && setOffset(paging.previous),
    onNext: () => paging.next !== null && setOffset(paging.next),
    disabled: fetching,
  };
}

export interface PageFilterInput {
  statusOn: boolean;
  tagOn: boolean;
  hidden: number;
  visible: number;
  page: number;
  pageCount: number;
}

export type PageFilterNotice = { kind: "status"; text: string } | { kind: "empty"; text: string };

// Filters of the loaded page say so when they hide rows and there are other pages to look at.
export function pageFilterNotice({ statusOn, tagOn, hidden, visible, page, pageCount }: PageFilterInput): PageFilterNotice | undefined {
  if (!(statusOn || tagOn) || pageCount <= 1 || hidden <= 0) return undefined;
  const both = statusOn && tagOn;
  const where = `desta página (${page} de ${pageCount})`;
  if (visible === 0) {
    return {
      kind: "empty",
      text: `Nenhum item ${where} casa com ${both ? "os filtros selecionados" : "o filtro selecionado"} — ele considera só a página carregada, não a conta inteira. Troque de página ou limpe o filtro para ver outros resultados.`,
    };
  }
  const lead = both ? "Os filtros selecionados escondem" : "O filtro selecionado esconde";
  return { kind: "status", text: `${lead} ${hidden} ${hidden === 1 ? "item" : "itens"} ${where} — considera só a página atual, não a conta inteira.` };
}

// The realised margin of a listing in percent, or none when its cost or revenue is not known.
export function marginPercent(product: FinancialProduct | undefined): number | null {
  if (!product || !product.costKnown || product.contributionBeforeAds === null) return null;
  if (product.recognizedRevenue === null || product.recognizedRevenue <= 0) return null;
  return (product.contributionBeforeAds / product.recognizedRevenue) * 100;
}

// Rounded once, to the one fraction digit shown.
export const marginText = (percent: number) => formatPercent(percent, 1);

export const productsEmptyText = (filtering: boolean) =>
  filtering ? "Nenhum anúncio vendido no período casa com os filtros ativos." : "Nenhum anúncio vendeu no período selecionado.";
