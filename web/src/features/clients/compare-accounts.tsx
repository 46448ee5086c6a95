// "Comparar contas": two to ten accounts over the same period, compared only when asked, so the
// shown result stays while the toggles change.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { accountDisplayName, type Account } from "@/domain/accounts/vocabulary";
import { dateTimeText } from "@/domain/labels/date-time";
import { longDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ErrorBox } from "./account-dialogs";
import { compareAccountsQuery } from "./clients-queries";
import {
  COMPARE_PERIODS,
  comparedName,
  comparisonFileName,
  DEFAULT_COMPARE_PERIOD,
  freshnessNote,
  revenueChangeText,
  toggleCompared,
  type ComparisonRow,
} from "./compare-rules";

const COLUMNS: Column<ComparisonRow>[] = [
  { key: "conta", header: "Conta", cell: comparedName, sort: comparedName, exportValue: comparedName },
  { key: "bruto", header: "Faturamento", align: "right", cell: (r) => formatMoney(r.grossRevenue), sort: (r) => r.grossRevenue, exportValue: (r) => r.grossRevenue },
  { key: "liquida", header: "Receita líquida", align: "right", cell: (r) => formatMoney(r.netRevenue), sort: (r) => r.netRevenue, exportValue: (r) => r.netRevenue },
  {
    key: "reconhecida",
    header: "Receita reconhecida",
    align: "right",
    cell: (r) => formatMoney(r.recognizedRevenue),
    sort: (r) => r.recognizedRevenue,
    exportValue: (r) => r.recognizedRevenue,
  },
  { key: "pedidos", header: "Pedidos", align: "right", cell: (r) => formatCount(r.orders), sort: (r) => r.orders, exportValue: (r) => r.orders },
  { key: "ticket", header: "Ticket médio", align: "right", cell: (r) => formatMoney(r.averageTicket), sort: (r) => r.averageTicket, exportValue: (r) => r.averageTicket },
  {
    key: "variacao",
    header: "Variação de receita",
    align: "right",
    cell: (r) => revenueChangeText(r.revenueChangePercent),
    sort: (r) => r.revenueChangePercent,
    exportValue: (r) => revenueChangeText(r.revenueChangePercent),
  },
  { key: "visitas", header: "Visitas", align: "right", cell: (r) => formatCount(r.visits), sort: (r) => r.visits, exportValue: (r) => r.visits },
  {
    key: "medido",
    header: "Medido em",
    cell: (r) => dateTimeText(r.dataFreshness?.updatedAt) ?? "não medido",
    sort: (r) => r.dataFreshness?.updatedAt ?? null,
    exportValue: (r) => dateTimeText(r.dataFreshness?.updatedAt) ?? "não medido",
  },
];

function Result({ ids, periodDays }: { ids: string[]; periodDays: number }) {
  const comparison = useQuery(compareAccountsQuery(ids, periodDays));
  if (comparison.isPending) return <p className="text-caption text-muted">Comparando…</p>;
  if (comparison.isError) return <ErrorBox error={comparison.error} />;
  const rows = comparison.data.rows.rows;
  const unavailable = comparison.data.unavailableAccounts.rows;
  const note = freshnessNote(rows);
  const period = comparison.data.period;
  return (
    <div className="flex flex-col gap-3" data-comparison="">
      {unavailable.length > 0 && (
        <div className="text-caption" data-unavailable="">
          <p className="text-ink">Ficaram de fora desta comparação:</p>
          <ul className="list-disc pl-5 text-muted">
            {unavailable.map((u, i) => (
              <li key={i}>{`${u.selector ?? "—"} — ${u.reason ?? "—"}`}</li>
            ))}
          </ul>
        </div>
      )}
      {note && (
        <p className="border-l-2 border-warning pl-3 text-caption text-warning" data-freshness-note="">
          {note}
        </p>
      )}
      {period && (
        <p className="text-caption text-muted">
          {`Período comparado: ${longDayLabel(period.from)} a ${longDayLabel(period.to)}${comparison.data.revenueDefinition ? ` · ${comparison.data.revenueDefinition}` : ""}`}
        </p>
      )}
      <DataTable
        columns={COLUMNS}
        rows={rows}
        rowKey={(r) => r.account?.id ?? comparedName(r)}
        initialSort={{ key: "liquida", direction: "desc" }}
        exportFilename={comparisonFileName(periodDays)}
        emptyState={{ title: "Nenhuma conta comparada", description: "Marque de duas a dez contas acima e toque em Comparar." }}
      />
      <LeftOutNote count={comparison.data.rows.leftOut + comparison.data.unavailableAccounts.leftOut} />
    </div>
  );
}

export function CompareAccounts({ accounts }: { accounts: readonly Account[] }) {
  const [selected, setSelected] = useState<string[]>([]);
  const [periodDays, setPeriodDays] = useState<number>(DEFAULT_COMPARE_PERIOD);
  const [frozen, setFrozen] = useState<{ ids: string[]; periodDays: number } | null>(null);
  const comparing = useQuery({ ...compareAccountsQuery(frozen?.ids ?? [], frozen?.periodDays ?? 0), enabled: frozen !== null });
  return (
    <Card kind="pagina" className="flex flex-col gap-4" data-compare="">
      <div>
        <h2 className="text-heading text-ink">Comparar contas</h2>
        <p className="text-caption text-muted">
          De duas a dez contas lado a lado no mesmo período: faturamento, pedidos, ticket, variação e visitas. Não cobre ROAS, margem nem DRE — esses ficam no
          Raio X de cada conta.
        </p>
      </div>
      <div className="flex flex-wrap gap-2" role="group" aria-label="Contas para comparar">
        {accounts.map((a) => {
          const on = selected.includes(a.id);
          return (
            <Button key={a.id} size="sm" variant={on ? "selected" : "unselected"} aria-pressed={on} onClick={() => setSelected((s) => toggleCompared(s, a.id))}>
              {accountDisplayName(a)}
            </Button>
          );
        })}
      </div>
      <div className="flex flex-wrap items-end gap-3">
        <label className="flex flex-col gap-1 text-caption text-muted">
          Período
          <Select value={periodDays} onChange={(e) => setPeriodDays(Number(e.target.value))}>
            {COMPARE_PERIODS.map((n) => (
              <option key={n} value={n}>{`${n} dias`}</option>
            ))}
          </Select>
        </label>
        <Button disabled={selected.length < 2 || (frozen !== null && comparing.isFetching)} onClick={() => setFrozen({ ids: [...selected], periodDays })}>
          {frozen !== null && comparing.isFetching ? "Comparando…" : "Comparar"}
        </Button>
      </div>
      {selected.length < 2 && <p className="text-caption text-muted">Selecione pelo menos duas contas para comparar.</p>}
      {frozen && <Result ids={frozen.ids} periodDays={frozen.periodDays} />}
    </Card>
  );
}
