// The rules of "Categorias": the dimensions, how a segment is named, the cards, the two charts of
// the page, the search within the page, the paging and the notes about what the numbers leave out.
import type { Tone } from "@/domain/labels/tone";
import { formatCount, formatMoney, formatNumber, formatPercent } from "@/ui/format/numbers";
import type { BreakdownAnswer, BreakdownSegment } from "./analysis-records";
import { serverPaging, type ServerPaging } from "./sales-rules";

export type Dimension = "category" | "domain" | "listing_type" | "logistic_type";

export const DIMENSIONS: readonly { value: Dimension; label: string; hint: string }[] = [
  { value: "category", label: "Categoria", hint: "A categoria do Mercado Livre em que o anúncio está hoje." },
  { value: "domain", label: "Ramo", hint: "Agrupamento acima da categoria — junta categorias irmãs." },
  { value: "listing_type", label: "Tipo de anúncio", hint: "Clássico, Premium e demais tipos de exposição." },
  { value: "logistic_type", label: "Logística", hint: "Full, Coleta, Flex e demais formas de envio." },
];

export const dimensionInfo = (value: Dimension) => DIMENSIONS.find((d) => d.value === value) ?? DIMENSIONS[0];

export const UNCLASSIFIED = "Não classificado";
export const NO_SALES_NOTE = "sem faturamento no período";

export function segmentLabel(segment: { key: string | null; label: string | null }, dimension: Dimension): string {
  if (segment.label !== null) return segment.label;
  if (segment.key === null) return UNCLASSIFIED;
  return dimension === "category" ? `Categoria sem nome sincronizado (código ${segment.key})` : segment.key;
}

export const segmentPath = (segment: { path: string[] }) => segment.path.join(" › ");

// In the export the path follows the label.
export function segmentExportValue(segment: BreakdownSegment, dimension: Dimension): string {
  const label = segmentLabel(segment, dimension);
  const path = segmentPath(segment);
  return path === "" ? label : `${label} (${path})`;
}

const TREND: Record<string, { label: string; tone: Tone }> = {
  up: { label: "Subiu", tone: "positive" },
  down: { label: "Caiu", tone: "negative" },
  flat: { label: "Estável", tone: "neutral" },
  new: { label: "Novo no período", tone: "positive" },
  lost: { label: "Parou de vender", tone: "negative" },
  unknown: { label: "Sem comparação", tone: "neutral" },
};

export const segmentTrend = (trend: string | null) => TREND[trend !== null && Object.hasOwn(TREND, trend) ? trend : "unknown"];

// A figure, or the note that says it was not measured: an absent count is never shown as zero.
export interface CardFigure {
  id: string;
  label: string;
  value: string;
  unmeasured?: boolean;
}

export function breakdownCards(answer: BreakdownAnswer): CardFigure[] {
  const classified = answer.classifiedPercent;
  return [
    { id: "revenue", label: "Faturamento", value: formatMoney(answer.totals.revenue) },
    { id: "units", label: "Unidades", value: formatCount(answer.totals.units) },
    { id: "keys", label: `${answer.dimensionLabel ?? "Recorte"}s com venda`, value: formatCount(answer.totals.distinctKeys) },
    classified === null
      ? { id: "classified", label: "Classificado", value: NO_SALES_NOTE, unmeasured: true }
      : { id: "classified", label: "Classificado", value: formatPercent(classified, 1) },
  ];
}

export const CHART_ROWS = 8;

export interface SegmentBar extends Record<string, unknown> {
  name: string;
  revenue: number | null;
}

// The first eight of the page, in the answer's order.
export const segmentBars = (rows: readonly BreakdownSegment[], dimension: Dimension): SegmentBar[] =>
  rows.slice(0, CHART_ROWS).map((row) => ({ name: segmentLabel(row, dimension), revenue: row.revenue }));

export const barsHeight = (bars: number) => Math.max(180, bars * 34);

const atLeastZero = (value: number | null) => Math.max(0, value ?? 0);

// The first eight as slices; the rest of the page and the unclassified part as "Outros".
export function segmentSlices(rows: readonly BreakdownSegment[], unclassifiedRevenue: number | null, dimension: Dimension) {
  const slices = rows
    .slice(0, CHART_ROWS)
    .map((row, i) => ({ key: row.key ?? `linha-${i}`, label: segmentLabel(row, dimension), value: atLeastZero(row.revenue) }));
  const rest = rows.slice(CHART_ROWS).reduce((sum, row) => sum + atLeastZero(row.revenue), 0) + atLeastZero(unclassifiedRevenue);
  return rest > 0 ? [...slices, { key: "outros", label: "Outros", value: rest }] : slices;
}

// The typed text, trimmed and lower-cased, in the label or the key.
export function searchSegments(rows: readonly BreakdownSegment[], text: string, dimension: Dimension): BreakdownSegment[] {
  const needle = text.trim().toLowerCase();
  if (needle === "") return [...rows];
  return rows.filter((row) => segmentLabel(row, dimension).toLowerCase().includes(needle) || (row.key ?? "").toLowerCase().includes(needle));
}

export type SearchNotice = { kind: "empty"; text: string } | { kind: "status"; text: string };

// The search only sees the loaded page: it says so when it hides rows and other pages exist.
export function searchNotice(
  searching: boolean,
  hidden: number,
  visible: number,
  paging: Pick<ServerPaging, "page" | "pageCount">,
): SearchNotice | undefined {
  if (!searching || paging.pageCount <= 1 || hidden <= 0) return undefined;
  const where = `desta página (${paging.page} de ${paging.pageCount})`;
  if (visible === 0) {
    return {
      kind: "empty",
      text: `Nenhum recorte ${where} casa com a busca — ela considera só a página carregada, não a conta inteira. Troque de página ou limpe a busca para ver outros recortes.`,
    };
  }
  return { kind: "status", text: `A busca esconde ${hidden} ${hidden === 1 ? "recorte" : "recortes"} ${where} — ela considera só a página atual, não a conta inteira.` };
}

export const BREAKDOWN_PAGE_SIZE = 30;

export const breakdownPaging = (offset: number, answer: BreakdownAnswer): ServerPaging =>
  serverPaging(offset, answer.pagination.matched, answer.pagination.nextOffset, answer.pagination.limit ?? BREAKDOWN_PAGE_SIZE);

export const ORDERS_OVERLAP_NOTE =
  "A soma da coluna de pedidos passa do total do período: um pedido com itens de mais de um recorte conta em cada um. Faturamento e unidades não têm esse efeito — são alocados e fecham com o total.";

export function breakdownLimitations(answer: BreakdownAnswer): string[] {
  const lines = [...answer.limitations];
  const total = answer.totals.orders;
  if (total !== null && !answer.pagination.hasMore) {
    const orders = answer.rows.reduce((sum, row) => sum + (row.orders ?? 0), 0) + (answer.unclassified?.orders ?? 0);
    if (orders > total) lines.push(ORDERS_OVERLAP_NOTE);
  }
  if (answer.rows.length > CHART_ROWS) {
    lines.push(`O gráfico mostra os ${CHART_ROWS} maiores por faturamento; a tabela abaixo tem todos os ${answer.rows.length} desta página.`);
  }
  return lines;
}

export function emptyBreakdown(answer: BreakdownAnswer, offset: number, dimension: Dimension): { title: string; description: string } | undefined {
  if (answer.totals.revenue === null) {
    return {
      title: "Sem cobertura de pedidos nesta conta",
      description:
        "Ainda não há pedidos sincronizados para recortar. Isto é diferente de não ter vendido — quando a sincronização alcançar o período, os números aparecem aqui.",
    };
  }
  if (offset === 0 && answer.rows.length === 0 && answer.unclassified === null) {
    return {
      title: `Nenhum recorte de ${dimensionInfo(dimension).label.toLowerCase()} com venda no período`,
      description: "Houve cobertura de pedidos, mas nenhuma venda classificada neste recorte. Tente um período maior ou outra dimensão.",
    };
  }
  return undefined;
}

export const UNSELECTABLE_SEGMENT = "recorte sem código, não há o que citar no chat";

// How a chosen segment is cited to the chat: its key beside the label, unless they are the same.
export function segmentHandOverLabel(segment: BreakdownSegment, dimension: Dimension): string {
  const label = segmentLabel(segment, dimension);
  return segment.key === null || segment.key === label ? label : `${label} (${segment.key})`;
}

export const segmentsScreenName = (dimensionLabel: string | null) =>
  `Vendas · Categorias — recorte por ${(dimensionLabel ?? "categoria").toLowerCase()}`;

export const headerCheckLabel = (n: number, searching: boolean) =>
  searching ? `Selecionar os ${n} recortes que a busca mostra nesta página` : `Selecionar os ${n} recortes desta página`;

// "Contrib.": the margin needs costs, and a percent needs revenue.
export function contributionText(margin: BreakdownSegment["margin"]): { text: string; unmeasured: boolean } {
  if (margin === null) return { text: "sem custo cadastrado", unmeasured: true };
  if (margin.contributionPercent === null) return { text: "sem venda para calcular", unmeasured: true };
  return { text: formatPercent(margin.contributionPercent, 1), unmeasured: false };
}

export function adsText(adSpend: BreakdownSegment["adSpend"]): { money: string; tacos: string } | { unmeasured: string } {
  if (adSpend === null) return { unmeasured: "sem leitura de Ads" };
  const tacos = adSpend.tacosPercent === null ? "sem TACOS (sem receita)" : `TACOS ${formatPercent(adSpend.tacosPercent, 1)}`;
  return { money: formatMoney(adSpend.investment), tacos };
}

export const changeOfSegment = (percent: number | null) => (percent === null ? null : `${percent > 0 ? "+" : ""}${formatNumber(percent, 1)}%`);
