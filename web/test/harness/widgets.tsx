// Mounts the shared widgets one scene at a time for the browser tests, with the page's own styles,
// request cache and router. Each scene takes plain JSON props from the test.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { MemoryRouter } from "react-router";
import { LineChartFrame } from "@/ui/charts/line-chart-frame";
import { BarChartFrame } from "@/ui/charts/bar-chart-frame";
import { CompositionChartFrame } from "@/ui/charts/composition-chart-frame";
import { DetailDialog } from "@/ui/charts/detail-dialog";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { formatMoney } from "@/ui/format/numbers";
import { DataTable, type Column, type TableFilter } from "@/ui/table/data-table";
import { AgentPanelComposer } from "@/ui/widgets/composer";
import { ExecutionRunIndicator } from "@/frame/execution-run-indicator";
import { HoverCard } from "@/ui/widgets/hover-card";
import { NotificationBell } from "@/frame/notification-bell";
import "./widgets.css";

interface SaleRow {
  id: string;
  name: string;
  qty: number | null;
  price: number | null;
  note: string | null;
}

const SALE_COLUMNS: Column<SaleRow>[] = [
  { key: "name", header: "Produto", cell: (r) => r.name, sort: (r) => r.name },
  { key: "qty", header: "Qtd", cell: (r) => r.qty ?? "—", sort: (r) => r.qty, align: "right" },
  { key: "price", header: <span>Preço</span>, cell: (r) => formatMoney(r.price), exportValue: (r) => r.price },
  { key: "note", header: "Nota", cell: (r) => r.note, exportValue: (r) => r.note },
  { key: "open", header: "Abrir", cell: (r) => <a href={`#${r.id}`}>abrir</a> },
];

function TableScene(props: {
  rows: SaleRow[];
  exportFilename?: string;
  paginated?: boolean;
  mobile?: boolean;
  expanded?: string[];
  extraColumns?: number;
  search?: boolean;
}) {
  const [page, setPage] = useState(1);
  const [search, setSearch] = useState("");
  const [kind, setKind] = useState("");
  const filters: TableFilter[] | undefined = props.search
    ? [
        { kind: "search", ariaLabel: "Buscar produto", placeholder: "Buscar…", value: search, onChange: setSearch },
        { key: "kind", ariaLabel: "Tipo", value: kind, onChange: setKind, options: [{ value: "a", label: "Tipo A" }] },
      ]
    : undefined;
  const extra: Column<SaleRow>[] = Array.from({ length: props.extraColumns ?? 0 }, (_, i) => ({
    key: `extra-${i}`,
    header: `Coluna ${i + 1}`,
    cell: () => "valor bem comprido para ocupar espaço",
    cellClassName: "whitespace-nowrap",
  }));
  const rows = props.rows.filter((row) => row.name.toLowerCase().includes(search.toLowerCase()));
  return (
    <>
      <output data-filter-state="">{JSON.stringify({ search, kind })}</output>
      <DataTable
        columns={[...SALE_COLUMNS, ...extra]}
        rows={rows}
        rowKey={(row) => row.id}
        emptyState={{ title: "Nenhuma venda", description: "Sem vendas no período." }}
        exportFilename={props.exportFilename}
        filters={filters}
        pagination={
          props.paginated ? { page, pageCount: 3, onPrevious: () => setPage((p) => p - 1), onNext: () => setPage((p) => p + 1) } : undefined
        }
        mobileRow={props.mobile ? (row) => <p data-mobile-row={row.id}>{row.name}</p> : undefined}
        renderRowDetail={(row) => <p data-detail-of={row.id}>Detalhe de {row.name}</p>}
        isRowExpanded={(row) => (props.expanded ?? []).includes(row.id)}
      />
    </>
  );
}

function PeriodScene({ storageKey, comparison }: { storageKey: string; comparison?: boolean }) {
  const period = usePeriodSelection(storageKey);
  const periodB = usePeriodSelection(`${storageKey}.b`);
  const [comparing, setComparing] = useState(false);
  return (
    <>
      <PeriodBar
        selection={period.selection}
        onChoosePreset={period.onChoosePreset}
        onChangeRange={period.onChangeRange}
        comparison={
          comparison
            ? { enabled: comparing, onToggle: () => setComparing((on) => !on), selection: periodB.selection, onChoosePreset: periodB.onChoosePreset, onChangeRange: periodB.onChangeRange }
            : undefined
        }
      />
      <output data-range="">{JSON.stringify(period.range)}</output>
    </>
  );
}

type ChartProps = { kind: "line" | "area" | "bar" | "bar-horizontal" | "composition"; data?: unknown; loading?: boolean; error?: unknown; animation?: "always" | "once" | "none" };

function ChartScene({ kind, data, loading, error, animation }: ChartProps) {
  const [tick, setTick] = useState(0);
  const rows = data as Record<string, unknown>[] | undefined;
  const common = { loading, error, animation, ariaLabel: "Vendas por dia" };
  const series = [
    { dataKey: "a", label: "Receita", color: "var(--data-1)" },
    { dataKey: "b", label: "Custo", color: "var(--data-2)" },
  ];
  let chart: ReactNode;
  if (kind === "composition") chart = <CompositionChartFrame slices={rows as never} {...common} valueFormatter={formatMoney} />;
  else if (kind.startsWith("bar"))
    chart = <BarChartFrame data={rows} categoryKey="day" series={series} layout={kind === "bar" ? "vertical" : "horizontal"} {...common} />;
  else chart = <LineChartFrame data={rows} xKey="day" series={series} variant={kind as "line" | "area"} {...common} />;
  return (
    <div style={{ width: 600 }}>
      <button type="button" data-rerender="" onClick={() => setTick((t) => t + 1)}>
        redesenhar {tick}
      </button>
      {chart}
    </div>
  );
}

function DialogScene() {
  const [open, setOpen] = useState(true);
  const [closes, setCloses] = useState(0);
  return (
    <>
      <button type="button" data-open="" onClick={() => setOpen(true)}>
        abrir
      </button>
      <output data-closes="">{closes}</output>
      <DetailDialog
        open={open}
        onClose={() => {
          setOpen(false);
          setCloses((n) => n + 1);
        }}
        title="Detalhe do pedido"
        description="Itens e valores"
      >
        {Array.from({ length: 80 }, (_, i) => (
          <p key={i}>linha {i}</p>
        ))}
      </DetailDialog>
    </>
  );
}

function ComposerScene({ disabled }: { disabled?: boolean }) {
  const [sent, setSent] = useState<string[]>([]);
  return (
    <>
      <AgentPanelComposer disabled={disabled} onSend={(text) => setSent((list) => [...list, text])} />
      <output data-sent="">{JSON.stringify(sent)}</output>
    </>
  );
}

function HoverScene() {
  return (
    <div style={{ padding: "10rem" }}>
      <HoverCard title="Receita" figures={[{ label: "Hoje", value: "R$ 10" }]} note={"linha 1\nlinha 2"}>
        <button type="button">gatilho</button>
      </HoverCard>
      <button type="button">depois</button>
    </div>
  );
}

const SCENES: Record<string, (props: never) => ReactNode> = {
  table: TableScene,
  period: PeriodScene,
  chart: ChartScene,
  dialog: DialogScene,
  composer: ComposerScene,
  hover: HoverScene,
  bell: NotificationBell,
  runs: ExecutionRunIndicator,
};

let root: Root | undefined;

function mount(scene: string, props: Record<string, unknown> = {}) {
  root?.unmount();
  const Scene = SCENES[scene] as (props: Record<string, unknown>) => ReactNode;
  // The page's cache settings that matter here: nothing refetches on focus, nothing is stale-retried.
  const client = new QueryClient({ defaultOptions: { queries: { staleTime: 30_000, refetchOnWindowFocus: false } } });
  root = createRoot(document.getElementById("root")!);
  root.render(
    <QueryClientProvider client={client}>
      <MemoryRouter>
        <Scene {...props} />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

declare global {
  interface Window {
    widgets: { mount: typeof mount };
  }
}

window.widgets = { mount };
document.documentElement.dataset.widgetsReady = "1";
