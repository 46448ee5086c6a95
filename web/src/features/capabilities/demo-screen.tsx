// The demonstration of the shared table, period and chat hand-over widgets on fixed sample data:
// no sign-in and no request at all.
import { useState } from "react";
import { useNavigate } from "react-router";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, writeKey } from "@/core/storage";
import { classificationFilterOptions, classificationTag } from "@/domain/labels/classification";
import { handOverToChat, listingsHandOverText } from "@/domain/sales/hand-over";
import { changeRange, choosePreset, DEFAULT_PERIOD, PeriodPicker, type PeriodSelection } from "@/ui/charts";
import { formatMoney } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { HoverCard } from "@/ui/widgets/hover-card";
import { PageHeader } from "@/ui/widgets/page-header";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { changeText, DEMO_LISTINGS, DEMO_PAGE_SIZE, filterDemo, readDensity, tagValue, type Density, type DemoListing } from "./demo-rules";

function PeriodCard() {
  const [period, setPeriod] = useState<PeriodSelection>(DEFAULT_PERIOD);
  const [comparing, setComparing] = useState(false);
  const [compare, setCompare] = useState<PeriodSelection>({ preset: "7" });
  return (
    <Card data-demo-period="" aria-labelledby="demo-periodo">
      <h2 id="demo-periodo" className="text-heading text-ink">
        C4 — Período e comparação
      </h2>
      <div className="mt-3 flex flex-col gap-3">
        <PeriodPicker
          selection={period}
          onChoosePreset={(p) => setPeriod((now) => choosePreset(now, p))}
          onChangeRange={(from, to) => setPeriod(changeRange(from, to))}
          showToday
          fromLabel="Início do período"
          toLabel="Fim do período"
        />
        <label className="flex items-center gap-2 text-body text-ink">
          <input type="checkbox" checked={comparing} onChange={(event) => setComparing(event.target.checked)} />
          Comparar com outro período
        </label>
        {comparing && (
          <PeriodPicker
            selection={compare}
            onChoosePreset={(p) => setCompare((now) => choosePreset(now, p))}
            onChangeRange={(from, to) => setCompare(changeRange(from, to))}
            fromLabel="Início da comparação"
            toLabel="Fim da comparação"
          />
        )}
        <p className="text-caption text-muted">O período de comparação não tem o atalho &quot;Hoje&quot;.</p>
      </div>
    </Card>
  );
}

const TAG_OPTIONS = classificationFilterOptions().map((t) => ({ value: t.value, label: t.label }));

function TableCard() {
  const navigate = useNavigate();
  const [search, setSearch] = useState("");
  const [tag, setTag] = useState("");
  const [page, setPage] = useState(1);
  const [selected, setSelected] = useState<string[]>([]);
  const [density, setDensity] = useState<Density>(() => readDensity(readKey(STORAGE_KEYS.capabilityListDensity)));
  const rows = filterDemo(DEMO_LISTINGS, search, tag);
  const pageCount = Math.max(1, Math.ceil(rows.length / DEMO_PAGE_SIZE));
  const shown = rows.slice((page - 1) * DEMO_PAGE_SIZE, page * DEMO_PAGE_SIZE);
  const toggleDensity = () => {
    const next: Density = density === "comfortable" ? "compact" : "comfortable";
    writeKey(STORAGE_KEYS.capabilityListDensity, next);
    setDensity(next);
  };
  const columns: Column<DemoListing>[] = [
    {
      key: "select",
      header: "",
      cell: (row) => (
        <input
          type="checkbox"
          aria-label={`Selecionar ${row.title}`}
          checked={selected.includes(row.id)}
          onChange={(event) => setSelected((now) => (event.target.checked ? [...now, row.id] : now.filter((id) => id !== row.id)))}
        />
      ),
    },
    {
      key: "title",
      header: "Anúncio",
      sort: (row) => row.title,
      cell: (row) => (
        <span>
          <span className="block text-ink">{row.title}</span>
          <span className="font-mono text-caption text-muted">{row.id}</span>
        </span>
      ),
    },
    { key: "tag", header: "Classificação (C8, exemplo)", cell: (row) => <StatusBadge>{classificationTag(row.tag.kind, row.tag.code)?.label ?? tagValue(row)}</StatusBadge> },
    { key: "status", header: "Status", cell: (row) => (row.status === "active" ? <StatusBadge tone="positive">Ativo</StatusBadge> : <StatusBadge>Pausado</StatusBadge>) },
    { key: "units", header: "Unidades", sort: (row) => row.units, cell: (row) => row.units, align: "right" },
    {
      key: "revenue",
      header: "Receita (hover = C3)",
      sort: (row) => row.revenue,
      align: "right",
      cell: (row) => (
        <HoverCard
          title={row.title}
          figures={[
            { label: "Unidades (período anterior)", value: row.previousUnits },
            { label: "Receita (período anterior)", value: formatMoney(row.previousRevenue) },
            { label: "Variação", value: changeText(row.revenue, row.previousRevenue) },
          ]}
        >
          <button type="button" className="font-mono underline decoration-dotted">
            {formatMoney(row.revenue)}
          </button>
        </HoverCard>
      ),
    },
  ];
  return (
    <Card data-demo-table="" aria-labelledby="demo-tabela">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h2 id="demo-tabela" className="text-heading text-ink">
          C2/C3/C5 — DataTable, hover e levar ao chat
        </h2>
        <div className="flex items-center gap-2">
          <Button size="sm" variant="ghost" onClick={toggleDensity}>{`(alternar: ${density})`}</Button>
          <Button
            size="sm"
            disabled={selected.length === 0}
            onClick={() => handOverToChat(listingsHandOverText(selected, null, "Dev · Demonstração de capacidades F9"), (path) => void navigate(path))}
          >
            {`Analisar ${selected.length} no chat`}
          </Button>
        </div>
      </div>
      <div className="mt-3">
        <DataTable
          columns={columns}
          rows={shown}
          rowKey={(row) => row.id}
          density={density}
          filters={[
            { kind: "search", ariaLabel: "Buscar anúncio de exemplo", placeholder: "Título ou MLB", value: search, onChange: (v) => (setSearch(v), setPage(1)) },
            { key: "tag", ariaLabel: "Filtrar por tag de classificação", allLabel: "Todas as tags", value: tag, options: TAG_OPTIONS, onChange: (v) => (setTag(v), setPage(1)) },
          ]}
          pagination={{ page, pageCount, onPrevious: () => setPage((p) => Math.max(1, p - 1)), onNext: () => setPage((p) => Math.min(pageCount, p + 1)) }}
          emptyState={{ title: "Nenhum item de exemplo casa com o filtro", description: "Limpe a busca ou a tag para ver os cinco itens de demonstração de novo." }}
        />
      </div>
    </Card>
  );
}

export function DemoScreen() {
  return (
    <div className="flex flex-col gap-6" data-screen="dev-capacidades-lista">
      <PageHeader
        title="Demonstração — capacidades F9 (dev only)"
        description="C2 DataTable, C3 HoverDetail, C4 período + comparação, C5 levar ao chat. Dado 100% local, sem conta real."
      />
      <PeriodCard />
      <TableCard />
    </div>
  );
}
