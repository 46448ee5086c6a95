// "Estúdio de Anúncio": description coverage, the content audit of one listing and the account's
// listing drafts with the clone of an own listing. Nothing here publishes on the marketplace.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { ContentAuditResultView, useContentAudit } from "@/domain/listings/content-audit";
import { ListingPicker } from "@/domain/proposal-kit/listing-picker";
import { proposalKitKeys } from "@/domain/proposal-kit/keys";
import type { PickerListing } from "@/domain/proposal-kit/listing-picker-rules";
import { formatDateTime } from "@/ui/format/dates";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { ListingTitleLine } from "@/ui/widgets/listing-title";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonKpiRow, SkeletonLine } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { DraftsCard } from "./drafts-card";
import { descriptionCoverageQuery } from "./studio-queries";
import { auditTarget, descriptionCoverageView } from "./studio-rules";

const TITLE = "Estúdio de Anúncio";
const DESCRIPTION = "Rascunhos, clone de anúncio próprio, auditoria de conteúdo e cobertura de descrição. Nada aqui publica no Mercado Livre.";

function CoverageCard({ accountId }: { accountId: string }) {
  const coverage = useQuery(descriptionCoverageQuery(accountId));
  return (
    <Card kind="pagina" className="space-y-2" data-description-coverage="">
      <CardTitle>Cobertura de descrição</CardTitle>
      <CardDescription muted>De quantos anúncios ativos e pausados desta conta o Quorvane já capturou a descrição.</CardDescription>
      {coverage.isPending ? (
        <div className="space-y-2">
          <SkeletonLine width="40%" />
          <SkeletonLine width="70%" />
        </div>
      ) : coverage.isError ? (
        <LoadErrorCard error={coverage.error} bare />
      ) : (
        (() => {
          const c = coverage.data;
          const view = descriptionCoverageView(c);
          return (
            <>
              <div className="flex flex-wrap items-baseline gap-3">
                <span className="font-mono text-numeric-lg text-ink tabular-nums">{`${c.covered ?? "—"} de ${c.eligible ?? "—"}`}</span>
                <StatusBadge tone={view.tone}>{view.label}</StatusBadge>
              </div>
              <p className="max-w-[70ch] text-body text-ink">{view.sentence}</p>
              {c.note && <p className="text-caption text-muted">{c.note}</p>}
              <p className="font-mono text-caption text-muted">
                {c.lastFetchedAt ? `última captura: ${formatDateTime(c.lastFetchedAt)}` : "nenhuma captura registrada"}
              </p>
            </>
          );
        })()
      )}
    </Card>
  );
}

// The picker's searches already hold the title and picture of a listing picked from them.
function usePickedListing(accountId: string, itemId: string | undefined): PickerListing | undefined {
  const queryClient = useQueryClient();
  if (!itemId) return undefined;
  // Every search of this account's picker, whatever its text.
  const searches = proposalKitKeys.pickerSearch(accountId, "").slice(0, 2);
  for (const [, listings] of queryClient.getQueriesData<PickerListing[]>({ queryKey: searches })) {
    const found = listings?.find((listing) => listing.itemId === itemId);
    if (found) return found;
  }
  return undefined;
}

function AuditCard({ accountId }: { accountId: string }) {
  const [value, setValue] = useState("");
  const audit = useContentAudit(accountId);
  const target = auditTarget(value);
  const picked = usePickedListing(accountId, audit.data?.itemId || audit.variables);
  return (
    <Card kind="pagina" className="space-y-3" data-studio-audit="">
      <CardTitle>Auditoria de conteúdo</CardTitle>
      <div className="flex flex-wrap items-start gap-3">
        <div className="min-w-64 flex-1">
          <ListingPicker accountId={accountId} value={value} onChange={setValue} ariaLabel="Anúncio a auditar" placeholder="Anúncio a auditar — MLB, SKU ou nome" />
        </div>
        <Button disabled={target === null || audit.isPending} onClick={() => target !== null && audit.mutate(target)}>
          {audit.isPending ? "Auditando…" : "Auditar conteúdo"}
        </Button>
      </div>
      {audit.isError && <LoadErrorCard error={audit.error} bare />}
      {audit.data && !audit.isPending && (
        <div className="space-y-3">
          <ListingTitleLine
            itemId={audit.data.itemId || audit.variables || ""}
            title={picked?.title}
            sellerSku={picked?.sellerSku}
            thumbnailUrl={picked?.thumbnailUrl}
            linkToListing
          />
          <ContentAuditResultView result={audit.data} />
        </div>
      )}
    </Card>
  );
}

function StudioBody({ accountId }: { accountId: string }) {
  return (
    <div className="flex flex-col gap-6">
      <CoverageCard accountId={accountId} />
      <AuditCard accountId={accountId} />
      <DraftsCard accountId={accountId} />
    </div>
  );
}

export function StudioScreen() {
  const { accounts, isLoading, isError, error, selectedAccountId, selectAccount } = useSelectedAccount();
  const header = (accountSelector?: ReactNode) => (
    <PageHeader title={TITLE} description={DESCRIPTION} helpTopic="estudio" accountSelector={accountSelector} />
  );
  if (isLoading) {
    return (
      <div data-screen="studio">
        {header()}
        <SkeletonKpiRow count={2} />
      </div>
    );
  }
  if (isError && accounts.length === 0) {
    return (
      <div data-screen="studio">
        {header()}
        <LoadErrorCard error={error} />
      </div>
    );
  }
  if (accounts.length === 0 || selectedAccountId === null) {
    return (
      <div data-screen="studio">
        {header()}
        <EmptyState
          title="Nenhuma conta conectada ainda"
          description="Conecte uma conta do Mercado Livre para trabalhar rascunhos e auditar o conteúdo dos anúncios."
        />
      </div>
    );
  }
  return (
    <div data-screen="studio">
      {header(<AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />)}
      <StudioBody key={selectedAccountId} accountId={selectedAccountId} />
    </div>
  );
}
