// "Financeiro": recognised revenue, contribution and cost coverage of the selected account, with
// the cost entry and import, the DRE, fixed expenses and the account's financial defaults. Every
// write here goes straight to the account: none is a proposal.
import { useQuery } from "@tanstack/react-query";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName, firstText, freshnessLabel } from "@/domain/accounts/vocabulary";
import { PERIOD_STORAGE_KEYS, type ResolvedRange } from "@/ui/charts/period";
import { SectionBoundary } from "@/ui/error-boundary";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { Card, CardDescription, CardLabel, CardMetric, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { PageHeader, type PageHeaderProps } from "@/ui/widgets/page-header";
import { KPI_GRID, ScreenPlaceholder, SkeletonKpisWithChart } from "@/ui/widgets/skeletons";
import { formatMoney, formatPercent, formatRatio } from "@/ui/format/numbers";
import { BridgeCard } from "./bridge-card";
import { CostImport } from "./cost-import";
import { DreSection } from "./dre-section";
import { FixedExpenses } from "./fixed-expenses";
import { costCoverageCard, partialContributionNote } from "./financial-rules";
import { financeOverviewQuery, type FinanceOverview } from "./financial-queries";
import { ProductsSection } from "./products-section";
import { SettingsSection } from "./settings-section";

const TITLE = "Financeiro";
const DESCRIPTION = "Receita reconhecida, contribuição e cobertura de custos por conta.";

function Kpi({ id, label, value, notes }: { id: string; label: string; value: string; notes: { text: string; warning?: boolean }[] }) {
  return (
    <Card kind="grade" density="compact" data-kpi={id}>
      <CardLabel>{label}</CardLabel>
      <CardMetric value={value} />
      {notes.map((note) => (
        <CardDescription key={note.text} className={cx("text-caption", note.warning ? "text-warning" : "text-muted")} data-warning={note.warning || undefined}>
          {note.text}
        </CardDescription>
      ))}
    </Card>
  );
}

function KpiCards({ totals }: { totals: FinanceOverview["totals"] }) {
  const coverage = costCoverageCard(totals);
  const partial = partialContributionNote(totals);
  return (
    <div className={KPI_GRID} data-financial-kpis="">
      <Kpi
        id="recognizedRevenue"
        label="Receita reconhecida"
        value={formatMoney(totals.recognizedRevenue)}
        notes={[{ text: "Receita líquida, sem vendas canceladas." }, { text: "Difere do painel do MELI — veja a ponte de receita abaixo." }]}
      />
      <Kpi
        id="contributionAfterAds"
        label="Contribuição após Ads"
        value={formatMoney(totals.contributionAfterAds)}
        notes={[{ text: `margem ${formatPercent(totals.contributionMarginPercent, 1)}` }, ...(partial ? [{ text: partial, warning: true }] : [])]}
      />
      <Kpi id="tacos" label="TACOS" value={formatPercent(totals.tacosPercent, 1)} notes={[{ text: `Ads ${formatMoney(totals.adsSpend)}` }]} />
      <Kpi
        id="minimumRoas"
        label="ROAS mínimo lucrativo"
        value={formatRatio(totals.minimumProfitableRoas)}
        notes={[{ text: `ACOS máx. lucrativo ${formatPercent(totals.maximumProfitableAcosPercent, 1)}` }]}
      />
      <Kpi id="costCoverage" label="Cobertura de custo" value={coverage.value} notes={coverage.notes} />
    </div>
  );
}

interface OverviewProps {
  accountId: string;
  accountLabel: string;
  meliUserId: string | null;
  range: ResolvedRange;
}

function Overview({ accountId, accountLabel, meliUserId, range }: OverviewProps) {
  const overview = useQuery(financeOverviewQuery(accountId, range));
  return (
    <>
      {overview.isPending ? (
        <SkeletonKpisWithChart />
      ) : overview.isError ? (
        <LoadErrorCard error={overview.error} />
      ) : (
        <SectionBoundary>
          <KpiCards totals={overview.data.totals} />
          {overview.data.revenueBridge && <BridgeCard bridge={overview.data.revenueBridge} />}
          {overview.data.limitations.length > 0 && (
            <Card kind="pagina" data-limitations="">
              <CardTitle>Limitações declaradas</CardTitle>
              <ul className="mt-2 list-disc space-y-1 pl-5 text-body text-ink">
                {overview.data.limitations.map((line, i) => (
                  <li key={i}>{line}</li>
                ))}
              </ul>
            </Card>
          )}
        </SectionBoundary>
      )}
      <div id="financial-cost-cadastro" className="scroll-mt-4 space-y-4">
        <SectionBoundary>
          <ProductsSection accountId={accountId} accountLabel={accountLabel} range={range} products={overview.data?.products ?? []} />
        </SectionBoundary>
        <SectionBoundary>
          <CostImport accountId={accountId} accountLabel={accountLabel} />
        </SectionBoundary>
      </div>
      <SectionBoundary>
        <DreSection accountId={accountId} meliUserId={meliUserId} range={range} />
      </SectionBoundary>
      <div id="financial-fixed-expenses" className="scroll-mt-4">
        <SectionBoundary>
          <FixedExpenses accountId={accountId} accountLabel={accountLabel} />
        </SectionBoundary>
      </div>
      <div id="financial-settings-section" className="scroll-mt-4">
        <SectionBoundary>
          <SettingsSection accountId={accountId} />
        </SectionBoundary>
      </div>
    </>
  );
}

export function FinancialScreen() {
  const { accounts, isLoading, isError, error, selectedAccountId, selectedAccount, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.financial);

  if (isLoading) return <ScreenPlaceholder title={TITLE} />;
  const header = (extra: Partial<PageHeaderProps> = {}) => <PageHeader title={TITLE} description={DESCRIPTION} helpTopic="financeiro" {...extra} />;
  if (isError && accounts.length === 0) {
    return (
      <div data-screen="financial">
        {header()}
        <LoadErrorCard error={error} />
      </div>
    );
  }
  if (accounts.length === 0 || selectedAccountId === null || selectedAccount === null) {
    return (
      <div data-screen="financial">
        {header()}
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para ver o painel financeiro." />
      </div>
    );
  }
  const freshness = freshnessLabel(selectedAccount);
  const meliUserId = firstText(selectedAccount.meliUserId, selectedAccount.meli_user_id) ?? null;
  return (
    <div className="flex flex-col gap-6" data-screen="financial">
      {header({
        freshness: freshness && { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" },
        accountSelector: <AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />,
      })}
      <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
      <Overview key={selectedAccountId} accountId={selectedAccountId} accountLabel={accountDisplayName(selectedAccount)} meliUserId={meliUserId} range={period.range} />
    </div>
  );
}
