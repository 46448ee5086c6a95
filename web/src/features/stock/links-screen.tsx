// "Vínculos": the listings with no product yet, grouped by SKU, and the ways to turn them into
// products: a new product, a link to an existing one, or the initial catalogue in one go.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { panelApi } from "@/api/panel";
import { formatCount } from "@/ui/format/numbers";
import { localIsoDate } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import type { Column } from "@/ui/table/columns";
import { exportFileName } from "@/ui/table/export-name";
import { ListingThumbnail } from "@/ui/widgets/listing-title";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, CardMetric, CardTitle, SectionCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { FIELD_CLASS, Input, Select } from "@/ui/widgets/fields";
import { SectionBoundary } from "@/ui/error-boundary";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { BootstrapPanel } from "./bootstrap-panel";
import { stockKeys } from "./keys";
import type { Product, UnlinkedListings } from "./records";
import { ExportAllButton, StockScreen } from "./stock-frame";
import { previewSelectionQuery, productsQuery, unlinkedQuery } from "./stock-queries";
import {
  filterGroups,
  INITIAL_QUANTITY_ERROR,
  linkTotals,
  listingGroups,
  parseQuantity,
  previewNote,
  selectionFooter,
  type GroupFilter,
  type ListingGroup,
} from "./stock-rules";
import { plural } from "./counting";

const GROUP_EXPORT: Column<ListingGroup>[] = [
  { key: "id", header: "Identificação", cell: () => null, exportValue: (g) => (g.sku !== null ? `SKU ${g.sku}` : g.listings[0].itemId) },
  { key: "title", header: "Título", cell: () => null, exportValue: (g) => g.listings[0]?.title ?? "" },
  { key: "sku", header: "SKU", cell: () => null, exportValue: (g) => g.sku ?? "" },
  { key: "count", header: "Quantidade de anúncios", cell: () => null, exportValue: (g) => g.listings.length },
];

function SummaryCards({ data, filter, onFilter }: { data: UnlinkedListings; filter: GroupFilter; onFilter: (f: GroupFilter) => void }) {
  const withSku = data.groupedBySku.reduce((n, g) => n + g.listings.length, 0);
  const withoutSku = data.withoutSku.length;
  const card = (kind: GroupFilter, label: string, value: number, tone: "warning" | "negative", body: React.ReactNode) => {
    const active = filter === kind;
    return (
      <button
        type="button"
        aria-pressed={active}
        data-summary={kind}
        onClick={() => onFilter(active ? "all" : kind)}
        className={cx("rounded-lg border p-4 text-left focus-visible:outline-2 focus-visible:outline-accent", active ? "border-accent" : "border-line")}
      >
        <CardLabel>{label}</CardLabel>
        <CardMetric value={formatCount(value)} scope="secondary" className={value > 0 ? (tone === "warning" ? "text-warning" : "text-negative") : undefined} />
        <span className="block text-caption text-ink">{body}</span>
        <span className="mt-1 block text-caption text-muted">{active ? "Mostrando só estes na lista — clique para ver todos." : "Clique para filtrar a lista abaixo."}</span>
      </button>
    );
  };
  const skuBody =
    withSku > 0 ? (
      "Ação no Quorvane: cadastre o conjunto ou ligue a um produto existente, na lista abaixo."
    ) : withoutSku === 0 ? (
      <>
        <strong>Nenhum anúncio pendente de vínculo</strong> Nenhum anúncio desta conta está sem produto vinculado no momento.
      </>
    ) : (
      <>
        <strong>Nenhum anúncio aguardando produto</strong>{" "}
        {`${formatCount(withoutSku)} ${plural(withoutSku, "anúncio sem SKU fica", "anúncios sem SKU ficam")} pendente${withoutSku === 1 ? "" : "s"} até o SKU ser cadastrado no Mercado Livre.`}
      </>
    );
  return (
    <div className="grid gap-3 md:grid-cols-2">
      {card("sku", "Com SKU, sem produto", withSku, "warning", skuBody)}
      {card(
        "no-sku",
        "Sem SKU",
        withoutSku,
        "negative",
        withoutSku > 0 ? "Ação no Mercado Livre: cadastre o SKU no anúncio. O Quorvane não casa produto sem SKU sozinho." : "Nenhum anúncio sem SKU nesta conta.",
      )}
    </div>
  );
}

function TotalsLine({ products }: { products: Product[] }) {
  const t = linkTotals(products);
  return (
    <p className="font-mono text-caption text-muted" data-link-totals="">
      {`Vínculos confirmados: ${formatCount(t.confirmed)}`}
      {t.suggested > 0 && ` · sugeridos: ${formatCount(t.suggested)}`}
      {t.blocked > 0 && ` · bloqueados: ${formatCount(t.blocked)}`}
      {t.needsIncrease > 0 && ` · precisam subir estoque: ${formatCount(t.needsIncrease)}`}
    </p>
  );
}

const HOW_IT_WORKS = [
  "Um vínculo liga um anúncio a um produto do estoque mestre: o saldo do produto passa a mandar no estoque do anúncio.",
  "Anúncio sem vínculo fica de fora: o piloto e o saldo mestre não mexem nele.",
  "Anúncios com o mesmo SKU são o mesmo item físico e dividem um saldo só.",
  "SKU sem produto se resolve aqui. O saldo inicial nunca vem preenchido, porque o produto já nasce com o piloto ligado.",
  "Anúncio sem SKU se resolve no Mercado Livre: cadastre o SKU lá e ele aparece aqui.",
];

function GroupRow({ group, selected, onToggle, onCreateTogether }: { group: ListingGroup; selected: Set<string>; onToggle: (ids: string[], on: boolean) => void; onCreateTogether: () => void }) {
  const [expanded, setExpanded] = useState(false);
  const first = group.listings[0];
  const ids = group.listings.map((l) => l.itemId);
  const all = ids.every((id) => selected.has(id));
  const multi = group.listings.length > 1;
  const name = multi ? `SKU ${group.sku}` : first.itemId;
  return (
    <li className="flex flex-col gap-2 border-b border-line py-3 last:border-b-0" data-group={group.id}>
      <div className="flex flex-wrap items-center gap-3">
        <input type="checkbox" aria-label={`Selecionar ${name}`} checked={all} onChange={(e) => onToggle(ids, e.target.checked)} />
        <ListingThumbnail url={first.thumbnailUrl} alt={first.title ?? first.itemId} />
        <div className="min-w-0 flex-1">
          <p className="font-mono text-caption text-ink">{name}</p>
          <p className="text-body text-ink">{first.title ?? first.itemId}</p>
          {multi ? (
            <p className="text-caption text-muted">{`${group.listings.length} anúncios · mesmo item`}</p>
          ) : group.sku === null ? (
            <StatusBadge tone="negative">sem SKU</StatusBadge>
          ) : (
            <p className="font-mono text-caption text-muted">{`SKU ${group.sku}`}</p>
          )}
        </div>
        {multi && (
          <>
            <Button size="sm" onClick={onCreateTogether}>{`Cadastrar os ${group.listings.length} juntos`}</Button>
            <Button size="sm" variant="ghost" aria-expanded={expanded} onClick={() => setExpanded(!expanded)}>
              {expanded ? "Ocultar" : "Ver os anúncios"}
            </Button>
          </>
        )}
      </div>
      {multi && expanded && (
        <ul className="ml-8 flex flex-col gap-1">
          {group.listings.map((l) => (
            <li key={l.itemId} className="flex items-center gap-2 text-caption">
              <input type="checkbox" aria-label={`Selecionar ${l.itemId}`} checked={selected.has(l.itemId)} onChange={(e) => onToggle([l.itemId], e.target.checked)} />
              <span className="font-mono text-ink">{l.itemId}</span>
              <span className="text-muted">{l.title ?? ""}</span>
            </li>
          ))}
        </ul>
      )}
    </li>
  );
}

function ExistingProductForm({ accountId, ids, onDone }: { accountId: string; ids: string[]; onDone: () => void }) {
  const client = useQueryClient();
  const products = useQuery(productsQuery(accountId));
  const [productId, setProductId] = useState("");
  const link = useMutation({
    mutationFn: () => panelApi.linkListingsToProduct(productId, ids.map((itemId) => ({ itemId }))),
    meta: { errorSubject: "Vincular anúncios a produto existente" },
    onSuccess: async () => {
      await Promise.all([client.invalidateQueries({ queryKey: stockKeys.products(accountId) }), client.invalidateQueries({ queryKey: stockKeys.unlinked(accountId) })]);
      onDone();
    },
  });
  return (
    <QueryState
      query={products}
      loadingLabel="Carregando produtos…"
      emptyTitle="Nenhum produto cadastrado nesta conta"
      emptyDescription="Crie um produto novo com a seleção."
      isEmpty={(d) => d.rows.length === 0}
    >
      {({ rows: list, leftOut }) => (
        <form
          className="flex flex-col gap-2"
          data-existing-form=""
          onSubmit={(e) => {
            e.preventDefault();
            if (productId) link.mutate();
          }}
        >
          <label className="flex flex-col gap-1 text-caption text-muted">
            Produto
            <Select value={productId} onChange={(e) => setProductId(e.target.value)}>
              <option value="">Selecione…</option>
              {list.map((p) => (
                <option key={p.id} value={p.id}>{`${p.sku} — ${p.name ?? ""}`}</option>
              ))}
            </Select>
          </label>
          <LeftOutNote count={leftOut} />
          <div>
            <Button type="submit" size="sm" disabled={!productId || link.isPending}>
              Confirmar vínculo
            </Button>
          </div>
        </form>
      )}
    </QueryState>
  );
}

function NewProductForm({ accountId, ids, onDone }: { accountId: string; ids: string[]; onDone: () => void }) {
  const client = useQueryClient();
  const sorted = [...ids].sort();
  const preview = useQuery(previewSelectionQuery(accountId, sorted));
  const [filledFor, setFilledFor] = useState<string | null>(null);
  const [sku, setSku] = useState("");
  const [name, setName] = useState("");
  const [quantity, setQuantity] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  const groups = preview.data?.rows ?? [];
  const leftOut = preview.data?.leftOut ?? 0;
  // A group left out may be another SKU: the form is filled only from a preview read whole.
  const single = groups.length === 1 && leftOut === 0;
  const selectionKey = sorted.join(",");
  // Filled once per selection: what the person then types stays.
  if (single && filledFor !== selectionKey) {
    setFilledFor(selectionKey);
    setSku(groups[0].sku);
    setName(groups[0].sampleTitle ?? "");
  }
  const create = useMutation({
    mutationFn: (quantityOnHand: number) =>
      panelApi.createProductFromListings(accountId, { sku: sku.trim(), name: name.trim() === "" ? null : name.trim(), quantityOnHand, listings: sorted.map((itemId) => ({ itemId })) } as never),
    meta: { errorSubject: "Criar produto a partir de anúncios selecionados" },
    onSuccess: async () => {
      await Promise.all([
        client.invalidateQueries({ queryKey: stockKeys.products(accountId) }),
        client.invalidateQueries({ queryKey: stockKeys.unlinked(accountId) }),
        client.invalidateQueries({ queryKey: stockKeys.previewSelectionOf(accountId) }),
      ]);
      onDone();
    },
  });
  return (
    <form
      className="flex flex-col gap-2"
      data-new-product-form=""
      onSubmit={(e) => {
        e.preventDefault();
        const value = parseQuantity(quantity);
        if (value === null) {
          setProblem(INITIAL_QUANTITY_ERROR);
          return;
        }
        setProblem(null);
        create.mutate(value);
      }}
    >
      <p className="font-mono text-caption text-muted">{sorted.join(", ")}</p>
      {preview.isPending && <p className="text-caption text-muted">Buscando dados do(s) anúncio(s) selecionado(s)…</p>}
      {single && <p className="text-caption text-ink" data-preview-note="">{previewNote(groups[0].listings.length, groups[0].proposedQuantity)}</p>}
      {groups.length + leftOut > 1 && (
        <p className="text-caption text-warning" data-preview-note="">
          Os anúncios selecionados têm SKUs diferentes — informe manualmente qual é o produto correto.
        </p>
      )}
      <LeftOutNote count={leftOut} />
      <label className="flex flex-col gap-1 text-caption text-muted">
        SKU
        <Input value={sku} onChange={(e) => setSku(e.target.value)} />
      </label>
      <label className="flex flex-col gap-1 text-caption text-muted">
        Nome (opcional)
        <Input value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <label className="flex flex-col gap-1 text-caption text-muted">
        <span className="flex items-center gap-2">
          Saldo inicial <StatusBadge tone="warning">pendente de confirmação</StatusBadge>
        </span>
        <Input inputMode="numeric" placeholder="Confirme" value={quantity} onChange={(e) => setQuantity(e.target.value)} />
      </label>
      {problem && (
        <p role="alert" className="text-caption text-negative">
          {problem}
        </p>
      )}
      <div>
        <Button type="submit" size="sm" disabled={sku.trim() === "" || quantity.trim() === "" || create.isPending}>
          Criar produto
        </Button>
      </div>
    </form>
  );
}

function SidePanel({ accountId, ids, mode, onMode, onClear }: { accountId: string; ids: string[]; mode: "new" | "existing" | null; onMode: (m: "new" | "existing" | null) => void; onClear: () => void }) {
  return (
    <Card kind="grade" as="section" aria-label="O que fazer com a seleção" data-side-panel="">
      <CardTitle>O que fazer com a seleção</CardTitle>
      {ids.length === 0 ? (
        <p className="text-body text-muted">Marque anúncios na lista para criar um produto com eles ou ligá-los a um produto que já existe.</p>
      ) : (
        <div className="mt-2 flex flex-col gap-3">
          <div className="flex flex-wrap gap-2">
            <Button size="sm" variant={mode === "new" ? "selected" : "unselected"} onClick={() => onMode("new")}>{`Criar novo produto (${ids.length})`}</Button>
            <Button size="sm" variant={mode === "existing" ? "selected" : "unselected"} onClick={() => onMode("existing")}>{`Vincular a produto existente (${ids.length})`}</Button>
            <Button size="sm" variant="ghost" onClick={onClear}>
              Cancelar seleção
            </Button>
          </div>
          {mode === "new" && <NewProductForm key={[...ids].sort().join(",")} accountId={accountId} ids={ids} onDone={onClear} />}
          {mode === "existing" && <ExistingProductForm accountId={accountId} ids={ids} onDone={onClear} />}
        </div>
      )}
    </Card>
  );
}

function WorkList({ accountId, data }: { accountId: string; data: UnlinkedListings }) {
  const [filter, setFilter] = useState<GroupFilter>("all");
  const [search, setSearch] = useState("");
  const [how, setHow] = useState(false);
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [mode, setMode] = useState<"new" | "existing" | null>(null);
  const products = useQuery(productsQuery(accountId));
  const groups = listingGroups(data);
  const shown = filterGroups(groups, search, filter);
  const listingCount = groups.reduce((n, g) => n + g.listings.length, 0);
  const sets = groups.filter((g) => g.listings.length > 1).length;
  const toggle = (ids: string[], on: boolean) =>
    setSelected((current) => {
      const next = new Set(current);
      for (const id of ids) if (on) next.add(id);
      else next.delete(id);
      return next;
    });
  const clear = () => {
    setSelected(new Set());
    setMode(null);
  };
  return (
    <>
      <SummaryCards data={data} filter={filter} onFilter={setFilter} />
      <LeftOutNote count={data.leftOut} />
      {products.data && (
        <SectionBoundary>
          <TotalsLine products={products.data.rows} />
        </SectionBoundary>
      )}
      {listingCount > 0 && (
        <div className="grid gap-4 lg:grid-cols-[minmax(0,1fr)_22rem]">
          <SectionCard
            title={`${formatCount(listingCount)} ${plural(listingCount, "anúncio", "anúncios")} sem produto vinculado${sets > 0 ? ` · ${formatCount(sets)} ${plural(sets, "conjunto", "conjuntos")} de anúncios que dividem o mesmo SKU` : ""}`}
          >
            <p className="text-body text-muted">Cada linha é um SKU ou um anúncio solto. Marque o que quer resolver e escolha ao lado o que fazer.</p>
            <Button size="sm" variant="ghost" aria-expanded={how} onClick={() => setHow(!how)}>
              Como funciona
            </Button>
            {how && (
              <div className="my-2 flex flex-col gap-1" data-how-it-works="">
                <ul className="list-disc pl-5 text-caption text-ink">
                  {HOW_IT_WORKS.map((line) => (
                    <li key={line}>{line}</li>
                  ))}
                </ul>
                <Link to={{ pathname: "/ajuda", hash: "estoque" }} className="text-caption text-accent-ink underline">
                  Guia completo de Estoque
                </Link>
              </div>
            )}
            <div className="my-3 flex flex-wrap items-center gap-2">
              <input
                type="search"
                aria-label="Buscar por título, anúncio ou SKU"
                placeholder="Buscar por título, anúncio ou SKU"
                value={search}
                onChange={(e) => setSearch(e.target.value)}
                className={cx(FIELD_CLASS, "h-10 w-64")}
              />
              {(
                [
                  ["all", "Todos"],
                  ["sku", "Só com SKU"],
                  ["no-sku", "Só sem SKU"],
                ] as const
              ).map(([value, label]) => (
                <Button key={value} size="sm" variant={filter === value ? "selected" : "unselected"} aria-pressed={filter === value} onClick={() => setFilter(value)}>
                  {label}
                </Button>
              ))}
              <ExportAllButton fileName={exportFileName(["vinculos", accountId, localIsoDate()])} columns={GROUP_EXPORT} rows={shown} note="" />
            </div>
            <ul data-groups="">
              {shown.map((g) => (
                <GroupRow
                  key={g.id}
                  group={g}
                  selected={selected}
                  onToggle={toggle}
                  onCreateTogether={() => {
                    setSelected(new Set(g.listings.map((l) => l.itemId)));
                    setMode("new");
                  }}
                />
              ))}
            </ul>
            <div className="mt-3 flex flex-wrap items-center justify-between gap-2 border-t border-line pt-3" data-footer="">
              <span className="font-mono text-caption text-muted">{selectionFooter(selected, groups, shown)}</span>
              {selected.size > 0 && (
                <Button size="sm" variant="ghost" onClick={clear}>
                  Remover seleção
                </Button>
              )}
            </div>
          </SectionCard>
          <SectionBoundary>
            <SidePanel accountId={accountId} ids={[...selected]} mode={mode} onMode={setMode} onClear={clear} />
          </SectionBoundary>
        </div>
      )}
    </>
  );
}

function LinksBody({ accountId }: { accountId: string }) {
  const unlinked = useQuery(unlinkedQuery(accountId));
  const [bootstrap, setBootstrap] = useState(false);
  return (
    <>
      <div>
        <Button variant="secondary" aria-expanded={bootstrap} onClick={() => setBootstrap(!bootstrap)}>
          Cadastro inicial do estoque mestre
        </Button>
      </div>
      {bootstrap && <BootstrapPanel accountId={accountId} onClose={() => setBootstrap(false)} />}
      <QueryState query={unlinked} loadingLabel="Carregando anúncios sem produto…" emptyTitle="Sem leitura" isEmpty={() => false}>
        {(data) => <WorkList accountId={accountId} data={data} />}
      </QueryState>
    </>
  );
}

export function LinksScreen() {
  return (
    <StockScreen
      screen="inventory-vinculos"
      title="Vínculos"
      description="Quais anúncios ainda não são um produto do estoque mestre, e o que fazer com cada um."
      noAccountText="Conecte uma conta do Mercado Livre para ligar os anúncios ao estoque mestre."
    >
      {(accountId) => <LinksBody accountId={accountId} />}
    </StockScreen>
  );
}
