// "Central de Ads": the selected account's Product Ads over the remembered period, with the
// campaigns and the analyses. Everything here reads or creates proposals; nothing changes the
// marketplace directly.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { useNow } from "@/domain/proposals/use-now";
import { useSelectedAccount } from "@/core/selected-account";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import { PERIOD_STORAGE_KEYS, type ResolvedRange } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatMoney, formatPercent, formatRatio } from "@/ui/format/numbers";
import { Card, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { ScreenPlaceholder, SkeletonKpisWithChart } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { FlowChart, RoasChart, TacosChart, TacosNote } from "./ads-charts";
import { adsDashboardQuery } from "./ads-queries";
import { adsSyncedLabel, campaignName, freshnessLine, NO_ACCOUNTS, OVERVIEW_SERIES, seriesRows } from "./ads-rules";
import type { AdsDashboard } from "./ads-types";
import { CampaignsTable } from "./campaigns-table";
import { Checklists } from "./checklists";
import { Coverage } from "./coverage";
import { Recommendations } from "./recommendations";
import { MonthProjection, TemporalPatterns } from "./temporal";
import { TodayPanel } from "./today-panel";

const TITLE = "Central de Ads";

const QUALITY_CARDS = [
  ["coverageWarning", "Período maior que o dado disponível"],
  ["gapWarning", "Cobertura incompleta"],
  ["midGapWarning", "Lacuna no meio do período"],
] as const;

function DataQuality({ quality }: { quality: AdsDashboard["dataQuality"] }) {
  const cards = QUALITY_CARDS.filter(([key]) => quality[key]?.trim());
  if (cards.length === 0) return null;
  return (
    <div className="grid gap-3 md:grid-cols-3" data-quality-cards="">
      {cards.map(([key, label]) => (
        <Card key={key} kind="grade" density="compact" className="space-y-1" data-quality={key}>
          <StatusBadge tone="warning">{label}</StatusBadge>
          <p className="text-body text-ink">{quality[key]}</p>
        </Card>
      ))}
    </div>
  );
}

function Kpis({ dashboard, now }: { dashboard: AdsDashboard; now: Date }) {
  const totals = dashboard.consolidated.totals;
  const freshness = freshnessLine(dashboard.dataQuality.freshness, now);
  const freshnessText = freshness ? (
    <span data-freshness="" className={cx("font-mono text-caption", freshness.warning ? "text-warning" : "text-muted")}>
      {freshness.text}
    </span>
  ) : undefined;
  return (
    <LinhaDeKpis
      items={[
        { id: "investment", label: "Investimento", value: formatMoney(totals.investment) },
        { id: "attributedRevenue", label: "Receita atribuída", value: formatMoney(totals.attributedRevenue) },
        { id: "roas", label: "ROAS", value: formatRatio(totals.roas), description: freshnessText },
        { id: "acos", label: "ACOS", value: formatPercent(totals.acosPercent) },
        { id: "tacos", label: "TACOS", value: formatPercent(totals.tacosPercent) },
      ]}
    />
  );
}

function Charts({ dashboard }: { dashboard: AdsDashboard }) {
  const [series, setSeries] = useState(OVERVIEW_SERIES);
  const { rows, leftOut, campaign } = seriesRows(dashboard, series);
  const label = campaign ? campaignName(campaign) : "Visão geral";
  const picker = (
    <Select aria-label="Série do gráfico" value={campaign ? campaign.campaignId : OVERVIEW_SERIES} onChange={(event) => setSeries(event.target.value)}>
      <option value={OVERVIEW_SERIES}>Visão geral</option>
      {dashboard.campaigns.rows.map((c) => (
        <option key={c.campaignId} value={c.campaignId}>
          {campaignName(c)}
        </option>
      ))}
    </Select>
  );
  return (
    <div className="space-y-4">
      <FlowChart rows={rows} seriesLabel={label} action={picker} />
      <div className="grid gap-4 lg:grid-cols-2">
        <RoasChart rows={rows} seriesLabel={label} />
        {campaign ? <TacosNote /> : <TacosChart rows={rows} />}
      </div>
      <LeftOutNote count={leftOut} />
    </div>
  );
}

function Dashboard({ accountId, range, now }: { accountId: string; range: ResolvedRange; now: Date }) {
  const query = useQuery(adsDashboardQuery(accountId, range));
  if (query.isPending) return <SkeletonKpisWithChart />;
  if (query.error) return <LoadErrorCard error={query.error} />;
  const dashboard = query.data;
  if (dashboard.consolidated.daily.rows.length === 0) {
    return (
      <div>
        <EmptyState title="Sem dados de Ads no período" description="Esta conta ainda não tem campanhas sincronizadas nesse intervalo." />
        <LeftOutNote count={dashboard.consolidated.daily.leftOut} />
      </div>
    );
  }
  // Each part draws on its own: one that fails to draw leaves the others in place.
  return (
    <div className="space-y-6" data-ads-dashboard="">
      <SectionBoundary>
        <DataQuality quality={dashboard.dataQuality} />
      </SectionBoundary>
      <SectionBoundary>
        <Kpis dashboard={dashboard} now={now} />
      </SectionBoundary>
      <SectionBoundary>
        <Charts dashboard={dashboard} />
      </SectionBoundary>
      <SectionBoundary>
        <Recommendations accountId={accountId} />
      </SectionBoundary>
      <SectionBoundary>
        <CampaignsTable campaigns={dashboard.campaigns} range={range} dataStamp={query.dataUpdatedAt} />
      </SectionBoundary>
      <SectionBoundary>
        <Coverage accountId={accountId} range={range} />
      </SectionBoundary>
      <SectionBoundary>
        <Checklists accountId={accountId} />
      </SectionBoundary>
      <SectionBoundary>
        <TemporalPatterns accountId={accountId} range={range} />
      </SectionBoundary>
      <SectionBoundary>
        <MonthProjection accountId={accountId} />
      </SectionBoundary>
    </div>
  );
}

export function AdsScreen() {
  const { accounts, isLoading, error, selectedAccountId, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.ads);
  const now = new Date(useNow());
  const dashboard = useQuery({ ...adsDashboardQuery(selectedAccountId ?? "", period.range), enabled: selectedAccountId !== null });
  const synced = adsSyncedLabel(dashboard.data?.dataQuality.lastSuccessAt, now);

  if (isLoading) return <ScreenPlaceholder title={TITLE} />;
  const header = (
    <PageHeader
      title={TITLE}
      description="Investimento, retorno e cobertura de Product Ads por conta."
      helpTopic="ads"
      freshness={synced ?? undefined}
      accountSelector={accounts.length > 0 ? <AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} /> : undefined}
    />
  );
  return (
    <div className="flex flex-col gap-6" data-screen="ads">
      {header}
      {error ? (
        <LoadErrorCard error={error} />
      ) : selectedAccountId === null ? (
        <EmptyState {...NO_ACCOUNTS} />
      ) : (
        <>
          <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
          <SectionBoundary>
            <TodayPanel accountId={selectedAccountId} />
          </SectionBoundary>
          <Dashboard accountId={selectedAccountId} range={period.range} now={now} />
        </>
      )}
    </div>
  );
}
