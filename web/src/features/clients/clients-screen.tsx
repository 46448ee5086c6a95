// "Clientes": the synchronisation situation, the connected accounts with their actions, and the
// comparison of accounts.
import { useIsFetching, useQuery, useQueryClient } from "@tanstack/react-query";
import { motion } from "motion/react";
import { useState } from "react";
import { accountsQuery, identityQuery, isOwnerOrAdmin } from "@/core/identity-queries";
import { searchAccounts } from "@/domain/accounts/vocabulary";
import { SectionBoundary } from "@/ui/error-boundary";
import { staggeredRise } from "@/ui/motion";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { EmptyState } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { PageHeader } from "@/ui/widgets/page-header";
import { AccountCard } from "./account-card";
import { refreshEverything, syncCenterQuery } from "./clients-queries";
import { CompareAccounts } from "./compare-accounts";
import { ConnectDialog } from "./connect-dialog";
import { clientKeys } from "./keys";
import { SyncSituation } from "./sync-situation";

export function ClientsScreen() {
  const client = useQueryClient();
  const identity = useQuery(identityQuery());
  const accounts = useQuery(accountsQuery());
  const syncCenter = useQuery(syncCenterQuery());
  const managing = isOwnerOrAdmin(identity.data);
  const [search, setSearch] = useState("");
  const [connecting, setConnecting] = useState(false);
  const fetching = useIsFetching({ queryKey: clientKeys.accounts() }) + useIsFetching({ queryKey: clientKeys.syncCenter() }) > 0;
  const entries = new Map((syncCenter.data?.accounts ?? []).map((entry) => [entry.accountId, entry]));
  const now = Date.now();

  return (
    <div className="flex flex-col gap-6" data-screen="clientes">
      <PageHeader title="Clientes" description="Contas do Mercado Livre conectadas a este workspace: estado de sincronização e responsáveis." helpTopic="clientes" />
      <SyncSituation accounts={accounts} syncCenter={syncCenter} managing={managing} />
      <section aria-label="Contas" className="flex flex-col gap-4" data-account-list="">
        <div className="flex flex-wrap items-center gap-3">
          {(accounts.data?.length ?? 0) > 0 && (
            <Input
              type="search"
              className="max-w-md flex-1"
              placeholder="Buscar por nome, apelido ou MELI ID…"
              aria-label="Buscar conta por nome, apelido ou MELI ID"
              value={search}
              onChange={(e) => setSearch(e.target.value)}
            />
          )}
          <Button variant="secondary" disabled={fetching} onClick={() => void refreshEverything(client)}>
            {fetching ? "Atualizando…" : "Atualizar"}
          </Button>
          <Button onClick={() => setConnecting(true)}>Conectar cliente</Button>
        </div>
        <QueryState
          query={accounts}
          loadingLabel="Carregando contas…"
          emptyTitle="Nenhuma conta conectada ainda"
          emptyDescription='Nenhuma conta do Mercado Livre está vinculada a este workspace. Use "Conectar cliente" acima para trazer a primeira.'
        >
          {(list) => {
            const shown = searchAccounts(list, search);
            if (shown.length === 0) {
              return (
                <EmptyState
                  title="Nenhuma conta encontrada"
                  description={`Nenhuma conta corresponde a "${search.trim()}". Ajuste a busca por nome, apelido ou MELI ID.`}
                />
              );
            }
            return (
              <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-3">
                {shown.map((account, index) => (
                  // Motion's entrance plays on mount only: once, after the list first arrives.
                  <motion.div key={account.id} {...staggeredRise(index)}>
                    <SectionBoundary>
                      <AccountCard
                        account={account}
                        entry={entries.get(account.id)}
                        staleAfterMinutes={syncCenter.data?.staleAfterMinutes}
                        managing={managing}
                        now={now}
                      />
                    </SectionBoundary>
                  </motion.div>
                ))}
              </div>
            );
          }}
        </QueryState>
      </section>
      {(accounts.data?.length ?? 0) > 0 && (
        <SectionBoundary>
          <CompareAccounts accounts={accounts.data ?? []} />
        </SectionBoundary>
      )}
      <ConnectDialog open={connecting} onClose={() => setConnecting(false)} />
    </div>
  );
}
