// "Sazonalidade": the account's whole history month by month and by weekday, with the detail of a
// month and the best sellers of a weekday.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useNavigate } from "react-router";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, writeKey } from "@/core/storage";
import { classificationTag } from "@/domain/labels/classification";
import { analyseListings } from "@/domain/sales/listing-columns";
import { selectableIds } from "@/domain/sales/row-selection";
import { HeaderCheck, RowCheck, SelectionBar } from "@/domain/sales/selection-bar";
import { useRowSelection } from "@/domain/sales/use-row-selection";
import { DetailDialog } from "@/ui/charts/detail-dialog";
import { LineChartFrame } from "@/ui/charts/line-chart-frame";
import { longDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney, formatNumber, formatPercent } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Card, CardDescription, CardTitle, EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { SkeletonKpisWithChart } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AnalysisScreen, SentenceList } from "./analysis-frame";
import { seasonalityMonthQuery, seasonalityQuery, seasonalityWeekdayQuery } from "./analysis-queries";
import type { SeasonMonth, SeasonWeekday, Seasonality } from "./analysis-records";
import { ClickableBars } from "./clickable-bars";
import {
  completeMonths,
  guideCollapsed,
  historyLine,
  monthLabel,
  monthsNewestFirst,
  weekdayButtonParts,
  weekdayDialogTitle,
  weekdayScreenName,
  yearOverYearText,
} from "./seasonality-rules";

const wholeTick = (value: number) => formatNumber(value, 0);

function HowToRead({ lines }: { lines: readonly string[] }) {
  const [collapsed, setCollapsed] = useState(() => guideCollapsed(readKey(STORAGE_KEYS.seasonalityGuideCollapsed)));
  if (lines.length === 0) return null;
  const toggle = () => {
    const next = !collapsed;
    setCollapsed(next);
    writeKey(STORAGE_KEYS.seasonalityGuideCollapsed, next ? "true" : "false");
  };
  return (
    <Card kind="pagina" data-how-to-read={collapsed ? "collapsed" : "open"}>
      <button
        type="button"
        aria-expanded={!collapsed}
        onClick={toggle}
        className="flex w-full items-center gap-2 text-left focus-visible:outline-2 focus-visible:outline-accent"
      >
        <CardTitle>Como ler este quadro</CardTitle>
        <StatusBadge tone="warning">{lines.length === 1 ? "1 ressalva" : `${lines.length} ressalvas`}</StatusBadge>
        <span aria-hidden="true" className="ml-auto text-muted">
          {collapsed ? "▸" : "▾"}
        </span>
      </button>
      {!collapsed && <SentenceList lines={lines} />}
    </Card>
  );
}

function ChampionLines({ month }: { month: SeasonMonth }) {
  if (!month.champion) return <p>Sem produto campeão neste mês.</p>;
  const curve = month.champion.curve ? classificationTag("curve", month.champion.curve.toUpperCase()) : undefined;
  const modality = month.champion.modality ? classificationTag("modality", month.champion.modality) : undefined;
  return (
    <>
      <p>Campeão do mês {month.champion.title ?? "—"}</p>
      <p className="flex flex-wrap gap-1">
        {curve && <StatusBadge tone={curve.tone}>{curve.label}</StatusBadge>}
        {modality && <StatusBadge tone={modality.tone}>{modality.label}</StatusBadge>}
      </p>
    </>
  );
}

function FigureList({ figures, className }: { figures: [string, string][]; className: string }) {
  return (
    <dl className={className}>
      {figures.map(([label, value]) => (
        <div key={label}>
          <dt className="text-label text-muted uppercase">{label}</dt>
          <dd className="font-mono text-ink tabular-nums">{value}</dd>
        </div>
      ))}
    </dl>
  );
}

function MonthDialog({ accountId, month, onClose }: { accountId: string; month: string | null; onClose: () => void }) {
  const detail = useQuery({ ...seasonalityMonthQuery(accountId, month ?? ""), enabled: month !== null });
  const [chosen, setChosen] = useState<{ month: string | null; date: string } | null>(null);
  // The chosen day belongs to the month it was chosen in.
  const day = chosen?.month === month ? chosen.date : null;
  const data = detail.data;
  const shown = data?.daily.find((d) => d.date === day);
  const pick = (date: string) => setChosen(day === date ? null : { month, date });
  return (
    <DetailDialog
      open={month !== null}
      onClose={onClose}
      title={month ? monthLabel(month) : "Detalhe do mês"}
      description="Unidades, vendas totais, faturamento e TACoS do mês, com o dia a dia"
    >
      {detail.isPending ? (
        <LoadingCard />
      ) : detail.isError ? (
        <LoadErrorCard error={detail.error} />
      ) : (
        <div className="space-y-4" data-month-detail={month ?? ""}>
          <FigureList
            className="grid grid-cols-2 gap-3 sm:grid-cols-4"
            figures={[
              ["Unidades", formatCount(data!.summary.units)],
              ["Vendas totais", formatCount(data!.summary.orders)],
              ["Faturamento", formatMoney(data!.summary.revenue)],
              ["TACoS", data!.summary.adsMissing ? "sem sinc. de Ads" : formatPercent(data!.summary.tacosPercent, 1)],
            ]}
          />
          {data!.daily.length === 0 ? (
            <EmptyState title="Sem pedido registrado neste mês" description="O mês não tem dado sincronizado — diferente de ter vendido zero." />
          ) : (
            <>
              <ClickableBars
                name="month-days"
                data={data!.daily.map((d) => ({ ...d, day: d.date.slice(8, 10) }))}
                categoryKey="day"
                dataKey="revenue"
                color="var(--data-1)"
                valueTickFormatter={wholeTick}
                height={180}
                ariaLabel="Faturamento por dia do mês"
                emptyTitle="Sem pedido registrado neste mês"
                tooltip={(row) => (
                  <>
                    <p>{longDayLabel(row.date)}</p>
                    <p>Faturamento {formatMoney(row.revenue)}</p>
                  </>
                )}
                onPick={(row) => pick(row.date)}
              />
              {/* The same days for the keyboard and screen readers, which the bars do not reach. */}
              <ul aria-label="Dias do mês" className="flex flex-wrap gap-1" data-month-days="">
                {data!.daily.map((d) => (
                  <li key={d.date}>
                    <button
                      type="button"
                      aria-pressed={day === d.date}
                      aria-label={`${longDayLabel(d.date)} — Faturamento ${formatMoney(d.revenue)}`}
                      onClick={() => pick(d.date)}
                      className="min-w-9 rounded-sm border border-line px-2 py-1 font-mono text-caption text-ink hover:border-accent focus-visible:outline-2 focus-visible:outline-accent aria-pressed:border-accent aria-pressed:bg-surface-2"
                    >
                      {d.date.slice(8, 10)}
                    </button>
                  </li>
                ))}
              </ul>
              {shown && (
                <div className="space-y-2 rounded-md border border-line p-3" data-chosen-day={shown.date}>
                  <p className="text-heading text-ink">{longDayLabel(shown.date)}</p>
                  <FigureList
                    className="grid grid-cols-3 gap-3"
                    figures={[
                      ["Unidades", formatCount(shown.units)],
                      ["Pedidos", formatCount(shown.orders)],
                      ["Faturamento", formatMoney(shown.revenue)],
                    ]}
                  />
                </div>
              )}
            </>
          )}
          <SentenceList lines={data!.limitations} />
        </div>
      )}
    </DetailDialog>
  );
}

type ChosenWeekday = { isoWeekday: number; label: string | null };

interface WeekdayDialogProps {
  accountId: string;
  accountLabel: string;
  weekday: ChosenWeekday | null;
  onClose: () => void;
}

function WeekdayDialog({ accountId, accountLabel, weekday, onClose }: WeekdayDialogProps) {
  const navigate = useNavigate();
  const detail = useQuery({ ...seasonalityWeekdayQuery(accountId, weekday?.isoWeekday ?? 0), enabled: weekday !== null });
  const selection = useRowSelection(String(weekday?.isoWeekday ?? ""));
  const label = detail.data?.weekdayLabel ?? weekday?.label ?? null;
  const listings = (detail.data?.listings ?? []).slice(0, 10);
  const ids = selectableIds(listings.map((l) => ({ id: l.itemId, label: l.title ?? l.itemId ?? "anúncio" })));
  const analyse = () => {
    onClose();
    analyseListings(selection, { label: accountLabel, id: accountId }, weekdayScreenName(label), navigate);
  };
  return (
    <DetailDialog
      open={weekday !== null}
      onClose={onClose}
      title={weekdayDialogTitle(label)}
      description="Os 10 anúncios com mais unidades vendidas neste dia da semana, no histórico da conta"
    >
      {detail.isPending ? (
        <LoadingCard />
      ) : detail.isError ? (
        <LoadErrorCard error={detail.error} />
      ) : listings.length === 0 ? (
        <EmptyState title="Nenhuma venda neste dia da semana" description="Sem pedido registrado neste dia da semana em todo o histórico da conta." />
      ) : (
        <div className="space-y-3" data-weekday-detail={weekday?.isoWeekday ?? ""}>
          <label className="flex items-center gap-2 text-caption text-muted">
            <HeaderCheck pageIds={ids} selection={selection} label={`Selecionar os ${ids.length} anúncios desta lista`} />
            Marque para levar ao chat
          </label>
          <ol className="space-y-2">
            {listings.map((listing, i) => (
              <li key={listing.itemId ?? i} className="flex flex-wrap items-center gap-3">
                <RowCheck row={{ id: listing.itemId, label: listing.title ?? listing.itemId ?? "anúncio sem código" }} selection={selection} />
                <span className="w-6 font-mono text-caption text-muted">{i + 1}</span>
                <span className="min-w-0 flex-1">
                  {listing.itemId ? (
                    <ListingIdentityCell itemId={listing.itemId} title={listing.title} thumbnailUrl={listing.thumbnailUrl} linkToListing />
                  ) : (
                    <span className="text-muted">{listing.title ?? "anúncio sem código"}</span>
                  )}
                </span>
                <span className="font-mono text-caption tabular-nums">{formatCount(listing.units)} un.</span>
                <span className="font-mono text-caption tabular-nums">{formatMoney(listing.revenue)}</span>
              </li>
            ))}
          </ol>
          <SelectionBar selection={selection} nouns={{ singular: "anúncio", plural: "anúncios", scope: "nesta lista" }} onAnalyse={analyse} />
        </div>
      )}
      {detail.data && <SentenceList lines={detail.data.limitations} />}
    </DetailDialog>
  );
}

function MonthsTable({ history, accountLabel, onOpen }: { history: Seasonality; accountLabel: string; onOpen: (month: string) => void }) {
  const comparable = history.comparableMonths.length > 0;
  const columns: Column<SeasonMonth>[] = [
    {
      key: "month",
      header: "Mês",
      cell: (m) => (
        <span className="flex flex-wrap items-center gap-2">
          <button
            type="button"
            onClick={() => onOpen(m.month)}
            className="text-accent-ink underline-offset-2 hover:underline focus-visible:outline-2 focus-visible:outline-accent"
          >
            {monthLabel(m.month)}
          </button>
          {!m.complete && <StatusBadge tone="neutral">mês incompleto</StatusBadge>}
        </span>
      ),
      exportValue: (m) => m.month,
    },
    { key: "revenue", header: "Faturamento", align: "right", cell: (m) => formatMoney(m.revenue), sort: (m) => m.revenue },
    { key: "orders", header: "Pedidos", align: "right", cell: (m) => formatCount(m.orders), sort: (m) => m.orders },
    { key: "units", header: "Unidades", align: "right", cell: (m) => formatCount(m.units), sort: (m) => m.units },
    { key: "champion", header: "Campeão do mês", cell: (m) => m.champion?.title ?? "—", exportValue: (m) => m.champion?.title ?? "—" },
    ...(comparable
      ? [
          {
            key: "yoy",
            header: "vs. ano anterior",
            align: "right",
            cell: (m) => yearOverYearText(m.yearOverYearPercent),
            sort: (m) => m.yearOverYearPercent,
            exportValue: (m) => yearOverYearText(m.yearOverYearPercent),
          } satisfies Column<SeasonMonth>,
        ]
      : []),
  ];
  return (
    <div data-months-table="">
      <DataTable
        columns={columns}
        rows={monthsNewestFirst(history.monthly)}
        rowKey={(m) => m.month}
        density="compact"
        emptyState={{ title: "Nenhum mês no histórico", description: "Nenhum mês no histórico desta conta." }}
        exportFilename={exportFileName(["historico-mensal", history.accountName ?? accountLabel])}
      />
    </div>
  );
}

function WeekdayPattern({ weekday, onOpen }: { weekday: SeasonWeekday[]; onOpen: (w: ChosenWeekday) => void }) {
  const open = (w: SeasonWeekday) => w.isoWeekday !== null && onOpen({ isoWeekday: w.isoWeekday, label: w.weekdayLabel });
  return (
    <Card kind="pagina" data-weekday-pattern="">
      <CardTitle>Padrão por dia da semana</CardTitle>
      <CardDescription muted>Este é um padrão real: cada dia da semana junta dezenas de observações do histórico da conta.</CardDescription>
      <div className="mt-3">
        <ClickableBars
          name="weekday"
          data={weekday}
          categoryKey="weekdayLabel"
          dataKey="avgRevenue"
          color="var(--data-2)"
          valueTickFormatter={wholeTick}
          height={220}
          ariaLabel="Faturamento médio por dia da semana"
          emptyTitle="Sem padrão por dia da semana"
          tooltip={(w) => (
            <>
              <p>{w.weekdayLabel ?? "—"}</p>
              <p>Faturamento médio {formatMoney(w.avgRevenue)}</p>
              <p>
                {formatPercent(w.sharePercent, 1)} do faturamento — {formatCount(w.daysObserved)} dias observados
              </p>
              {!w.reliable && <p className="text-warning">Amostra pequena — leia com cautela.</p>}
              <p>Clique para ver os 10 mais vendidos neste dia.</p>
            </>
          )}
          onPick={open}
        />
      </div>
      {weekday.length > 0 && (
        <div className="mt-3 flex flex-wrap gap-2">
          {weekday.map((w, i) => {
            const parts = weekdayButtonParts(w);
            return (
              <button
                key={w.isoWeekday ?? i}
                type="button"
                data-weekday-button={w.isoWeekday ?? ""}
                onClick={() => open(w)}
                className="flex flex-col items-start rounded-md border border-line px-3 py-2 text-left hover:border-accent focus-visible:outline-2 focus-visible:outline-accent"
              >
                <span className="text-body text-ink">
                  {parts.label}
                  {parts.unreliable && <span className="text-warning"> *</span>}
                </span>
                <span className="font-mono text-caption text-muted tabular-nums">
                  {parts.share} · {parts.days}
                </span>
              </button>
            );
          })}
        </div>
      )}
    </Card>
  );
}

function History({ accountId, accountLabel }: { accountId: string; accountLabel: string }) {
  const history = useQuery(seasonalityQuery(accountId));
  const [month, setMonth] = useState<string | null>(null);
  const [weekday, setWeekday] = useState<ChosenWeekday | null>(null);
  if (history.isPending) return <SkeletonKpisWithChart />;
  if (history.isError) return <LoadErrorCard error={history.error} />;
  const data = history.data;
  if (data.monthly.length === 0) {
    return (
      <EmptyState
        title="Sem histórico de pedidos nesta conta"
        description="Ainda não há pedidos sincronizados. Isto é diferente de não ter vendido — quando a sincronização alcançar, o histórico aparece aqui."
      />
    );
  }
  const complete = completeMonths(data.monthly);
  return (
    <>
      <HowToRead lines={data.limitations} />
      <Card kind="pagina" data-monthly-revenue="">
        <CardTitle>Faturamento mês a mês</CardTitle>
        <CardDescription muted>{historyLine(data.monthsObserved, data.firstOrderDate)}</CardDescription>
        <div className="mt-3">
          <ClickableBars
            name="months"
            data={complete}
            categoryKey="month"
            dataKey="revenue"
            color="var(--data-1)"
            categoryTickFormatter={monthLabel}
            valueTickFormatter={(value) => formatMoney(value)}
            height={240}
            ariaLabel="Faturamento por mês completo"
            emptyTitle="Sem faturamento no período"
            tooltip={(m) => (
              <>
                <p>{monthLabel(m.month)}</p>
                <p>Faturamento {formatMoney(m.revenue)}</p>
                <ChampionLines month={m} />
                <p>Clique para ver o detalhe do mês.</p>
              </>
            )}
            onPick={(m) => setMonth(m.month)}
          />
        </div>
      </Card>
      <div className="grid gap-4 xl:grid-cols-2">
        <Card kind="grade" data-monthly-units="">
          <CardTitle>Unidades por mês</CardTitle>
          <div className="mt-3">
            <LineChartFrame
              data={complete as unknown as Record<string, unknown>[]}
              xKey="month"
              series={[{ dataKey: "units", label: "Unidades", color: "var(--data-2)" }]}
              xTickFormatter={monthLabel}
              yTickFormatter={wholeTick}
              tooltipValueFormatter={formatCount}
              height={200}
              ariaLabel="Unidades por mês completo"
              animation="once"
              hideLegend
            />
          </div>
        </Card>
        <Card kind="grade" data-monthly-tacos="">
          <CardTitle>TACoS por mês</CardTitle>
          <CardDescription muted>investimento em Ads / faturamento — sem linha nos meses sem sincronização de Ads</CardDescription>
          <div className="mt-3">
            <LineChartFrame
              data={complete as unknown as Record<string, unknown>[]}
              xKey="month"
              series={[{ dataKey: "tacosPercent", label: "TACoS", color: "var(--data-3)" }]}
              xTickFormatter={monthLabel}
              yTickFormatter={(value) => formatPercent(value, 0)}
              tooltipValueFormatter={(value) => formatPercent(value, 1)}
              height={200}
              ariaLabel="TACoS por mês completo"
              animation="once"
              hideLegend
            />
          </div>
        </Card>
      </div>
      <MonthsTable history={data} accountLabel={accountLabel} onOpen={setMonth} />
      <WeekdayPattern weekday={data.weekday} onOpen={setWeekday} />
      <MonthDialog accountId={accountId} month={month} onClose={() => setMonth(null)} />
      <WeekdayDialog accountId={accountId} accountLabel={data.accountName ?? accountLabel} weekday={weekday} onClose={() => setWeekday(null)} />
    </>
  );
}

export function SeasonalityScreen() {
  return (
    <AnalysisScreen
      screen="vendas-sazonalidade"
      title="Sazonalidade"
      description="O que o histórico mostra, mês a mês e por dia da semana."
      noAccount="Conecte uma conta do Mercado Livre para ver o histórico."
    >
      {(account) => <History accountId={account.id} accountLabel={account.label} />}
    </AnalysisScreen>
  );
}
