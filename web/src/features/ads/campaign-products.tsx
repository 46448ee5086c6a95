// "Produtos desta campanha": the campaign's ads over the period, searched, sorted and paged in the
// page, each with a short removal proposal.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useAdsWriteBlock } from "@/domain/proposal-kit/ads-write";
import { RationaleField, SubmitButton, SubmitErrors } from "@/domain/proposal-kit/form-parts";
import { useProposalSubmit } from "@/domain/proposal-kit/submit";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney, formatRatio } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import type { Column } from "@/ui/table/columns";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Button } from "@/ui/widgets/button";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { removeAdDraft } from "./ads-form-rules";
import { adsCampaignItemsQuery, sendAdsProposal } from "./ads-queries";
import { filterItems } from "./ads-rules";
import type { AdsCampaignItem } from "./ads-types";
import { PagedTable } from "./paged-table";

export const PRODUCTS_PAGE_SIZE = 15;

type Step = "idle" | "reason" | "confirm";

function RowRemove({ accountId, itemId, blocked }: { accountId: string; itemId: string; blocked: boolean }) {
  const [step, setStep] = useState<Step>("idle");
  const [rationale, setRationale] = useState("");
  const [errors, setErrors] = useState<string[]>([]);
  const sender = useProposalSubmit({ send: sendAdsProposal(accountId), errorSubject: `Remover anúncio ${itemId}` });
  const draft = removeAdDraft({ listingId: itemId, rationale }, { fromRow: true });
  if (sender.created) return <StatusBadge tone="accent">Proposta criada — aguardando aprovação</StatusBadge>;
  if (step === "idle") {
    return (
      <Button size="sm" variant="secondary" disabled={blocked} onClick={() => setStep("reason")}>
        Remover
      </Button>
    );
  }
  const cancel = () => {
    setStep("idle");
    setErrors([]);
  };
  return (
    <div className="w-72 space-y-2 text-left" data-row-remove={itemId}>
      {step === "reason" ? (
        <>
          <RationaleField label={`Por que remover ${itemId}?`} value={rationale} onChange={setRationale} />
          <SubmitErrors errors={errors} />
          <div className="flex gap-3">
            <Button size="sm" variant="secondary" onClick={cancel}>
              Cancelar
            </Button>
            <Button
              size="sm"
              variant="destructive"
              onClick={() => {
                setErrors(draft.errors);
                if (draft.request) setStep("confirm");
              }}
            >
              Remover
            </Button>
          </div>
        </>
      ) : (
        <>
          <p className="text-caption text-warning">Depois de aprovada, a remoção não tem desfazer.</p>
          <div className="flex gap-3">
            <Button size="sm" variant="secondary" onClick={cancel}>
              Cancelar
            </Button>
            <SubmitButton
              variant="destructive"
              pending={sender.pending}
              blocked={blocked}
              onClick={() => draft.request && sender.submit(draft.request, draft.keyPrefix, draft.keyTarget)}
            >
              Confirmar remoção
            </SubmitButton>
          </div>
        </>
      )}
    </div>
  );
}

function columns(accountId: string, blocked: boolean): Column<AdsCampaignItem>[] {
  return [
    {
      key: "listing",
      header: "Anúncio",
      cell: (i) => <ListingIdentityCell itemId={i.itemId} title={i.title} sellerSku={i.sellerSku} thumbnailUrl={i.thumbnailUrl} />,
      sort: (i) => (i.title?.trim() ? i.title : i.itemId),
    },
    { key: "visits", header: "Visitas", cell: (i) => formatCount(i.visits), sort: (i) => i.visits, align: "right" },
    { key: "investment", header: "Investimento", cell: (i) => formatMoney(i.investment), sort: (i) => i.investment, align: "right" },
    { key: "revenue", header: "Receita atribuída", cell: (i) => formatMoney(i.attributedRevenue), sort: (i) => i.attributedRevenue, align: "right" },
    { key: "roas", header: "ROAS", cell: (i) => formatRatio(i.roas), sort: (i) => i.roas, align: "right" },
    { key: "remove", header: <span className="sr-only">Ação</span>, cell: (i) => <RowRemove accountId={accountId} itemId={i.itemId} blocked={blocked} />, align: "right" },
  ];
}

export function CampaignProducts({ accountId, campaignId, range }: { accountId: string; campaignId: string; range: ResolvedRange }) {
  const [search, setSearch] = useState("");
  const query = useQuery(adsCampaignItemsQuery(accountId, campaignId, range));
  const blocked = useAdsWriteBlock(accountId) !== null;
  return (
    <section aria-labelledby="produtos-da-campanha" className="space-y-3" data-campaign-products="">
      <h2 id="produtos-da-campanha" className="text-heading text-ink">
        Produtos desta campanha
      </h2>
      <QueryState
        query={query}
        isEmpty={(items) => items.rows.length === 0}
        loadingLabel="Carregando anúncios da campanha…"
        emptyTitle="Nenhum anúncio com Ads nesta campanha no período"
        emptyDescription="Os anúncios podem ter rodado fora do período escolhido, ou a campanha ainda não tem nenhum."
      >
        {(items) => (
          <PagedTable
            columns={columns(accountId, blocked)}
            rows={filterItems(items.rows, search)}
            rowKey={(i) => i.itemId}
            pageSize={PRODUCTS_PAGE_SIZE}
            resetOn={[search, campaignId, range.dateFrom, range.dateTo]}
            minWidthClassName="min-w-[820px]"
            filters={[{ kind: "search", ariaLabel: "Buscar anúncio por título, SKU ou MLB", placeholder: "Título, SKU ou MLB", value: search, onChange: setSearch }]}
            emptyState={{ title: "Nenhum anúncio encontrado", description: "Nenhum anúncio corresponde à busca." }}
            exportFilename={exportFileName(["produtos-da-campanha", campaignId, range.dateFrom, "a", range.dateTo])}
          />
        )}
      </QueryState>
      <LeftOutNote count={query.data?.leftOut ?? 0} />
    </section>
  );
}
