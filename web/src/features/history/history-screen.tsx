// "Histórico e simulação": how the account's catalogue evolved day by day, and what the margin
// does if price, cost or investment change.
import type { ReactNode } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName, firstText } from "@/domain/accounts/vocabulary";
import { PERIOD_STORAGE_KEYS } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonKpiRow } from "@/ui/widgets/skeletons";
import { EvolutionCard } from "./evolution-card";
import { SimulatorCard } from "./simulator-card";

const TITLE = "Histórico e simulação";
const DESCRIPTION = "Como o catálogo da conta evoluiu dia a dia, e o que muda na margem se preço, custo ou investimento mudarem.";

export function HistoryScreen() {
  const { accounts, isLoading, isError, error, selectedAccountId, selectedAccount, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.historico);
  const header = (accountSelector?: ReactNode) => <PageHeader title={TITLE} description={DESCRIPTION} helpTopic="historico" accountSelector={accountSelector} />;
  if (isLoading) {
    return (
      <div data-screen="history">
        {header()}
        <SkeletonKpiRow count={3} />
      </div>
    );
  }
  if (isError && accounts.length === 0) {
    return (
      <div data-screen="history">
        {header()}
        <LoadErrorCard error={error} />
      </div>
    );
  }
  if (accounts.length === 0 || selectedAccountId === null || selectedAccount === null) {
    return (
      <div data-screen="history">
        {header()}
        <EmptyState
          title="Nenhuma conta conectada ainda"
          description="Conecte uma conta do Mercado Livre para ver a evolução do catálogo e simular decisões."
        />
      </div>
    );
  }
  const meliUserId = firstText(selectedAccount.meliUserId, selectedAccount.meli_user_id) ?? null;
  return (
    <div className="flex flex-col gap-6" data-screen="history">
      {header(<AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />)}
      <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
      <div key={selectedAccountId} className="flex flex-col gap-6">
        <EvolutionCard meliUserId={meliUserId} range={period.range} accountLabel={accountDisplayName(selectedAccount)} />
        <SimulatorCard accountId={selectedAccountId} />
      </div>
    </div>
  );
}
