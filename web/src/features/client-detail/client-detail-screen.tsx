// "Raio X da conta": one client account whole. Opening it makes the account the shell's selected
// one, so the screens it links to open on it.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useState } from "react";
import { Link, useParams } from "react-router";
import { accountsQuery } from "@/core/identity-queries";
import { useSelectedAccount } from "@/core/selected-account";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { accountDisplayName, accountMeliId, accountNickname, firstText, type Account } from "@/domain/accounts/vocabulary";
import { PeriodPicker, usePeriodSelection, type PeriodState, type ResolvedRange } from "@/ui/charts";
import { QueryState } from "@/ui/query-state";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCard } from "@/ui/widgets/skeletons";
import { AutomationTab } from "./automation-tab";
import { freshnessBadge } from "./client-detail-rules";
import { managementQuery } from "./client-detail-queries";
import { HistoryTab } from "./history-tab";
import { OverviewTab } from "./overview-tab";
import { SectionTabs } from "./section-tabs";

type Section = "overview" | "timeline" | "automacao";

const SECTIONS = [
  { code: "overview", label: "Visão geral" },
  { code: "timeline", label: "Histórico" },
  { code: "automacao", label: "Automação" },
] as const;

const NOT_FOUND_TEXT =
  "Nenhuma conta deste workspace corresponde a este endereço. Ela pode ter sido removida ou o link está desatualizado — volte para Clientes e escolha uma conta.";

function Header({ account, range }: { account: Account | undefined; range: ResolvedRange }) {
  const management = useQuery({ ...managementQuery(account?.id ?? "", range.dateFrom, range.dateTo), enabled: account !== undefined });
  const freshness = freshnessBadge(management.data?.dataFreshness);
  return (
    <PageHeader
      title={account ? accountDisplayName(account) : "Raio X da conta"}
      meta={account ? `${accountNickname(account) ?? "sem apelido"} · MELI ${accountMeliId(account)}` : undefined}
      freshness={freshness}
      helpTopic="raiox"
    />
  );
}

function AccountDetail({ account, period }: { account: Account; period: PeriodState }) {
  const [section, setSection] = useState<Section>("overview");
  const meliUserId = firstText(account.meliUserId, account.meli_user_id);
  return (
    <div className="flex flex-col gap-6">
      <PeriodPicker
        selection={period.selection}
        onChoosePreset={period.onChoosePreset}
        onChangeRange={period.onChangeRange}
        fromLabel="De"
        toLabel="Até"
      />
      <SectionTabs label="Seções do Raio X" tabs={SECTIONS} value={section} onChange={setSection}>
        {section === "overview" && <OverviewTab account={account} range={period.range} />}
        {section === "timeline" && <HistoryTab meliUserId={meliUserId} range={period.range} />}
        {section === "automacao" && <AutomationTab account={account} />}
      </SectionTabs>
    </div>
  );
}

export function ClientDetailScreen() {
  const { accountId = "" } = useParams();
  const accounts = useQuery(accountsQuery());
  const { selectedAccountId, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(STORAGE_KEYS.raioxPeriod);
  const account = accounts.data?.find((a) => a.id === accountId);

  useEffect(() => {
    if (account && account.id !== selectedAccountId) selectAccount(account.id);
  }, [account, selectedAccountId, selectAccount]);

  return (
    <div className="flex flex-col gap-2" data-screen="raiox" data-account={accountId}>
      <Link to="/clientes" className="w-fit text-caption text-muted hover:text-accent-ink">
        ← Clientes
      </Link>
      <Header account={account} range={period.range} />
      {accounts.isPending ? (
        <div className="grid gap-4 lg:grid-cols-2" data-accounts-loading="">
          <SkeletonCard />
          <SkeletonCard />
        </div>
      ) : (
        <QueryState
          query={{ ...accounts, data: accounts.data ? { account } : undefined }}
          isEmpty={(found) => found.account === undefined}
          emptyTitle="Conta não encontrada"
          emptyDescription={NOT_FOUND_TEXT}
        >
          {(found) => <AccountDetail account={found.account!} period={period} />}
        </QueryState>
      )}
    </div>
  );
}
