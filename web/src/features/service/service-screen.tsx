// "Atendimento": the after-sales cases of the selected account from snapshots already
// synchronised, its reputation over a remembered period, and recovery plans. Triage is internal:
// nothing here writes to the buyer or the marketplace.
import { useState } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { freshnessLabel } from "@/domain/accounts/vocabulary";
import { PERIOD_STORAGE_KEYS, PeriodBar, usePeriodSelection } from "@/ui/charts";
import { EmptyState, LoadErrorCard, SectionCard } from "@/ui/widgets/card";
import { FiltersBar } from "@/ui/table/data-table";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { CaseList } from "./case-list";
import { RecoveryPlans } from "./recovery-plans";
import { ReputationSection } from "./reputation-section";
import { PRIORITIES, WORKFLOW_STATUSES } from "./service-rules";

export function ServiceScreen() {
  const { accounts, isLoading, isError, error, selectedAccount, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.atendimentoReputation);
  // The screen's filters, kept when the account changes.
  const [workflow, setWorkflow] = useState("");
  const [priorityFilter, setPriorityFilter] = useState("");
  const freshness = selectedAccount ? freshnessLabel(selectedAccount) : undefined;
  return (
    <div className="flex flex-col gap-6" data-screen="atendimento">
      <PageHeader
        title="Atendimento"
        description="Casos de pós-venda vindos dos snapshots já sincronizados do Mercado Livre. A triagem é interna: nada aqui responde ao comprador nem age no marketplace."
        freshness={freshness ? { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" } : undefined}
        accountSelector={accounts.length > 0 ? <AccountPicker accounts={accounts} selectedId={selectedAccount?.id} onChange={selectAccount} /> : undefined}
        helpTopic="atendimento"
      />
      {isLoading ? (
        <SkeletonCardStack cards={3} />
      ) : isError ? (
        <LoadErrorCard error={error} />
      ) : !selectedAccount ? (
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para ver o atendimento." />
      ) : (
        <div key={selectedAccount.id} className="flex flex-col gap-6">
          <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
          <ReputationSection accountId={selectedAccount.id} range={period.range} />
          <SectionCard title="Casos de atendimento">
            <div className="space-y-3">
              <FiltersBar
                filters={[
                  {
                    key: "workflowStatus",
                    ariaLabel: "Status de triagem",
                    allLabel: "Todos os status",
                    value: workflow,
                    onChange: setWorkflow,
                    options: WORKFLOW_STATUSES.map((s) => ({ value: s.code, label: s.label })),
                  },
                  {
                    key: "priority",
                    ariaLabel: "Prioridade",
                    allLabel: "Todas as prioridades",
                    value: priorityFilter,
                    onChange: setPriorityFilter,
                    options: PRIORITIES.map((p) => ({ value: p.code, label: p.label })),
                  },
                ]}
              />
              <CaseList accountId={selectedAccount.id} workflow={workflow} priorityFilter={priorityFilter} />
            </div>
          </SectionCard>
          <RecoveryPlans accountId={selectedAccount.id} />
        </div>
      )}
    </div>
  );
}
