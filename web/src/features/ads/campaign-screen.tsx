// One campaign of "Central de Ads": its figures, daily series, ads, the proposals that change it
// and the history of its changes. The period is the dashboard's, read once and never written.
import { useQuery } from "@tanstack/react-query";
import { Link, useParams } from "react-router";
import { accountMeliId, accountNickname } from "@/domain/accounts/vocabulary";
import { useSelectedAccount } from "@/core/selected-account";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import { PERIOD_STORAGE_KEYS, type ResolvedRange } from "@/ui/charts/period";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { SectionBoundary } from "@/ui/error-boundary";
import { longDayLabel } from "@/ui/format/dates";
import { formatMoney, formatPercent, formatRatio } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Card, CardLabel, CardMetric, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonKpiRow } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { FlowChart, RoasChart } from "./ads-charts";
import { CampaignActions } from "./ads-forms";
import { adsCampaignChangesQuery, adsDashboardQuery } from "./ads-queries";
import { campaignName, campaignStatus, changeFieldLabel, changeValueText, dailySummary, NO_ACCOUNTS } from "./ads-rules";
import type { AdsCampaign, AdsCampaignChange } from "./ads-types";
import { CampaignProducts } from "./campaign-products";
import { ADS_PATH } from "./paths";

const BACK = (
  <Link to={ADS_PATH} className="text-caption text-muted hover:text-accent-ink">
    ← Central de Ads
  </Link>
);

const CHANGE_COLUMNS: Column<AdsCampaignChange>[] = [
  { key: "date", header: "Data", cell: (c) => longDayLabel(c.date), sort: (c) => c.date ?? null },
  { key: "field", header: "Campo", cell: (c) => changeFieldLabel(c.field), sort: (c) => changeFieldLabel(c.field) },
  { key: "from", header: "De", cell: (c) => changeValueText(c.field, c.previousValue), exportValue: (c) => changeValueText(c.field, c.previousValue) },
  { key: "to", header: "Para", cell: (c) => changeValueText(c.field, c.newValue), exportValue: (c) => changeValueText(c.field, c.newValue) },
];

function ChangeHistory({ accountId, campaignId }: { accountId: string; campaignId: string }) {
  const query = useQuery(adsCampaignChangesQuery(accountId, campaignId));
  return (
    <section aria-labelledby="historico" className="space-y-3" data-change-history="">
      <h2 id="historico" className="text-heading text-ink">
        Histórico de alterações
      </h2>
      <p className="text-caption text-muted">
        Mudanças feitas fora do Quorvane (Seller Center) podem levar até 24 h para aparecer. O ROAS alvo nunca aparece no histórico.
      </p>
      <QueryState
        query={query}
        isEmpty={(changes) => changes.rows.length === 0}
        loadingLabel="Carregando histórico…"
        emptyTitle="Nenhuma alteração detectada"
        emptyDescription="Nenhuma mudança de orçamento ou status foi observada nas sincronizações do período consultado."
      >
        {(changes) => (
          <DataTable
            columns={CHANGE_COLUMNS}
            rows={changes.rows}
            rowKey={(c) => `${c.date}-${c.field}-${String(c.previousValue)}-${String(c.newValue)}`}
            emptyState={{ title: "Nenhuma alteração detectada" }}
            exportFilename={exportFileName(["historico-de-alteracoes", campaignId])}
          />
        )}
      </QueryState>
      <LeftOutNote count={query.data?.leftOut ?? 0} />
    </section>
  );
}

function Daily({ campaign }: { campaign: AdsCampaign }) {
  const name = campaignName(campaign);
  const { rows, leftOut } = campaign.daily;
  if (rows.length === 0) {
    return (
      <div>
        <EmptyState title="Sem série diária no período" description="Esta campanha não tem nenhum dia com dado de Ads no período escolhido em Central de Ads." />
        <LeftOutNote count={leftOut} />
      </div>
    );
  }
  return (
    <div className="space-y-4">
      <FlowChart rows={rows} seriesLabel={name} />
      <RoasChart rows={rows} seriesLabel={name} />
      <p className="text-body text-ink" data-daily-summary="">
        {dailySummary(rows)}
      </p>
      <LeftOutNote count={leftOut} />
    </div>
  );
}

function Secondary({ label, value }: { label: string; value: string }) {
  return (
    <Card kind="grade" density="compact" data-secondary={label}>
      <CardLabel>{label}</CardLabel>
      <CardMetric scope="secondary" value={value} />
    </Card>
  );
}

function CampaignBody({ accountId, campaign, campaigns, range }: { accountId: string; campaign: AdsCampaign; campaigns: AdsCampaign[]; range: ResolvedRange }) {
  const t = campaign.totals;
  // Each part draws on its own: one that fails to draw leaves the others in place.
  return (
    <div className="space-y-6">
      <SectionBoundary>
        <div className="grid gap-3 xl:grid-cols-[minmax(0,1fr)_12rem]">
          <LinhaDeKpis
            items={[
              { id: "budget", label: "Budget", value: formatMoney(campaign.budget) },
              { id: "investment", label: "Investimento", value: formatMoney(t.investment) },
              { id: "attributedRevenue", label: "Receita atribuída", value: formatMoney(t.attributedRevenue) },
              { id: "roas", label: "ROAS", value: formatRatio(t.roas) },
              { id: "acos", label: "ACOS", value: formatPercent(t.acosPercent) },
            ]}
          />
          <div className="grid grid-cols-2 gap-3 xl:grid-cols-1">
            <Secondary label="CTR" value={formatPercent(t.ctrPercent)} />
            <Secondary label="CPC" value={formatMoney(t.cpc)} />
          </div>
        </div>
      </SectionBoundary>
      <SectionBoundary>
        <Daily campaign={campaign} />
      </SectionBoundary>
      <SectionBoundary>
        <CampaignProducts accountId={accountId} campaignId={campaign.campaignId} range={range} />
      </SectionBoundary>
      <SectionBoundary>
        <CampaignActions accountId={accountId} campaign={campaign} campaigns={campaigns} />
      </SectionBoundary>
      <SectionBoundary>
        <ChangeHistory accountId={accountId} campaignId={campaign.campaignId} />
      </SectionBoundary>
    </div>
  );
}

function Loading() {
  return (
    <div className="flex flex-col gap-6" data-screen="ads-campaign">
      {BACK}
      <PageHeader title="Campanha" />
      <SkeletonKpiRow count={5} />
    </div>
  );
}

export function CampaignScreen() {
  const campaignId = useParams().campaignId ?? "";
  const { accounts, isLoading, error, selectedAccountId, selectedAccount } = useSelectedAccount();
  const { range } = usePeriodSelection(PERIOD_STORAGE_KEYS.ads, { write: false });
  const dashboard = useQuery({ ...adsDashboardQuery(selectedAccountId ?? "", range), enabled: selectedAccountId !== null });

  if (isLoading || (selectedAccountId !== null && dashboard.isPending)) return <Loading />;
  const failure = error ?? dashboard.error;
  const campaign = dashboard.data?.campaigns.rows.find((c) => c.campaignId === campaignId);
  const title = campaign ? campaignName(campaign) || "Campanha" : campaignId || "Campanha";
  const meta = selectedAccount
    ? `${accountNickname(selectedAccount) ?? "sem apelido"} · MELI ${accountMeliId(selectedAccount)} · ${campaignId}`
    : campaignId;
  const status = campaign ? campaignStatus(campaign.status) : null;

  return (
    <div className="flex flex-col gap-6" data-screen="ads-campaign">
      {BACK}
      <PageHeader title={title} meta={meta} helpTopic="ads" actions={status ? <StatusBadge tone={status.tone}>{status.label}</StatusBadge> : undefined} />
      {failure ? (
        <LoadErrorCard error={failure} />
      ) : accounts.length === 0 || selectedAccountId === null ? (
        <EmptyState {...NO_ACCOUNTS} />
      ) : !campaign ? (
        <EmptyState title="Campanha não encontrada" description="Essa campanha não aparece nos dados da conta/período selecionados em Central de Ads." />
      ) : (
        <CampaignBody accountId={selectedAccountId} campaign={campaign} campaigns={dashboard.data!.campaigns.rows} range={range} />
      )}
    </div>
  );
}
