// "Depósito": the master stock of the selected account: open oversells, the products with their
// links, costs and detail, and the rupture risk of the period.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import type { Rows } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { PERIOD_STORAGE_KEYS, type ResolvedRange } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { longDayLabel, localIsoDate } from "@/ui/format/dates";
import { formatCount, formatFixed, formatMoney } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { DataTable, FiltersBar, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, CardMetric, CardTitle, LoadErrorCard, SectionCard } from "@/ui/widgets/card";
import { SectionBoundary } from "@/ui/error-boundary";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { stockKeys } from "./keys";
import { ProductDetail } from "./product-detail";
import type { Product, ProductCost, RuptureItem } from "./records";
import { ExportAllButton, StockScreen } from "./stock-frame";
import { costsQuery, incidentsQuery, productsQuery, ruptureQuery } from "./stock-queries";
import {
  approvedCosts,
  assumptionsSentence,
  capNotice,
  costCoverage,
  exportNote,
  filterNotice,
  filterProducts,
  linkBadges,
  logisticsLabel,
  PRODUCT_ROW_CAP,
  ruptureCutNotice,
  type PilotFilter,
} from "./stock-rules";
import { dashOr, plural } from "./counting";

const RESOLUTIONS = [
  { value: "stock_existed", label: "Peças existiam" },
  { value: "order_cancelled", label: "Pedido cancelado" },
  { value: "accepted_loss", label: "Assumir perda" },
] as const;

export const RUPTURE_RISKS = {
  rupture: { label: "Sem estoque", tone: "negative" },
  critical: { label: "Crítico", tone: "warning" },
  attention: { label: "Atenção", tone: "accent" },
  sem_previsao: { label: "Não dá para prever", tone: "neutral" },
  healthy: { label: "Saudável", tone: "positive" },
} as const;

// A risk without a label as it came; none, a dash.
const ruptureRisk = (risk: string | null) =>
  risk !== null && Object.hasOwn(RUPTURE_RISKS, risk) ? RUPTURE_RISKS[risk as keyof typeof RUPTURE_RISKS] : { label: risk ?? "—", tone: "neutral" as const };

function OversellBox({ accountId }: { accountId: string }) {
  const client = useQueryClient();
  const incidents = useQuery(incidentsQuery(accountId));
  const resolve = useMutation({
    mutationFn: ({ id, resolution }: { id: string; resolution: string }) => panelApi.resolveOversellIncident(id, { resolution }),
    meta: { errorSubject: "Resolver venda sem lastro" },
    onSuccess: () =>
      Promise.all([
        client.invalidateQueries({ queryKey: stockKeys.incidents(accountId) }),
        client.invalidateQueries({ queryKey: stockKeys.products(accountId) }),
      ]),
  });
  if (incidents.isError) return <LoadErrorCard error={incidents.error} />;
  const { rows: open, leftOut } = incidents.data ?? { rows: [], leftOut: 0 };
  if (open.length === 0 && leftOut === 0) return null;
  return (
    <Card kind="grade" signal="exigeAcaoAgora" data-oversell="">
      <CardTitle>Vendas sem lastro em aberto</CardTitle>
      <p className="text-body text-ink">Aconteceu uma venda além do saldo cadastrado. O saldo já foi travado em 0 — decida o que houve com a diferença.</p>
      <ul className="mt-3 flex flex-col gap-2">
        {open.map((incident) => (
          <li key={incident.id} className="flex flex-wrap items-center gap-3" data-incident={incident.id}>
            <StatusBadge tone="negative">{`${dashOr(incident.quantity)} ${plural(incident.quantity ?? 0, "unidade", "unidades")}`}</StatusBadge>
            <span className="font-mono text-caption text-muted">{`pedido ${incident.source_order_id ?? "—"}`}</span>
            {RESOLUTIONS.map((r) => (
              <Button key={r.value} size="sm" variant="secondary" disabled={resolve.isPending} onClick={() => resolve.mutate({ id: incident.id, resolution: r.value })}>
                {r.label}
              </Button>
            ))}
          </li>
        ))}
      </ul>
      <LeftOutNote count={leftOut} />
    </Card>
  );
}

function CoverageCard({ products, costs }: { products: Product[]; costs: { data?: Rows<ProductCost>; isError: boolean; error: unknown } }) {
  if (costs.isError) return <LoadErrorCard error={costs.error} />;
  if (!costs.data) return null;
  const coverage = costCoverage(products, costs.data.rows);
  return (
    <Card kind="grade" density="compact" data-cost-coverage="">
      <CardLabel>Cobertura de custo</CardLabel>
      <CardMetric value={coverage.percent === null ? "—" : `${coverage.percent}%`} scope="secondary" />
      <p className="text-caption text-muted">{coverage.sentence}</p>
      <LeftOutNote count={costs.data.leftOut} />
    </Card>
  );
}

function ProductsSection({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const products = useQuery(productsQuery(accountId));
  const costs = useQuery(costsQuery(accountId));
  const [search, setSearch] = useState("");
  const [pilot, setPilot] = useState<PilotFilter>("");
  const [open, setOpen] = useState<string | null>(null);
  return (
    <SectionCard title="Depósito">
      <p className="mb-3 text-body text-muted">O saldo cadastrado aqui manda em todos os anúncios vinculados — é a fonte de verdade, não um espelho da MELI.</p>
      <QueryState
        query={products}
        loadingLabel="Carregando produtos…"
        isEmpty={(d) => d.rows.length === 0}
        emptyTitle="Nenhum produto cadastrado ainda"
        emptyDescription="Use o assistente de cadastro inicial para agrupar os anúncios existentes por SKU."
        emptyAction={
          <Link to="/inventory/vinculos" className="text-body text-accent-ink underline">
            Abrir assistente de cadastro
          </Link>
        }
      >
        {({ rows: all }) => {
          const costByProduct = approvedCosts(costs.data?.rows ?? []);
          const filtered = filterProducts(all, search, pilot);
          const capped = filtered.length > PRODUCT_ROW_CAP;
          const drawn = capped ? filtered.slice(0, PRODUCT_ROW_CAP) : filtered;
          const filtering = search.trim() !== "" || pilot !== "";
          const columns = productColumns(costByProduct, costs.data !== undefined, !capped, open, setOpen);
          return (
            <div className="flex flex-col gap-3">
              <CoverageCard products={all} costs={costs} />
              <div className="flex flex-wrap items-center justify-between gap-3">
                <FiltersBar
                  filters={[
                    { kind: "search", ariaLabel: "Buscar por SKU ou nome", placeholder: "Buscar por SKU ou nome", value: search, onChange: setSearch },
                    {
                      key: "pilot",
                      ariaLabel: "Piloto automático",
                      value: pilot,
                      onChange: (v) => setPilot(v as PilotFilter),
                      allLabel: "Todos",
                      options: [
                        { value: "on", label: "Ligado" },
                        { value: "off", label: "Desligado" },
                      ],
                    },
                  ]}
                />
                <ExportAllButton
                  fileName={exportFileName(["deposito", accountId, localIsoDate()])}
                  columns={columns}
                  rows={filtered}
                  note={exportNote(true, filtered.length)}
                />
              </div>
              {filtering && <p className="text-caption text-muted">{filterNotice(filtered.length, all.length)}</p>}
              {capped && (
                <p role="note" className="text-caption text-warning" data-cap-notice="">
                  {capNotice(filtered.length)}
                </p>
              )}
              <DataTable
                columns={columns}
                rows={drawn}
                rowKey={(p) => p.id}
                minWidthClassName="min-w-[760px]"
                emptyState={{
                  title: "Nenhum produto corresponde ao filtro",
                  description: "Nenhum produto desta conta bate com a busca ou o filtro de piloto escolhidos. Limpe o filtro para ver o catálogo inteiro.",
                }}
                isRowExpanded={(p) => p.id === open}
                renderRowDetail={(p) => (
                  <SectionBoundary>
                    <ProductDetail accountId={accountId} product={p} cost={costByProduct.get(p.id)} range={range} />
                  </SectionBoundary>
                )}
              />
            </div>
          );
        }}
      </QueryState>
      <LeftOutNote count={products.data?.leftOut ?? 0} />
    </SectionCard>
  );
}

function productColumns(
  costs: Map<string, ProductCost>,
  costsKnown: boolean,
  sortable: boolean,
  open: string | null,
  setOpen: (id: string | null) => void,
): Column<Product>[] {
  const sort = <T,>(f: T) => (sortable ? f : undefined);
  return [
    {
      key: "sku",
      header: "SKU / Nome",
      cell: (p) => (
        <span className="flex flex-col">
          <span className="font-mono text-body text-ink">{p.sku}</span>
          {p.name && <span className="text-caption text-muted">{p.name}</span>}
        </span>
      ),
      sort: sort((p: Product) => p.sku),
      exportValue: (p) => `${p.sku}${p.name ? ` ${p.name}` : ""}`,
    },
    { key: "saldo", header: "Saldo", align: "right", cell: (p) => formatCount(p.quantityOnHand), sort: sort((p: Product) => p.quantityOnHand), exportValue: (p) => p.quantityOnHand },
    {
      key: "links",
      header: "Vínculos",
      cell: (p) => (
        <span className="flex flex-wrap gap-2">
          {linkBadges(p).map((b) => (
            <StatusBadge key={b.text} tone={b.tone}>
              {b.text}
            </StatusBadge>
          ))}
        </span>
      ),
      sort: sort((p: Product) => p.confirmedLinks),
      exportValue: (p) => linkBadges(p).map((b) => b.text).join(", "),
    },
    { key: "pilot", header: "Piloto", cell: (p) => (p.autopilotEnabled ? "Ligado" : "Desligado"), exportValue: (p) => (p.autopilotEnabled ? "Ligado" : "Desligado") },
    {
      key: "margin",
      header: "Margem",
      cell: (p) => {
        if (!costsKnown) return <span className="text-muted">—</span>;
        const cost = costs.get(p.id);
        return cost ? <span className="font-mono">{formatMoney(cost.unitCost)}</span> : <StatusBadge tone="warning">sem custo</StatusBadge>;
      },
      exportValue: (p) => {
        const cost = costs.get(p.id);
        return cost ? cost.unitCost : "sem custo";
      },
    },
    {
      key: "detail",
      header: "",
      cell: (p) => (
        <Button size="sm" variant="ghost" aria-expanded={open === p.id} aria-label={`${open === p.id ? "Fechar" : "Detalhe"} de ${p.sku}`} onClick={() => setOpen(open === p.id ? null : p.id)}>
          {open === p.id ? "Fechar" : "Detalhe"}
        </Button>
      ),
    },
  ];
}

function RuptureSection({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const rupture = useQuery(ruptureQuery(accountId, range));
  const columns: Column<RuptureItem>[] = [
    { key: "product", header: "Produto", cell: (i) => <ListingIdentityCell itemId={i.itemId} title={i.title} sellerSku={i.sellerSku} thumbnailUrl={i.thumbnailUrl} linkToListing /> },
    { key: "logistics", header: "Logística", cell: (i) => logisticsLabel(i.fulfillmentMode) },
    {
      key: "risk",
      header: "Risco",
      cell: (i) => {
        const risk = ruptureRisk(i.risk);
        return <StatusBadge tone={risk.tone}>{risk.label}</StatusBadge>;
      },
    },
    { key: "available", header: "Estoque disp.", align: "right", cell: (i) => (i.availableQuantity === null ? "—" : formatCount(i.availableQuantity)) },
    { key: "sold", header: "Vendas no período", align: "right", cell: (i) => (i.unitsSoldInPeriod === null ? "—" : formatCount(i.unitsSoldInPeriod)) },
    { key: "perDay", header: "Un./dia", align: "right", cell: (i) => formatFixed(i.averageUnitsPerDay, 2) },
    { key: "coverage", header: "Cobertura", align: "right", cell: (i) => (i.coverageDays === null ? "não dá para prever" : `${formatCount(i.coverageDays)}d`) },
  ];
  return (
    <SectionCard title="Risco de ruptura">
      <p className="mb-3 text-body text-muted">
        O risco cobre todas as logísticas. Itens sem venda no período aparecem como “não dá para prever” — nunca como risco zero.
      </p>
      <QueryState query={rupture} loadingLabel="Calculando o risco de ruptura…" emptyTitle="Sem leitura de risco">
        {(r) => {
          // What the panel sent, read or not: the rows left out are counted below the table.
          const sent = r.items.rows.length + r.items.leftOut;
          const cut = r.matched === null ? null : ruptureCutNotice(sent, r.matched);
          return (
            <div className="flex flex-col gap-3" data-rupture="">
              <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
                {(["rupture", "critical", "attention", "sem_previsao"] as const).map((k) => (
                  <Card key={k} kind="grade" density="compact" data-counter={k}>
                    <CardLabel>{RUPTURE_RISKS[k].label}</CardLabel>
                    <CardMetric value={formatCount(r.totals[k])} scope="secondary" />
                  </Card>
                ))}
              </div>
              <p className="text-caption text-muted" data-assumptions="">
                {assumptionsSentence(r, (iso) => (iso ? longDayLabel(iso) : "—"))}
              </p>
              {r.caution && <p className="text-caption text-warning">{r.caution}</p>}
              {cut && <p className="text-caption text-muted">{cut}</p>}
              <DataTable
                columns={columns}
                rows={r.items.rows}
                rowKey={(i) => i.itemId}
                minWidthClassName="min-w-[820px]"
                emptyState={{
                  title: "Nenhum item em risco de ruptura neste período",
                  description: "A velocidade de venda é medida no período escolhido: mudar o período muda o risco calculado.",
                }}
              />
              <LeftOutNote count={r.items.leftOut} />
            </div>
          );
        }}
      </QueryState>
    </SectionCard>
  );
}

export function InventoryScreen() {
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.inventory);
  return (
    <StockScreen
      screen="inventory"
      title="Depósito"
      description="Produtos do estoque mestre, com saldo, giro e os anúncios vinculados a cada um."
      noAccountText="Conecte uma conta do Mercado Livre para cadastrar o estoque mestre."
      accountFreshness
    >
      {(accountId) => (
        <>
          <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
          <SectionBoundary>
            <OversellBox accountId={accountId} />
          </SectionBoundary>
          <ProductsSection accountId={accountId} range={period.range} />
          <RuptureSection accountId={accountId} range={period.range} />
        </>
      )}
    </StockScreen>
  );
}
