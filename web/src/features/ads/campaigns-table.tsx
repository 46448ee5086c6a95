// "Campanhas": the dashboard's campaigns searched, filtered, sorted and paged in the page.
import { useState } from "react";
import { Link } from "react-router";
import type { Rows } from "@/api/answer";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney, formatRatio } from "@/ui/format/numbers";
import type { Column } from "@/ui/table/columns";
import { exportFileName } from "@/ui/table/export-name";
import { EmptyState } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ListingThumbnail } from "@/ui/widgets/listing-title";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { campaignName, campaignStatus, campaignStatusOptions, filterCampaigns, roasVariation } from "./ads-rules";
import type { AdsCampaign } from "./ads-types";
import { campaignPath } from "./paths";
import { PagedTable } from "./paged-table";

export const CAMPAIGNS_PAGE_SIZE = 10;
const NO_INVESTMENT = "Esta conta não tem campanhas com investimento nesse intervalo.";

const VARIATION_CLASS = { positive: "text-positive", negative: "text-negative", muted: "text-muted" } as const;

export function RoasVariationCell({ campaign }: { campaign: AdsCampaign }) {
  const variation = roasVariation(campaign.comparison);
  const tone = variation.tone === "positive" || variation.tone === "negative" ? variation.tone : "muted";
  return (
    <span data-tone={tone} className={cx("font-mono text-caption", VARIATION_CLASS[tone])}>
      {variation.text}
    </span>
  );
}

function ItemsCell({ campaign }: { campaign: AdsCampaign }) {
  const count = campaign.itemCount ?? 0;
  if (count === 0) return <span className="text-muted">—</span>;
  return (
    <span className="flex items-center gap-1">
      {campaign.sampleItems.slice(0, 3).map((item) => (
        <span key={item.itemId} className="inline-block size-8 overflow-hidden [&>*]:size-8">
          <ListingThumbnail url={item.thumbnailUrl} alt={item.itemId} />
        </span>
      ))}
      <span className="font-mono text-caption text-ink">{formatCount(count)}</span>
    </span>
  );
}

const COLUMNS: Column<AdsCampaign>[] = [
  {
    key: "name",
    header: "Campanha",
    cell: (c) => (
      <Link to={campaignPath(c.campaignId)} className="text-ink hover:text-accent-ink">
        {campaignName(c)}
      </Link>
    ),
    sort: campaignName,
  },
  {
    key: "status",
    header: "Status",
    cell: (c) => {
      const status = campaignStatus(c.status);
      return <StatusBadge tone={status.tone}>{status.label}</StatusBadge>;
    },
    exportValue: (c) => campaignStatus(c.status).label,
  },
  { key: "items", header: "Itens", cell: (c) => <ItemsCell campaign={c} />, sort: (c) => c.itemCount, align: "right" },
  { key: "budget", header: "Budget", cell: (c) => formatMoney(c.budget), sort: (c) => c.budget, align: "right" },
  { key: "investment", header: "Gasto", cell: (c) => formatMoney(c.totals.investment), sort: (c) => c.totals.investment, align: "right" },
  { key: "revenue", header: "Receita", cell: (c) => formatMoney(c.totals.attributedRevenue), sort: (c) => c.totals.attributedRevenue, align: "right" },
  { key: "impressions", header: "Impressões", cell: (c) => formatCount(c.totals.impressions), sort: (c) => c.totals.impressions, align: "right" },
  { key: "roas", header: "ROAS", cell: (c) => formatRatio(c.totals.roas), sort: (c) => c.totals.roas, align: "right" },
  { key: "roasChange", header: "Var. ROAS", cell: (c) => <RoasVariationCell campaign={c} />, exportValue: (c) => roasVariation(c.comparison).text, align: "right" },
];

export function CampaignsTable({
  campaigns: { rows: campaigns, leftOut },
  range,
  dataStamp,
}: {
  campaigns: Rows<AdsCampaign>;
  range: ResolvedRange;
  dataStamp: number;
}) {
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState("");
  if (campaigns.length === 0) {
    return (
      <div>
        <EmptyState title="Nenhuma campanha com dado no período" description={NO_INVESTMENT} />
        <LeftOutNote count={leftOut} />
      </div>
    );
  }
  const filtered = filterCampaigns(campaigns, search, status);
  const filtering = search.trim() !== "" || status !== "";
  return (
    <section aria-labelledby="campanhas" className="space-y-3" data-campaigns-table="">
      <h2 id="campanhas" className="text-heading text-ink">
        Campanhas
      </h2>
      <PagedTable
        columns={COLUMNS}
        rows={filtered}
        rowKey={(c) => c.campaignId}
        pageSize={CAMPAIGNS_PAGE_SIZE}
        resetOn={[search, status, dataStamp]}
        minWidthClassName="min-w-[920px]"
        filters={[
          { kind: "search", ariaLabel: "Buscar campanha por nome", placeholder: "Nome da campanha", value: search, onChange: setSearch },
          { key: "status", ariaLabel: "Filtrar por status", value: status, onChange: setStatus, options: campaignStatusOptions(campaigns), allLabel: "Todos os status" },
        ]}
        emptyState={{
          title: "Nenhuma campanha encontrada",
          description: filtering ? "Nenhuma campanha corresponde à busca ou ao filtro de status selecionado." : NO_INVESTMENT,
        }}
        exportFilename={exportFileName(["campanhas", range.dateFrom, "a", range.dateTo])}
      />
      <LeftOutNote count={leftOut} />
    </section>
  );
}
