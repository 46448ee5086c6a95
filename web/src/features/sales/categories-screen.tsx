// "Categorias": where the period's revenue came from, cut by category, domain, listing type or
// logistics; a server page of segments with its charts, its table and the way to the chat.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useNavigate } from "react-router";
import { handOverToChat, segmentsHandOverText } from "@/domain/sales/hand-over";
import { selectableIds } from "@/domain/sales/row-selection";
import { HeaderCheck, RowCheck, SelectionBar } from "@/domain/sales/selection-bar";
import { useRowSelection } from "@/domain/sales/use-row-selection";
import { BarChartFrame } from "@/ui/charts/bar-chart-frame";
import { CompositionChartFrame, sliceColor } from "@/ui/charts/composition-chart-frame";
import { PERIOD_STORAGE_KEYS, type ResolvedRange } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { formatCount, formatMoney, formatNumber, formatPercent } from "@/ui/format/numbers";
import { DataTable, PageNavigation, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Card, CardDescription, CardLabel, CardMetric, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { SkeletonKpisWithChart } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AnalysisScreen, NotesCard, Unmeasured } from "./analysis-frame";
import { breakdownQuery, topListingsQuery } from "./analysis-queries";
import type { BreakdownAnswer, BreakdownSegment } from "./analysis-records";
import {
  adsText,
  barsHeight,
  breakdownCards,
  breakdownLimitations,
  breakdownPaging,
  changeOfSegment,
  CHART_ROWS,
  contributionText,
  DIMENSIONS,
  dimensionInfo,
  emptyBreakdown,
  headerCheckLabel,
  NO_SALES_NOTE,
  searchNotice,
  searchSegments,
  segmentBars,
  segmentExportValue,
  segmentHandOverLabel,
  segmentLabel,
  segmentPath,
  segmentSlices,
  segmentsScreenName,
  segmentTrend,
  UNSELECTABLE_SEGMENT,
  type Dimension,
} from "./categories-rules";
import { pageControls } from "./sales-rules";

const TITLE = "Categorias";

// A segment with its place in the answer: the first eight carry the charts' colours.
type PageSegment = BreakdownSegment & { index: number };

const rowId = (row: PageSegment) => row.key ?? `linha-${row.index}`;

interface CutProps {
  accountId: string;
  dimension: Dimension;
  range: ResolvedRange;
}

function TopListings({ accountId, dimension, segmentKey, range }: CutProps & { segmentKey: string }) {
  const listings = useQuery(topListingsQuery(accountId, dimension, segmentKey, range));
  return (
    <div className="space-y-2" data-top-listings={segmentKey}>
      <p className="text-label text-muted uppercase">Anúncios mais vendidos deste recorte</p>
      {listings.isPending ? (
        <p role="status" className="text-caption text-muted">
          Carregando…
        </p>
      ) : listings.isError ? (
        <LoadErrorCard error={listings.error} bare />
      ) : listings.data.length === 0 ? (
        <p className="text-caption text-muted">Nenhum anúncio deste recorte vendeu no período.</p>
      ) : (
        <ul className="space-y-2">
          {listings.data.map((listing, i) => (
            <li key={listing.itemId ?? i} className="flex flex-wrap items-center justify-between gap-3">
              {listing.itemId ? (
                <ListingIdentityCell itemId={listing.itemId} title={listing.title} thumbnailUrl={listing.thumbnailUrl} linkToListing />
              ) : (
                <span className="text-muted">{listing.title ?? "anúncio sem código"}</span>
              )}
              <span className="font-mono text-caption text-ink tabular-nums">
                {formatMoney(listing.revenue)} · {formatCount(listing.units)} un.
              </span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Figures({ answer }: { answer: BreakdownAnswer }) {
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4" data-breakdown-cards="">
      {breakdownCards(answer).map((card) => (
        <Card key={card.id} kind="grade" density="compact" data-figure={card.id}>
          <CardLabel>{card.label}</CardLabel>
          {card.unmeasured ? <Unmeasured>{card.value}</Unmeasured> : <CardMetric value={card.value} scope="secondary" />}
        </Card>
      ))}
    </div>
  );
}

function Charts({ answer, dimension }: { answer: BreakdownAnswer; dimension: Dimension }) {
  const name = dimensionInfo(dimension).label.toLowerCase();
  const bars = segmentBars(answer.rows, dimension);
  return (
    <div className="grid gap-4 xl:grid-cols-2">
      <Card kind="grade" data-breakdown-bars="">
        <CardTitle>Faturamento por {name}</CardTitle>
        <CardDescription muted>os maiores da página atual</CardDescription>
        <div className="mt-3">
          <BarChartFrame
            data={bars}
            categoryKey="name"
            layout="horizontal"
            series={[{ dataKey: "revenue", label: "Faturamento", color: "var(--data-1)" }]}
            valueTickFormatter={(value) => formatNumber(value, 0)}
            tooltipValueFormatter={formatMoney}
            height={barsHeight(bars.length)}
            ariaLabel={`Faturamento por ${name}: ${bars.length} barras`}
            emptyTitle="Nada a desenhar"
            emptyDescription="Nenhum recorte com faturamento nesta página."
            animation="once"
          />
        </div>
      </Card>
      <Card kind="grade" data-breakdown-donut="">
        <CardTitle>Participação por {name}</CardTitle>
        <CardDescription muted>a mesma página, em composição</CardDescription>
        <div className="mt-3">
          <CompositionChartFrame
            slices={segmentSlices(answer.rows, answer.unclassified?.revenue ?? null, dimension)}
            ariaLabel={`Participação por ${name}`}
            valueFormatter={formatMoney}
            animation="once"
          />
        </div>
      </Card>
    </div>
  );
}

interface SegmentsProps {
  accountId: string;
  accountLabel: string;
  dimension: Dimension;
  range: ResolvedRange;
  answer: BreakdownAnswer;
  offset: number;
  setOffset: (offset: number) => void;
  fetching: boolean;
}

function SegmentsTable({ accountId, accountLabel, dimension, range, answer, offset, setOffset, fetching }: SegmentsProps) {
  const navigate = useNavigate();
  const [search, setSearch] = useState("");
  const [open, setOpen] = useState<string | null>(null);
  const searching = search.trim() !== "";
  // The chosen segments belong to this page and this search.
  const selection = useRowSelection(`${offset}|${search}`);

  const page: PageSegment[] = answer.rows.map((row, index) => ({ ...row, index }));
  const visible = searchSegments(page, search, dimension) as PageSegment[];
  const paging = breakdownPaging(offset, answer);
  const notice = searchNotice(searching, page.length - visible.length, visible.length, paging);
  const label = (row: PageSegment) => segmentLabel(row, dimension);
  const pageIds = selectableIds(visible.map((row) => ({ id: row.key, label: label(row) })));

  const columns: Column<PageSegment>[] = [
    {
      key: "select",
      header: <HeaderCheck pageIds={pageIds} selection={selection} label={headerCheckLabel(pageIds.length, searching)} />,
      cell: (row) => <RowCheck row={{ id: row.key, label: label(row), reason: UNSELECTABLE_SEGMENT }} selection={selection} />,
    },
    {
      key: "segment",
      header: answer.dimensionLabel ?? "Recorte",
      cell: (row) => (
        <span className="flex items-start gap-2">
          {row.index < CHART_ROWS && (
            <span
              aria-hidden="true"
              data-dot={row.index + 1}
              className="mt-1.5 size-2.5 shrink-0 rounded-full"
              style={{ backgroundColor: sliceColor(row.index) }}
            />
          )}
          <span className="min-w-0">
            {row.key === null ? (
              <span className="block text-ink">{label(row)}</span>
            ) : (
              <button
                type="button"
                aria-expanded={open === row.key}
                onClick={() => setOpen(open === row.key ? null : row.key)}
                className="block text-left text-accent-ink underline-offset-2 hover:underline focus-visible:outline-2 focus-visible:outline-accent"
              >
                {label(row)}
              </button>
            )}
            {row.path.length > 0 && <span className="block text-caption text-muted">{segmentPath(row)}</span>}
          </span>
        </span>
      ),
      exportValue: (row) => segmentExportValue(row, dimension),
    },
    { key: "revenue", header: "Faturamento", align: "right", cell: (row) => formatMoney(row.revenue), sort: (row) => row.revenue },
    {
      key: "share",
      header: "Part.",
      align: "right",
      cell: (row) => (row.revenueSharePercent === null ? <Unmeasured>{NO_SALES_NOTE}</Unmeasured> : formatPercent(row.revenueSharePercent, 0)),
      sort: (row) => row.revenueSharePercent,
    },
    { key: "units", header: "Unid.", align: "right", cell: (row) => formatCount(row.units), sort: (row) => row.units },
    { key: "items", header: "Anúncios", align: "right", cell: (row) => formatCount(row.items), sort: (row) => row.items },
    {
      key: "contribution",
      header: "Contrib.",
      align: "right",
      cell: (row) => {
        const c = contributionText(row.margin);
        return c.unmeasured ? <Unmeasured>{c.text}</Unmeasured> : c.text;
      },
      sort: (row) => row.margin?.contributionPercent ?? null,
      exportValue: (row) => contributionText(row.margin).text,
    },
    ...(dimension === "category"
      ? [
          {
            key: "ads",
            header: "Investimento (Ads)",
            align: "right",
            cell: (row) => {
              const ads = adsText(row.adSpend);
              if ("unmeasured" in ads) return <Unmeasured>{ads.unmeasured}</Unmeasured>;
              return (
                <span className="block">
                  <span className="block">{ads.money}</span>
                  <span className="block text-caption text-muted">{ads.tacos}</span>
                </span>
              );
            },
            sort: (row) => row.adSpend?.investment ?? null,
            exportValue: (row) => {
              const ads = adsText(row.adSpend);
              return "unmeasured" in ads ? ads.unmeasured : `${ads.money} · ${ads.tacos}`;
            },
          } satisfies Column<PageSegment>,
        ]
      : []),
    {
      key: "change",
      header: "vs. anterior",
      cell: (row) => {
        const trend = segmentTrend(row.trend);
        const change = changeOfSegment(row.revenueChangePercent);
        return (
          <span className="flex flex-wrap items-center gap-2">
            <StatusBadge tone={trend.tone}>{trend.label}</StatusBadge>
            {change && <span className="font-mono text-caption text-muted tabular-nums">{change}</span>}
          </span>
        );
      },
      sort: (row) => row.revenueChangePercent,
      exportValue: (row) => [segmentTrend(row.trend).label, changeOfSegment(row.revenueChangePercent)].filter(Boolean).join(" "),
    },
  ];

  const pagination = pageControls(paging, setOffset, fetching);

  const analyse = () => {
    const labels = page.filter((row) => row.key !== null && selection.selected.has(row.key)).map((row) => segmentHandOverLabel(row, dimension));
    if (labels.length === 0) return;
    handOverToChat(segmentsHandOverText(labels, { label: answer.accountName, id: accountId }, segmentsScreenName(answer.dimensionLabel)), navigate);
  };

  return (
    <Card kind="pagina" data-segments-table="">
      <div className="space-y-3">
        {notice?.kind === "status" && (
          <p role="status" className="text-caption text-warning" data-search-notice="">
            {notice.text}
          </p>
        )}
        <DataTable
          columns={columns}
          rows={visible}
          rowKey={rowId}
          minWidthClassName="min-w-[860px]"
          density="compact"
          filters={[{ kind: "search", ariaLabel: "Buscar por nome ou código", placeholder: "Nome ou código", value: search, onChange: setSearch }]}
          pagination={pagination}
          renderRowDetail={(row) =>
            row.key === null ? null : <TopListings accountId={accountId} dimension={dimension} segmentKey={row.key} range={range} />
          }
          isRowExpanded={(row) => row.key !== null && row.key === open}
          emptyState={{ title: "Nenhum recorte encontrado", description: notice?.kind === "empty" ? notice.text : "Nenhum recorte desta página casa com a busca." }}
          exportFilename={exportFileName([answer.dimensionLabel, accountLabel, range.dateFrom, "a", range.dateTo])}
        />
        {visible.length === 0 && paging.pageCount > 1 && (
          <div className="flex justify-end">
            <PageNavigation {...pagination} />
          </div>
        )}
        <SelectionBar selection={selection} nouns={{ singular: "recorte", plural: "recortes", scope: "nesta página" }} onAnalyse={analyse} />
      </div>
    </Card>
  );
}

function UnclassifiedCard({ part }: { part: NonNullable<BreakdownAnswer["unclassified"]> }) {
  return (
    <Card kind="pagina" data-unclassified="">
      <CardTitle>Não classificado</CardTitle>
      <CardDescription muted>Anúncio fora do catálogo sincronizado, ou sem este recorte preenchido.</CardDescription>
      <p className="mt-1 text-caption text-muted">Não entra na seleção: não é um recorte com código, é a soma do que ficou sem recorte.</p>
      <p className="mt-2 flex flex-wrap items-baseline gap-3">
        <span className="font-mono text-heading text-ink tabular-nums">{formatMoney(part.revenue)}</span>
        {part.revenueSharePercent === null ? (
          <Unmeasured>{NO_SALES_NOTE}</Unmeasured>
        ) : (
          <span className="text-body text-muted">{formatPercent(part.revenueSharePercent, 1)}</span>
        )}
      </p>
    </Card>
  );
}

// One cut (account, dimension, period): its page, search, open row and selection start afresh.
function Breakdown({ accountId, accountLabel, dimension, range }: CutProps & { accountLabel: string }) {
  const [offset, setOffset] = useState(0);
  const breakdown = useQuery(breakdownQuery(accountId, dimension, range, offset));
  if (breakdown.isPending) return <SkeletonKpisWithChart count={4} />;
  if (breakdown.isError) return <LoadErrorCard error={breakdown.error} />;
  // The page on screen, which is the one being left while the next loads.
  const { answer, offset: shown } = breakdown.data;
  const empty = emptyBreakdown(answer, shown, dimension);
  if (empty) return <EmptyState title={empty.title} description={empty.description} />;
  const limitations = breakdownLimitations(answer);
  return (
    <>
      <Figures answer={answer} />
      <Charts answer={answer} dimension={dimension} />
      <SegmentsTable
        accountId={accountId}
        accountLabel={accountLabel}
        dimension={dimension}
        range={range}
        answer={answer}
        offset={shown}
        setOffset={setOffset}
        fetching={breakdown.isFetching}
      />
      {answer.unclassified && <UnclassifiedCard part={answer.unclassified} />}
      {limitations.length > 0 && (
        <NotesCard badge={{ text: "O que este número não diz", tone: "warning" }} lines={limitations} data-limitations="" />
      )}
    </>
  );
}

function CategoriesBody({ accountId, accountLabel }: { accountId: string; accountLabel: string }) {
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.vendas);
  const [dimension, setDimension] = useState<Dimension>("category");
  return (
    <>
      <div className="flex flex-wrap items-end gap-4">
        <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
        <label className="flex items-center gap-2 text-body text-ink">
          <span>Recortar por</span>
          <Select aria-label="Dimensão do recorte" value={dimension} onChange={(event) => setDimension(event.target.value as Dimension)}>
            {DIMENSIONS.map((d) => (
              <option key={d.value} value={d.value}>
                {d.label}
              </option>
            ))}
          </Select>
        </label>
      </div>
      <p className="-mt-4 text-caption text-muted" data-dimension-hint="">
        {dimensionInfo(dimension).hint}
      </p>
      <Breakdown
        key={`${dimension}|${period.range.dateFrom}|${period.range.dateTo}`}
        accountId={accountId}
        accountLabel={accountLabel}
        dimension={dimension}
        range={period.range}
      />
    </>
  );
}

export function CategoriesScreen() {
  return (
    <AnalysisScreen
      screen="vendas-categorias"
      title={TITLE}
      description="Por onde o faturamento entrou: categoria, ramo, tipo de anúncio e logística."
      noAccount="Conecte uma conta do Mercado Livre para ver o recorte de vendas."
    >
      {(account) => <CategoriesBody accountId={account.id} accountLabel={account.label} />}
    </AnalysisScreen>
  );
}
