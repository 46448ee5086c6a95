// "Vendas · Desempenho": what sells for the selected account over a period, optionally against a
// second period; the headline, the daily chart, the categories and three tabs.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName } from "@/domain/accounts/vocabulary";
import { DailySalesChart } from "@/domain/sales/daily-sales-chart";
import { StalledProductsTable } from "@/domain/sales/stalled-products-table";
import { PERIOD_STORAGE_KEYS, resolvePeriod } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { Card, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { PageHeader } from "@/ui/widgets/page-header";
import { ScreenPlaceholder, SkeletonKpisWithChart } from "@/ui/widgets/skeletons";
import { CategoryCard } from "./category-card";
import { CurvesTab } from "./curves-tab";
import { Headline } from "./headline";
import { ProductsTab } from "./products-tab";
import { salesOverviewQuery } from "./sales-queries";
import { ordersFreshness, periodMetaLine } from "./sales-rules";
import { useComparison } from "./use-comparison";

const TITLE = "Vendas · Desempenho";
const DESCRIPTION = "O que está vendendo: faturamento, concentração e produtos parados por conta e período.";

const TABS = [
  { key: "products", label: "Produtos" },
  { key: "stalled", label: "Produtos parados" },
  { key: "curves", label: "Curvas A/B/C/E" },
] as const;

type TabKey = (typeof TABS)[number]["key"];

export function SalesScreen() {
  const { accounts, isLoading, selectedAccountId, selectedAccount, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.vendas);
  const comparison = useComparison();
  const [tab, setTab] = useState<TabKey>("products");
  const comparisonRange = comparison.enabled ? resolvePeriod(comparison.selection, new Date()) : null;
  const overview = useQuery({
    ...salesOverviewQuery(selectedAccountId ?? "", period.range, comparisonRange),
    enabled: selectedAccountId !== null,
  });

  if (isLoading) return <ScreenPlaceholder title={TITLE} />;
  if (accounts.length === 0 || selectedAccountId === null || selectedAccount === null) {
    return (
      <div data-screen="vendas">
        <PageHeader title={TITLE} description={DESCRIPTION} helpTopic="vendas" />
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para ver as vendas." />
      </div>
    );
  }

  const accountLabel = accountDisplayName(selectedAccount);
  const data = overview.data;
  const freshness = data ? ordersFreshness(data.lastOrdersSuccessAt, new Date()) : undefined;
  // What the tabs show belongs to one account and one period: a new one starts them afresh.
  const resetKey = `${selectedAccountId}|${period.range.dateFrom}|${period.range.dateTo}`;

  return (
    <div className="flex flex-col gap-6" data-screen="vendas">
      <PageHeader
        title={TITLE}
        description={DESCRIPTION}
        helpTopic="vendas"
        meta={data ? periodMetaLine(data.period) : undefined}
        freshness={freshness}
        accountSelector={<AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />}
      />
      <PeriodBar
        selection={period.selection}
        onChoosePreset={period.onChoosePreset}
        onChangeRange={period.onChangeRange}
        comparison={{
          enabled: comparison.enabled,
          onToggle: comparison.toggle,
          selection: comparison.selection,
          onChoosePreset: comparison.onChoosePreset,
          onChangeRange: comparison.onChangeRange,
        }}
      />
      {overview.isPending ? (
        <SkeletonKpisWithChart />
      ) : overview.isError ? (
        <LoadErrorCard error={overview.error} />
      ) : (
        <>
          <Headline overview={overview.data} />
          <div className="grid gap-4 xl:grid-cols-[minmax(0,2fr)_minmax(0,1fr)]">
            <DailySalesChart daily={overview.data.daily} dailyCompare={overview.data.dailyCompare} />
            <CategoryCard accountId={selectedAccountId} range={period.range} />
          </div>
          <section className="space-y-4">
            <div role="tablist" aria-label="Seções de Vendas" className="flex flex-wrap gap-2 border-b border-line">
              {TABS.map((t) => (
                <button
                  key={t.key}
                  type="button"
                  role="tab"
                  id={`vendas-tab-${t.key}`}
                  aria-controls={`vendas-panel-${t.key}`}
                  aria-selected={tab === t.key}
                  onClick={() => setTab(t.key)}
                  className={cx(
                    "-mb-px border-b-2 px-3 py-2 text-body focus-visible:outline-2 focus-visible:outline-accent",
                    tab === t.key ? "border-accent font-semibold text-ink" : "border-transparent text-muted hover:text-ink",
                  )}
                >
                  {t.label}
                </button>
              ))}
            </div>
            <div role="tabpanel" id="vendas-panel-products" aria-labelledby="vendas-tab-products" hidden={tab !== "products"}>
              <ProductsTab key={resetKey} accountId={selectedAccountId} accountLabel={accountLabel} range={period.range} />
            </div>
            <div role="tabpanel" id="vendas-panel-stalled" aria-labelledby="vendas-tab-stalled" hidden={tab !== "stalled"}>
              <StalledProductsTable
                rows={overview.data.stalled.rows}
                total={overview.data.stalled.total}
                account={{ id: selectedAccountId, label: accountLabel }}
              />
            </div>
            <div role="tabpanel" id="vendas-panel-curves" aria-labelledby="vendas-tab-curves" hidden={tab !== "curves"}>
              <CurvesTab accountId={selectedAccountId} accountLabel={accountLabel} concentration={overview.data.concentration} />
            </div>
          </section>
          {overview.data.limitations.length > 0 && (
            <Card kind="pagina" data-limitations="">
              <CardTitle>O que esta tela não cobre</CardTitle>
              <ul className="mt-2 list-disc space-y-1 pl-5 text-body text-ink">
                {overview.data.limitations.map((line, i) => (
                  <li key={i}>{line}</li>
                ))}
              </ul>
            </Card>
          )}
        </>
      )}
    </div>
  );
}
