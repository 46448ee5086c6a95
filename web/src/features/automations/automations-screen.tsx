// "Automações": what the platform watches and does by itself for the selected account, and the
// notification rules behind it.
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { identityQuery } from "@/core/identity-queries";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountPickerName, freshnessLabel } from "@/domain/accounts/vocabulary";
import { SectionTabs } from "@/domain/tabs/section-tabs";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { ConcernsTab } from "./concerns-tab";
import { RulesTab } from "./rules-tab";

const DESCRIPTION = "O que o Quorvane vigia e faz sozinho por este cliente: suas preocupações, as boas notícias, cada automação e as regras de aviso.";

interface HeaderProps {
  meta?: string;
  freshness?: { text: string; tone?: "neutral" | "warning" };
  accountSelector?: ReactNode;
}

const Header = ({ meta, freshness, accountSelector }: HeaderProps) => (
  <PageHeader title="Automações" description={DESCRIPTION} meta={meta} freshness={freshness} accountSelector={accountSelector} helpTopic="automacoes" />
);

type Tab = "preocupacoes" | "regras";
const TABS = [
  { code: "preocupacoes" as const, label: "Preocupações" },
  { code: "regras" as const, label: "Regras de aviso" },
];

export function AutomationsScreen() {
  const { accounts, isLoading, isError, error, selectedAccount, selectAccount } = useSelectedAccount();
  const identity = useQuery(identityQuery());
  const [tab, setTab] = useState<Tab>("preocupacoes");
  const totp = identity.data?.user?.totpEnabled === true;
  if (isLoading) return <SkeletonCardStack />;
  if (isError)
    return (
      <div className="flex flex-col gap-6" data-screen="automacoes">
        <Header />
        <LoadErrorCard error={error} />
      </div>
    );
  if (!selectedAccount)
    return (
      <div className="flex flex-col gap-6" data-screen="automacoes">
        <Header />
        <EmptyState title="Nenhuma conta conectada" description="Preocupações e automações valem por conta MELI já sincronizada — conecte uma conta primeiro." />
      </div>
    );
  const name = accountPickerName(selectedAccount);
  const freshness = freshnessLabel(selectedAccount);
  return (
    <div className="flex flex-col gap-6" data-screen="automacoes">
      <Header
        meta={`Mostrando ${name}.`}
        freshness={freshness ? { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" } : undefined}
        accountSelector={<AccountPicker accounts={accounts} selectedId={selectedAccount.id} onChange={selectAccount} />}
      />
      <SectionTabs label="Abas de Automações" tabs={TABS} value={tab} onChange={setTab}>
        {tab === "preocupacoes" ? (
          <ConcernsTab key={selectedAccount.id} accountId={selectedAccount.id} accountName={name} totp={totp} onDetails={() => setTab("regras")} />
        ) : (
          <RulesTab key={selectedAccount.id} accountId={selectedAccount.id} accountName={name} totp={totp} />
        )}
      </SectionTabs>
    </div>
  );
}
