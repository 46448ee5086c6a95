// "Relatórios": what a consultant takes to the client for the selected account and period.
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName, freshnessLabel } from "@/domain/accounts/vocabulary";
import { PERIOD_STORAGE_KEYS } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { SectionBoundary } from "@/ui/error-boundary";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { PageHeader, type PageHeaderProps } from "@/ui/widgets/page-header";
import { ScreenPlaceholder } from "@/ui/widgets/skeletons";
import { OutcomesSection } from "./outcomes-section";
import { PerformanceSection } from "./performance-section";
import { PreviousReports } from "./previous-reports";
import { ProductsSection } from "./products-section";

const TITLE = "Relatórios";
const DESCRIPTION = "Desempenho e produtos do período, prontos para levar ao cliente.";

export function ReportsScreen() {
  const { accounts, isLoading, isError, error, selectedAccountId, selectedAccount, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.relatorios);
  const header = (extra: Partial<PageHeaderProps> = {}) => <PageHeader title={TITLE} description={DESCRIPTION} helpTopic="relatorios" {...extra} />;

  if (isLoading) return <ScreenPlaceholder title={TITLE} />;
  if (isError && accounts.length === 0) {
    return (
      <div data-screen="relatorios">
        {header()}
        <LoadErrorCard error={error} />
      </div>
    );
  }
  if (accounts.length === 0 || selectedAccountId === null || selectedAccount === null) {
    return (
      <div data-screen="relatorios">
        {header()}
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para gerar relatórios." />
      </div>
    );
  }
  const freshness = freshnessLabel(selectedAccount);
  return (
    <div className="flex flex-col gap-8" data-screen="relatorios">
      {header({
        freshness: freshness && { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" },
        accountSelector: <AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />,
      })}
      <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
      <div key={selectedAccountId} className="flex flex-col gap-8">
        <SectionBoundary>
          <PerformanceSection accountId={selectedAccountId} range={period.range} />
        </SectionBoundary>
        <SectionBoundary>
          <ProductsSection accountId={selectedAccountId} range={period.range} />
        </SectionBoundary>
        <SectionBoundary>
          <OutcomesSection accountId={selectedAccountId} accountLabel={accountDisplayName(selectedAccount)} range={period.range} />
        </SectionBoundary>
        <SectionBoundary>
          <PreviousReports accountId={selectedAccountId} range={period.range} />
        </SectionBoundary>
      </div>
    </div>
  );
}
