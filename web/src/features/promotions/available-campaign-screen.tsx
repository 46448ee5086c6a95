// "Campanha disponível": a marketplace campaign with pre-approved candidates waiting for the
// seller, and the batch proposal that asks for their entry. Each candidate becomes its own
// proposal; at most a few travel at once, so a large batch does not flood the panel.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef, useState } from "react";
import { toApiError } from "@/api/errors";
import { toast } from "@/core/toasts";
import type { Account } from "@/domain/accounts/vocabulary";
import { Field, FormActions, SubmitButton, SubmitErrors } from "@/domain/proposal-kit/form-parts";
import type { HeldKey } from "@/domain/proposal-kit/idempotency";
import { presentErrors, rationaleError } from "@/domain/proposal-kit/rules";
import { readCreatedProposal } from "@/domain/proposal-kit/submit";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { SectionBoundary } from "@/ui/error-boundary";
import { Card, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { Textarea } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ListingTitleLine } from "@/ui/widgets/listing-title";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { formatMoney } from "@/ui/format/numbers";
import {
  BATCH_WIDTH,
  batchBlockReason,
  batchButtonText,
  batchKeysFor,
  batchRequest,
  batchToast,
  canBatch,
  candidatesOf,
  coFinancingText,
  createdCountText,
  discountRangeText,
  failedCountText,
  marketplacePaysPart,
  mintBatchKey,
  NOTHING_SELECTED_MESSAGE,
  selectionText,
  settleLimited,
  suggestedPriceText,
  type BatchOutcome,
} from "./candidate-rules";
import { accountMeta, CampaignFrame } from "./campaign-frame";
import { campaignItemsQuery, refetchPending, sendItemProposal } from "./promotions-queries";
import { availableCampaignTitle, campaignStatus, HELP_TOPIC, itemTitle, periodText, typeLongLabel } from "./promotions-rules";
import { campaignById, type Campaign, type CampaignItem } from "./promotions-types";

const SCREEN_TITLE = "Campanha disponível";

function useBatch(accountId: string, campaign: Campaign) {
  const client = useQueryClient();
  const held = useRef(new Map<string, HeldKey>());
  const [sending, setSending] = useState(false);
  const [outcomes, setOutcomes] = useState<BatchOutcome[]>([]);
  const send = sendItemProposal(accountId);

  const propose = async (chosen: (CampaignItem & { itemId: string })[], rationale: string) => {
    setSending(true);
    const results = await settleLimited(chosen, BATCH_WIDTH, async (item) => {
      const request = batchRequest(campaign, item, rationale);
      const key = batchKeysFor(held.current, item.itemId, request, () => mintBatchKey(campaign.promotionId, item.itemId, Date.now()));
      held.current.set(item.itemId, key);
      const created = readCreatedProposal(await send({ ...request, idempotencyKey: key.key }));
      held.current.delete(item.itemId);
      return created;
    });
    const list = results.map((result, i): BatchOutcome => {
      const item = chosen[i];
      const title = item.title ?? item.itemId;
      return result.status === "fulfilled"
        ? { itemId: item.itemId, title, ok: true, detail: result.value.nextStep }
        : { itemId: item.itemId, title, ok: false, detail: toApiError(result.reason).message };
    });
    setOutcomes(list);
    setSending(false);
    void refetchPending(client);
    const message = batchToast(list);
    if (message.tone === "error") toast.error(message.message, message.detail);
    else toast.success(message.message);
  };
  return { sending, outcomes, propose };
}

function Outcomes({ outcomes }: { outcomes: readonly BatchOutcome[] }) {
  if (outcomes.length === 0) return null;
  const created = outcomes.filter((o) => o.ok).length;
  const failed = outcomes.length - created;
  return (
    <div className="space-y-2" data-batch-outcomes="">
      <div className="flex flex-wrap gap-2">
        <StatusBadge tone="positive">{createdCountText(created)}</StatusBadge>
        {failed > 0 && <StatusBadge tone="negative">{failedCountText(failed)}</StatusBadge>}
      </div>
      <ul className="divide-y divide-line">
        {outcomes.map((o) => (
          <li key={o.itemId} data-batch-outcome={o.itemId} className="flex items-start justify-between gap-3 py-2">
            <span className="min-w-0">
              <span className="block text-body text-ink">{o.title}</span>
              {o.detail !== null && <span className={o.ok ? "block text-caption text-muted" : "block text-caption text-negative"}>{o.detail}</span>}
            </span>
            <StatusBadge tone={o.ok ? "positive" : "negative"}>{o.ok ? "Proposta criada" : "Erro"}</StatusBadge>
          </li>
        ))}
      </ul>
    </div>
  );
}

function Candidates({ accountId, campaign, items, leftOut, note }: { accountId: string; campaign: Campaign; items: CampaignItem[]; leftOut: number; note: string | null }) {
  const candidates = candidatesOf(items);
  const choosable = candidates.filter(canBatch);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [rationale, setRationale] = useState("");
  const [errors, setErrors] = useState<string[]>([]);
  const batch = useBatch(accountId, campaign);

  const toggle = (itemId: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(itemId)) next.delete(itemId);
      else next.add(itemId);
      return next;
    });
  const allSelected = choosable.length > 0 && choosable.every((i) => selected.has(i.itemId));
  const submit = () => {
    const found = presentErrors(rationaleError(rationale), selected.size === 0 ? NOTHING_SELECTED_MESSAGE : null);
    setErrors(found);
    if (found.length > 0) return;
    const chosen = choosable.filter((i) => selected.has(i.itemId));
    void batch.propose(chosen, rationale.trim()).then(() => setSelected(new Set()));
  };

  const columns: Column<CampaignItem>[] = [
    {
      key: "select",
      header: (
        <input
          type="checkbox"
          aria-label="Selecionar todos os itens disponíveis para propor em lote"
          disabled={choosable.length === 0 || batch.sending}
          checked={allSelected}
          onChange={() => setSelected(allSelected ? new Set() : new Set(choosable.map((i) => i.itemId)))}
        />
      ),
      cell: (i) => {
        const reason = batchBlockReason(i);
        return (
          <input
            type="checkbox"
            aria-label={`Selecionar ${itemTitle(i)}`}
            title={reason ?? undefined}
            data-blocked={reason === null ? undefined : ""}
            disabled={reason !== null || batch.sending}
            checked={i.itemId !== null && selected.has(i.itemId)}
            onChange={() => i.itemId !== null && toggle(i.itemId)}
          />
        );
      },
    },
    {
      key: "item",
      header: "Item",
      cell: (i) => (i.itemId === null ? <span className="text-ink">{itemTitle(i)}</span> : <ListingTitleLine itemId={i.itemId} title={itemTitle(i)} thumbnailUrl={i.thumbnailUrl} />),
      exportValue: (i) => i.itemId ?? "",
    },
    { key: "price", header: "Preço atual", cell: (i) => formatMoney(i.originalPrice), sort: (i) => i.originalPrice, align: "right" },
    { key: "range", header: "Faixa de desconto aceita", cell: (i) => <span data-discount-range="">{discountRangeText(i)}</span>, exportValue: discountRangeText },
    {
      key: "suggested",
      header: "Preço sugerido",
      cell: (i) => {
        const { price, note } = suggestedPriceText(i);
        return (
          <span data-suggested-price="">
            <span className="block font-mono">{price}</span>
            {note && <span className="block text-caption text-muted">{note}</span>}
          </span>
        );
      },
      exportValue: (i) => suggestedPriceText(i).price,
    },
    {
      key: "cofinancing",
      header: "Co-financiamento",
      cell: (i) => (
        <span className="space-y-1" data-cofinancing="">
          {marketplacePaysPart(i) && (
            <span className="block">
              <StatusBadge tone="accent">Mercado Livre paga parte</StatusBadge>
            </span>
          )}
          <span className="block text-caption text-ink">{coFinancingText(i)}</span>
        </span>
      ),
      exportValue: coFinancingText,
    },
  ];

  if (candidates.length === 0) {
    return (
      <>
        <EmptyState
          title="Nenhum item pré-aprovado esperando decisão"
          description="Todo item já entrou nesta campanha, ou a MELI ainda não pré-aprovou nenhum candidato novo."
        />
        <LeftOutNote count={leftOut} />
      </>
    );
  }

  return (
    <div className="space-y-6">
      <section aria-label="Candidatos" className="space-y-2" data-candidates="">
        <DataTable
          columns={columns}
          rows={candidates}
          rowKey={(i) => i.itemId ?? `sem-id-${candidates.indexOf(i)}`}
          minWidthClassName="min-w-[980px]"
          emptyState={{ title: "Nenhum item pré-aprovado esperando decisão" }}
          exportFilename={exportFileName(["itens-de-promocao", campaign.promotionId])}
        />
        {choosable.length < candidates.length && (
          <p className="text-caption text-muted" data-blocked-note="">
            Itens sem caixa de seleção vêm com preço fixado pelo Mercado Livre e, por enquanto, precisam ser aceitos no Seller Center.
          </p>
        )}
        <LeftOutNote count={leftOut} />
      </section>
      <Card kind="grade" as="section" aria-label="Propor entrada em lote" className="space-y-3" data-batch-form="">
        <h2 className="text-heading text-ink">Propor entrada em lote</h2>
        <Field label="Por que entrar agora?">
          {(id) => (
            <Textarea
              id={id}
              rows={3}
              value={rationale}
              placeholder="Ex.: desconto pequeno, dentro da margem, aproveitar o prazo da campanha."
              onChange={(event) => setRationale(event.target.value)}
            />
          )}
        </Field>
        <SubmitErrors errors={errors} />
        <FormActions>
          <SubmitButton pending={batch.sending} blocked={selected.size === 0} onClick={submit}>
            {batchButtonText(selected.size)}
          </SubmitButton>
          <span className="font-mono text-caption text-muted" data-selection-count="">
            {selectionText(selected.size, choosable.length)}
          </span>
        </FormActions>
        <Outcomes outcomes={batch.outcomes} />
      </Card>
      {note !== null && (
        <Card kind="grade" density="compact" data-items-note="">
          <CardTitle>Sobre estes dados</CardTitle>
          <p className="text-body text-muted">{note}</p>
        </Card>
      )}
    </div>
  );
}

function AvailableCampaign({ account, promotionId }: { account: Account; promotionId: string }) {
  const query = useQuery(campaignItemsQuery(account.id, promotionId));
  const campaign = query.data?.campaign ?? null;
  const status = campaign ? campaignStatus(campaign.status) : null;
  const header = (
    <PageHeader
      title={campaign ? availableCampaignTitle(campaign) : SCREEN_TITLE}
      description={campaign ? typeLongLabel(campaign.promotionType) : undefined}
      meta={campaign ? `${accountMeta(account)}${periodText(campaign.startDate, campaign.finishDate)}` : undefined}
      actions={status ? <StatusBadge tone={status.tone}>{status.label}</StatusBadge> : undefined}
      helpTopic={HELP_TOPIC}
    />
  );
  return (
    <>
      {header}
      {query.isPending ? (
        <SkeletonTable rows={6} columns={6} />
      ) : query.error ? (
        <LoadErrorCard error={query.error} />
      ) : (
        <SectionBoundary>
          <Candidates accountId={account.id} campaign={campaign ?? campaignById(promotionId)} items={query.data.items} leftOut={query.data.leftOut} note={query.data.note} />
        </SectionBoundary>
      )}
    </>
  );
}

export function AvailableCampaignScreen() {
  return (
    <CampaignFrame screen="available-campaign" title={SCREEN_TITLE}>
      {(account, promotionId) => <AvailableCampaign account={account} promotionId={promotionId} />}
    </CampaignFrame>
  );
}
