// The overview's list sections: API consumption of the last 24 hours, leading products, goals
// and work waves.
import { useQuery } from "@tanstack/react-query";
import { countText } from "@/domain/labels/date-time";
import type { Rows } from "@/api/answer";
import { formatCount, formatMoney, formatPercent, longDayLabel, MISSING } from "@/ui/format";
import { QueryState } from "@/ui/query-state";
import { DataTable, ListingIdentityCell, type Column } from "@/ui/table";
import { SectionCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { goalStatus, waveStatus } from "./client-detail-labels";
import { apiUsageQuery } from "./client-detail-queries";
import {
  dueDateText,
  familyRefusedText,
  goalProgress,
  NO_USAGE_TEXT,
  topProductsFileName,
  USAGE_FOOTNOTE,
  USAGE_WINDOW_HOURS,
  usagePeakText,
  usageRefusedText,
  usageSummary,
  usageTotalText,
  wavesDoneText,
} from "./client-detail-rules";
import type { Goal, Management, TopProduct, Wave } from "./management";

export function ApiUsageSection({ accountId }: { accountId: string }) {
  const usage = useQuery(apiUsageQuery(accountId, USAGE_WINDOW_HOURS));
  // An empty window is a sentence of its own, not the empty block.
  const view = { ...usage, data: usage.data ? { summary: usageSummary(usage.data.rows), leftOut: usage.data.leftOut } : undefined };
  return (
    <SectionCard title="Consumo de API (MELI)" action={<StatusBadge>Últimas 24 h</StatusBadge>}>
      <div data-api-usage="">
        <QueryState query={view} emptyTitle="">
          {({ summary, leftOut }) => (
            <>
              {summary === null ? (
                <p className="text-body text-muted" data-usage-empty="">
                  {NO_USAGE_TEXT}
                </p>
              ) : (
                <div className="space-y-2 text-body text-ink">
                  <p data-usage-total="">{usageTotalText(summary)}</p>
                  {summary.refused > 0 && (
                    <p className="text-warning" data-usage-refused="">
                      {usageRefusedText(summary)}
                    </p>
                  )}
                  <p data-usage-peak="">{usagePeakText(summary)}</p>
                  <ul className="space-y-1" data-usage-families="">
                    {summary.families.map((f) => (
                      <li key={f.family} data-family={f.family} className="flex flex-wrap gap-2">
                        <span className="min-w-28 text-muted">{f.label}</span>
                        <span className="font-mono tabular-nums">{`${countText(f.requests)} chamada(s)`}</span>
                        {f.refused > 0 && <span className="font-mono text-warning tabular-nums">{familyRefusedText(f)}</span>}
                      </li>
                    ))}
                  </ul>
                  <p className="text-caption text-muted">{USAGE_FOOTNOTE}</p>
                </div>
              )}
              <LeftOutNote count={leftOut} />
            </>
          )}
        </QueryState>
      </div>
    </SectionCard>
  );
}

const PRODUCT_COLUMNS: Column<TopProduct>[] = [
  {
    key: "product",
    header: "Produto",
    cell: (p) => <ListingIdentityCell itemId={p.itemId} title={p.title} thumbnailUrl={p.thumbnailUrl} />,
    sort: (p) => p.title ?? p.itemId,
  },
  { key: "units", header: "Unidades", cell: (p) => formatCount(p.units), sort: (p) => p.units, align: "right" },
  { key: "revenue", header: "Receita", cell: (p) => formatMoney(p.revenue), sort: (p) => p.revenue, align: "right" },
  { key: "orders", header: "Pedidos", cell: (p) => formatCount(p.orders), sort: (p) => p.orders, align: "right" },
  {
    key: "conversion",
    header: "Conv. est.",
    cell: (p) => formatPercent(p.estimatedConversionPercent, 2),
    sort: (p) => p.estimatedConversionPercent,
    align: "right",
  },
];

export function TopProductsSection({ data }: { data: Management }) {
  const products = data.topProducts;
  return (
    <SectionCard title="Produtos líderes">
      <p className="mb-3 text-body text-muted">Anúncios que mais concentraram receita de produto no período.</p>
      <div data-top-products="">
        <DataTable
          columns={PRODUCT_COLUMNS}
          rows={products.rows}
          rowKey={(p) => p.itemId}
          emptyState={{ title: "Nenhum produto com receita", description: "Nenhum produto com receita no período selecionado." }}
          exportFilename={topProductsFileName(data.account.name, data.period.from, data.period.to)}
        />
        <LeftOutNote count={products.leftOut} />
      </div>
    </SectionCard>
  );
}

function GoalItem({ goal }: { goal: Goal }) {
  const status = goal.status === undefined ? undefined : goalStatus(goal.status);
  const progress = goalProgress(goal);
  const due = dueDateText(goal.dueDate);
  return (
    <li className="rounded-md border border-line p-3" data-goal={goal.id}>
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <span className="text-body font-semibold text-ink">{goal.title ?? MISSING}</span>
        {status && <StatusBadge tone={status.tone}>{status.label}</StatusBadge>}
      </div>
      {progress && (
        <div className="mt-2 flex items-center gap-3">
          <span className="font-mono text-body tabular-nums" data-goal-values="">
            {progress.values}
          </span>
          {progress.percent !== null && (
            <>
              <span className="font-mono text-caption text-muted" data-goal-percent="">{`${progress.percent}%`}</span>
              <span
                role="progressbar"
                aria-label={`Progresso de ${goal.title ?? MISSING}`}
                aria-valuemin={0}
                aria-valuemax={100}
                aria-valuenow={progress.percent}
                className="h-1.5 flex-1 rounded-full bg-line"
              >
                <span className="block h-full rounded-full bg-accent" style={{ width: `${progress.percent}%` }} />
              </span>
            </>
          )}
        </div>
      )}
      <p className="mt-2 flex flex-wrap gap-x-3 font-mono text-caption text-muted">
        {goal.metricKey && <span>{goal.metricKey}</span>}
        {due && <span>{due}</span>}
        {goal.priority !== undefined && goal.priority !== "" && <span>{`Prioridade ${goal.priority}`}</span>}
      </p>
    </li>
  );
}

export function GoalsSection({ goals }: { goals: Rows<Goal> }) {
  return (
    <SectionCard title="Metas da conta">
      <p className="mb-3 text-body text-muted">Metas registradas para esta conta, com estado e progresso quando há valores.</p>
      {goals.rows.length === 0 ? (
        <p className="text-body text-muted">Nenhuma meta registrada ainda para esta conta.</p>
      ) : (
        <ul className="space-y-3" data-goals="">
          {goals.rows.map((goal) => (
            <GoalItem key={goal.id} goal={goal} />
          ))}
        </ul>
      )}
      <LeftOutNote count={goals.leftOut} />
    </SectionCard>
  );
}

export function WavesSection({ waves: { rows: waves, leftOut } }: { waves: Rows<Wave> }) {
  return (
    <SectionCard title="Ondas de trabalho" action={waves.length > 0 ? <span className="font-mono text-caption text-muted">{wavesDoneText(waves)}</span> : undefined}>
      <p className="mb-3 text-body text-muted">Frentes de trabalho planejadas para a conta, na ordem em que foram organizadas.</p>
      {waves.length === 0 ? (
        <p className="text-body text-muted">Nenhuma onda de trabalho registrada ainda para esta conta.</p>
      ) : (
        <ol className="space-y-3" data-waves="">
          {waves.map((wave) => {
            const status = wave.status === undefined ? undefined : waveStatus(wave.status);
            return (
              <li key={wave.id} className="rounded-md border border-line p-3" data-wave={wave.id}>
                <div className="flex flex-wrap items-baseline justify-between gap-2">
                  <span className="text-body text-ink">
                    <span className="font-mono text-caption text-muted">{`Onda ${wave.waveNumber ?? MISSING}`}</span> <strong>{wave.title ?? MISSING}</strong>
                  </span>
                  {status && <StatusBadge tone={status.tone}>{status.label}</StatusBadge>}
                </div>
                {wave.description && <p className="mt-1 text-body text-ink">{wave.description}</p>}
                {wave.successMetric && <p className="mt-1 text-caption text-muted">{wave.successMetric}</p>}
                <p className="mt-1 flex flex-wrap gap-x-3 font-mono text-caption text-muted">
                  {wave.dueDate && <span>{`Prazo: ${longDayLabel(wave.dueDate)}`}</span>}
                  {wave.completedAt && <span>{`Concluída em ${longDayLabel(wave.completedAt)}`}</span>}
                </p>
              </li>
            );
          })}
        </ol>
      )}
      <LeftOutNote count={leftOut} />
    </SectionCard>
  );
}
