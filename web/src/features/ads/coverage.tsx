// "Cobertura de catálogo": listings selling organically without ads, ads performing badly (both
// paged by the server) and campaign grouping suggestions that open the campaign creation form.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { panelApi } from "@/api/panel";
import type { CreatedProposal } from "@/domain/proposal-kit/submit";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney, formatPercent, formatRatio, isFiniteNumber } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import type { Column } from "@/ui/table/columns";
import { DataTable, type Pagination } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, CardMetric, EmptyState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { COVERAGE_LIMIT, nextOffset, previousOffset, serverPage, suggestionCampaignName, underperformingReason } from "./analyses-rules";
import { CreateCampaignForm } from "./ads-forms";
import { adsCoverageQuery } from "./ads-queries";
import type { CoverageAnswer, ServerPagination, Suggestion } from "./ads-types";
import { adsKeys } from "./keys";
import { campaignPath } from "./paths";

type WithoutAdsRow = CoverageAnswer["withoutAds"]["rows"][number];
type UnderperformingRow = CoverageAnswer["underperforming"]["rows"][number];

const CHECKLIST_FAILED =
  "A proposta foi criada normalmente, mas não foi possível registrar o checklist desta sugestão — tente confirmar os itens manualmente depois de aprovada.";

const WITHOUT_ADS_COLUMNS: Column<WithoutAdsRow>[] = [
  { key: "product", header: "Produto", cell: (r) => <ListingIdentityCell itemId={r.itemId} title={r.title} thumbnailUrl={r.thumbnailUrl} />, exportValue: (r) => r.title ?? r.itemId },
  { key: "sku", header: "SKU", cell: (r) => r.sellerSku?.trim() || "—", exportValue: (r) => r.sellerSku ?? "" },
  { key: "organicRevenue", header: "Receita orgânica", cell: (r) => formatMoney(r.organicRevenue), exportValue: (r) => r.organicRevenue, align: "right" },
];

const UNDERPERFORMING_COLUMNS: Column<UnderperformingRow>[] = [
  {
    key: "product",
    header: "Produto",
    cell: (r) => (
      <div className="space-y-1">
        <ListingIdentityCell itemId={r.itemId} title={r.title} thumbnailUrl={r.thumbnailUrl} />
        {r.campaignId ? (
          <Link to={campaignPath(r.campaignId)} className="text-caption text-muted hover:text-accent-ink">
            {r.campaignName?.trim() || r.campaignId}
          </Link>
        ) : (
          <span className="text-caption text-muted">—</span>
        )}
      </div>
    ),
    exportValue: (r) => r.title ?? r.itemId,
  },
  { key: "investment", header: "Investimento", cell: (r) => formatMoney(r.investment), exportValue: (r) => r.investment, align: "right" },
  { key: "roas", header: "ROAS", cell: (r) => formatRatio(r.roas), exportValue: (r) => r.roas, align: "right" },
  { key: "acos", header: "ACOS", cell: (r) => formatPercent(r.acosPercent), exportValue: (r) => r.acosPercent, align: "right" },
  {
    key: "reason",
    header: "Motivo",
    cell: (r) => {
      const reason = underperformingReason(r);
      return <StatusBadge tone={reason.tone}>{reason.label}</StatusBadge>;
    },
    exportValue: (r) => underperformingReason(r).label,
  },
];

function paging(pagination: ServerPagination, offset: number, fetching: boolean, go: (offset: number) => void): Pagination {
  const limit = isFiniteNumber(pagination.limit) && pagination.limit > 0 ? pagination.limit : COVERAGE_LIMIT;
  const total = isFiniteNumber(pagination.total) ? pagination.total : 0;
  const { page, pageCount } = serverPage(offset, limit, total);
  return {
    page,
    pageCount,
    disabled: fetching,
    onPrevious: () => {
      const to = previousOffset(offset, limit);
      if (to !== null) go(to);
    },
    onNext: () => {
      const to = nextOffset(pagination);
      if (to !== null) go(to);
    },
  };
}

const scopeKey = (accountId: string, range: ResolvedRange) => adsKeys.coverage(accountId, range, 0, 0).slice(0, 4);
const samePrefix = (key: readonly unknown[], prefix: readonly unknown[]) => prefix.every((part, i) => key[i] === part);

function CoverageList<Row extends { itemId: string }>({
  marker,
  title,
  empty,
  total,
  leftOut,
  ...table
}: {
  marker: string;
  title: string;
  empty: string;
  total: number | undefined;
  leftOut: number;
  columns: Column<Row>[];
  rows: Row[];
  pagination: Pagination;
  exportFilename: string;
}) {
  return (
    <div className="space-y-2" data-coverage-list={marker}>
      <h3 className="text-body font-semibold text-ink">{title}</h3>
      {(total ?? 0) === 0 ? <EmptyState title={empty} /> : <DataTable {...table} rowKey={(r) => r.itemId} emptyState={{ title: empty }} />}
      <LeftOutNote count={leftOut} />
    </div>
  );
}

function SuggestionCard({ suggestion, onChoose }: { suggestion: Suggestion; onChoose: () => void }) {
  return (
    <Card kind="grade" as="article" className="space-y-2" data-suggestion={suggestion.categoryId}>
      <h4 className="text-body font-semibold text-ink">{`Categoria ${suggestion.categoryId}`}</h4>
      <p className="text-caption text-ink">{`${formatCount(suggestion.itemCount)} produtos · ${formatMoney(suggestion.organicRevenue)} em vendas orgânicas`}</p>
      <p className="text-caption text-muted">{`${formatCount(suggestion.organicUnits)} unidades vendidas organicamente no período`}</p>
      <ul className="list-disc pl-5 text-caption text-ink">
        {suggestion.items.rows.map((item) => (
          <li key={item.itemId}>{item.title?.trim() || item.itemId}</li>
        ))}
      </ul>
      <LeftOutNote count={suggestion.items.leftOut} />
      <Button size="sm" variant="secondary" onClick={onChoose}>
        Criar campanha a partir desta sugestão
      </Button>
    </Card>
  );
}

function SuggestionForm({ accountId, suggestion, onClose }: { accountId: string; suggestion: Suggestion; onClose: () => void }) {
  const client = useQueryClient();
  const register = useMutation({
    mutationFn: (created: CreatedProposal) =>
      panelApi.createAdsCampaignGroupChecklist(accountId, {
        proposalId: created.id,
        categoryId: suggestion.categoryId,
        itemIds: suggestion.items.rows.map((i) => i.itemId),
      }),
    onSuccess: () => client.invalidateQueries({ queryKey: adsKeys.checklists(accountId) }),
    // The sentence above the form tells it; the proposal stands.
    meta: { errorHandledLocally: true },
  });
  return (
    <div className="space-y-2" data-suggestion-form={suggestion.categoryId}>
      {register.isError && (
        <p role="alert" className="text-body text-warning">
          {CHECKLIST_FAILED}
        </p>
      )}
      <CreateCampaignForm accountId={accountId} initialName={suggestionCampaignName(suggestion.categoryId)} onCancel={onClose} onCreated={(created) => register.mutate(created)} />
    </div>
  );
}

export function Coverage({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  // Both offsets go back to the start for another account or period.
  const scope = `${accountId}|${range.dateFrom}|${range.dateTo}`;
  const [offsets, setOffsets] = useState({ scope, withoutAds: 0, underperforming: 0 });
  const current = offsets.scope === scope ? offsets : { scope, withoutAds: 0, underperforming: 0 };
  const [chosen, setChosen] = useState<Suggestion | null>(null);
  // While a page loads the one shown stays, but never another account's or period's.
  const query = useQuery({
    ...adsCoverageQuery(accountId, range, current.withoutAds, current.underperforming),
    placeholderData: (previous, previousQuery) => (previousQuery && samePrefix(previousQuery.queryKey, scopeKey(accountId, range)) ? previous : undefined),
  });
  const go = (key: "withoutAds" | "underperforming") => (offset: number) => setOffsets({ ...current, [key]: offset });

  return (
    <section aria-labelledby="cobertura" className="space-y-4" data-coverage="">
      <h2 id="cobertura" className="text-heading text-ink">
        Cobertura de catálogo
      </h2>
      <QueryState query={query} emptyTitle="Sem dado de cobertura" loadingLabel="Carregando cobertura…">
        {(coverage) => (
          <>
            <div className="grid grid-cols-2 gap-3 md:grid-cols-5" data-coverage-figures="">
              {(
                [
                  ["Anúncios ativos", coverage.summary.activeListings],
                  ["Com Ads", coverage.summary.withAds],
                  ["Sem Ads", coverage.summary.withoutAds],
                  ["Performando mal", coverage.summary.underperforming],
                  ["Puxando campanha p/ baixo", coverage.summary.draggingCampaign],
                ] as const
              ).map(([label, value]) => (
                <Card key={label} kind="grade" density="compact">
                  <CardLabel>{label}</CardLabel>
                  <CardMetric scope="secondary" value={formatCount(value)} />
                </Card>
              ))}
            </div>
            <CoverageList
              marker="without-ads"
              title="Sem Ads"
              empty="Nenhum produto sem Ads com venda orgânica"
              columns={WITHOUT_ADS_COLUMNS}
              rows={coverage.withoutAds.rows}
              leftOut={coverage.withoutAds.leftOut}
              pagination={paging(coverage.withoutAdsPagination, current.withoutAds, query.isFetching, go("withoutAds"))}
              total={coverage.withoutAdsPagination.total}
              exportFilename={exportFileName(["sem-ads", accountId, range.dateFrom, "a", range.dateTo])}
            />
            <CoverageList
              marker="underperforming"
              title="Performando mal"
              empty="Nenhum anúncio com Ads performando abaixo do esperado no período"
              columns={UNDERPERFORMING_COLUMNS}
              rows={coverage.underperforming.rows}
              leftOut={coverage.underperforming.leftOut}
              pagination={paging(coverage.underperformingPagination, current.underperforming, query.isFetching, go("underperforming"))}
              total={coverage.underperformingPagination.total}
              exportFilename={exportFileName(["performando-mal", accountId, range.dateFrom, "a", range.dateTo])}
            />
            <div className="space-y-2" data-suggestions="">
              <h3 className="text-body font-semibold text-ink">Sugestões de agrupamento de campanha</h3>
              {coverage.campaignGroupNote && <p className="text-caption text-muted">{coverage.campaignGroupNote}</p>}
              {coverage.campaignGroupSuggestions.rows.length === 0 ? (
                <p className="text-body text-muted">Nenhuma sugestão de agrupamento no momento.</p>
              ) : (
                <div className="grid gap-3 lg:grid-cols-2">
                  {coverage.campaignGroupSuggestions.rows.map((s) => (
                    <SuggestionCard key={s.categoryId} suggestion={s} onChoose={() => setChosen(s)} />
                  ))}
                </div>
              )}
              <LeftOutNote count={coverage.campaignGroupSuggestions.leftOut} />
            </div>
          </>
        )}
      </QueryState>
      {chosen && <SuggestionForm key={chosen.categoryId} accountId={accountId} suggestion={chosen} onClose={() => setChosen(null)} />}
    </section>
  );
}
