// "Campanha de promoção": one campaign of the selected account, its impact and its items, each
// item with the proposals that change its place in promotions.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import type { Account } from "@/domain/accounts/vocabulary";
import { formatMoney, formatPercent, MISSING } from "@/ui/format/numbers";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { SectionBoundary } from "@/ui/error-boundary";
import { Card, CardTitle, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { ImpactPanel } from "./impact-panel";
import { accountMeta, CampaignFrame } from "./campaign-frame";
import { ItemEditForm, RemoveFromAllForm } from "./promotion-forms";
import { campaignItemsQuery } from "./promotions-queries";
import { campaignStatus, HELP_TOPIC, itemIdText, itemTitle, periodText, typeText } from "./promotions-rules";
import type { Campaign, CampaignItem } from "./promotions-types";

const SCREEN_TITLE = "Campanha de promoção";

// "15,0% (R$ 30,00)", or whichever exists.
function discountText(i: CampaignItem): string {
  const percent = i.discountPercent === null ? null : formatPercent(i.discountPercent, 1);
  const money = i.discountAmount === null ? null : formatMoney(i.discountAmount);
  if (percent !== null && money !== null) return `${percent} (${money})`;
  return percent ?? money ?? MISSING;
}

function CostCell({ item }: { item: CampaignItem }) {
  if (item.cost.totalEstimatedCost !== null) return <span className="font-mono">{formatMoney(item.cost.totalEstimatedCost)}</span>;
  return <span className="text-caption text-warning">{item.cost.note ?? MISSING}</span>;
}

function ItemsTable({ accountId, promotionId, items }: { accountId: string; promotionId: string; items: CampaignItem[] }) {
  const [open, setOpen] = useState<string | null>(null);
  const columns: Column<CampaignItem>[] = [
    {
      key: "item",
      header: "Item",
      cell: (i) =>
        i.itemId === null ? (
          <span className="block">
            <span className="block text-ink">{itemTitle(i)}</span>
            <span className="font-mono text-caption text-muted">{itemIdText(i)}</span>
          </span>
        ) : (
          <button
            type="button"
            aria-expanded={open === i.itemId}
            data-item-row={i.itemId}
            onClick={() => setOpen((current) => (current === i.itemId ? null : i.itemId))}
            className="block text-left hover:text-accent-ink focus-visible:outline-2 focus-visible:outline-accent"
          >
            <span className="block text-ink">{itemTitle(i)}</span>
            <span className="font-mono text-caption text-muted">{i.itemId}</span>
          </button>
        ),
    },
    { key: "original", header: "Preço original", cell: (i) => formatMoney(i.originalPrice), align: "right" },
    { key: "discount", header: "Desconto", cell: discountText, align: "right" },
    { key: "final", header: "Preço final", cell: (i) => formatMoney(i.discountedPrice), align: "right" },
    { key: "cost", header: "Custo estimado", cell: (i) => <CostCell item={i} />, align: "right" },
  ];
  return (
    <DataTable
      columns={columns}
      rows={items}
      rowKey={(i) => i.itemId ?? `sem-id-${items.indexOf(i)}`}
      emptyState={{ title: "Nenhum item nesta campanha." }}
      isRowExpanded={(i) => i.itemId !== null && i.itemId === open}
      renderRowDetail={(i) => (
        <div className="grid gap-4 lg:grid-cols-2" data-item-actions={i.itemId ?? ""}>
          <ItemEditForm accountId={accountId} itemId={i.itemId!} promotionId={promotionId} />
          <RemoveFromAllForm accountId={accountId} itemId={i.itemId!} />
        </div>
      )}
    />
  );
}

const headerTitle = (campaign: Campaign | null, promotionId: string) => campaign?.name ?? (promotionId || null) ?? SCREEN_TITLE;

function CampaignDetail({ account, promotionId }: { account: Account; promotionId: string }) {
  const query = useQuery(campaignItemsQuery(account.id, promotionId));
  const campaign = query.data?.campaign ?? null;
  const status = campaign ? campaignStatus(campaign.status) : null;
  const meta = campaign
    ? `${accountMeta(account)}${promotionId} · ${typeText(campaign.promotionType, campaign.subType)} · ${periodText(campaign.startDate, campaign.finishDate)}`
    : undefined;
  return (
    <>
      <PageHeader
        title={headerTitle(campaign, promotionId)}
        meta={meta}
        actions={status ? <StatusBadge tone={status.tone}>{status.label}</StatusBadge> : undefined}
        helpTopic={HELP_TOPIC}
      />
      {query.isPending ? (
        <SkeletonTable rows={6} columns={5} />
      ) : query.error ? (
        <LoadErrorCard error={query.error} />
      ) : (
        <div className="space-y-6">
          <Card as="section" aria-label="Impacto da campanha" className="space-y-3" data-campaign-impact="">
            <CardTitle>Impacto da campanha</CardTitle>
            <ImpactPanel accountId={account.id} promotionId={promotionId} />
          </Card>
          <section aria-label="Itens da campanha" data-campaign-items="">
            <SectionBoundary>
              <ItemsTable accountId={account.id} promotionId={promotionId} items={query.data.items} />
            </SectionBoundary>
            <LeftOutNote count={query.data.leftOut} />
          </section>
          {query.data.note !== null && (
            <Card kind="grade" density="compact" data-items-note="">
              <CardTitle>Sobre estes dados</CardTitle>
              <p className="text-body text-muted">{query.data.note}</p>
            </Card>
          )}
        </div>
      )}
    </>
  );
}

export function CampaignScreen() {
  return (
    <CampaignFrame screen="promotion-campaign" title={SCREEN_TITLE}>
      {(account, promotionId) => <CampaignDetail account={account} promotionId={promotionId} />}
    </CampaignFrame>
  );
}
