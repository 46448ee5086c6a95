// "Previsão": one goal per horizon with its product plan, the horizon forecast and the short-term
// projection.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { handOverToChat } from "@/domain/sales/hand-over";
import { analyseListings, listingColumn, listingRowKey, selectionColumn } from "@/domain/sales/listing-columns";
import { SelectionBar } from "@/domain/sales/selection-bar";
import { useRowSelection } from "@/domain/sales/use-row-selection";
import { DetailDialog } from "@/ui/charts/detail-dialog";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonCardStack, SkeletonKpiRow } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AnalysisScreen, NotesCard, SentenceList } from "./analysis-frame";
import { analysisKeys, forecastQuery, goalsQuery, horizonQuery, productPlanQuery, suggestedLevelsQuery } from "./analysis-queries";
import type { PlanAllocation, SalesGoal } from "./analysis-records";
import {
  goalAmount,
  goalHandOverText,
  goalPeriodLabel,
  goalProgressLine,
  goalsByPeriod,
  goalSpanLine,
  HORIZONS,
  horizonCloseText,
  paceStatus,
  planCurveTone,
  progressWidth,
  projectionText,
  purchaseQuantity,
  reconciliationNote,
  stockExportValue,
  stockText,
  type GoalLevel,
  type GoalPeriod,
} from "./forecast-rules";

interface AccountProps {
  accountId: string;
  accountLabel: string;
}

function GoalCard({ goal, removing, onPlan, onRemove }: { goal: SalesGoal; removing: boolean; onPlan: () => void; onRemove: () => void }) {
  const pace = paceStatus(goal.progress.paceStatus);
  const percent = goal.progress.percentComplete;
  return (
    <Card kind="grade" data-goal={goal.period} className="space-y-2">
      <div className="flex flex-wrap items-center gap-2">
        <CardLabel>{goalPeriodLabel(goal.period)}</CardLabel>
        <StatusBadge tone={pace.tone} className="ml-auto">
          {pace.label}
        </StatusBadge>
      </div>
      <p className="font-mono text-heading text-ink tabular-nums">{formatMoney(goal.targetAmount)}</p>
      <div
        role="progressbar"
        aria-label={`${formatPercent(percent, 0).replace(/%$/, "")}% da meta`}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={progressWidth(percent)}
        className="h-2 w-full overflow-hidden rounded-full bg-surface-2"
      >
        <div
          className="h-full bg-accent transition-[width] duration-300 motion-reduce:transition-none"
          style={{ width: `${progressWidth(percent)}%` }}
        />
      </div>
      <p className="font-mono text-caption text-ink tabular-nums">{goalProgressLine(goal)}</p>
      <dl className="grid grid-cols-2 gap-2 text-caption">
        <div>
          <dt className="text-muted">Projeção de fechamento</dt>
          <dd className="font-mono text-ink tabular-nums">{projectionText(goal.progress.projectedClose)}</dd>
        </div>
        <div>
          <dt className="text-muted">Gap projetado</dt>
          <dd className="font-mono text-ink tabular-nums">{projectionText(goal.progress.projectedGap)}</dd>
        </div>
      </dl>
      <p className="text-caption text-muted">{goalSpanLine(goal)}</p>
      <div className="flex flex-wrap gap-2">
        <Button size="sm" variant="unselected" onClick={onPlan}>
          Plano por produto
        </Button>
        <Button size="sm" variant="ghost" onClick={onRemove} disabled={removing}>
          {removing ? "Removendo…" : "Remover"}
        </Button>
      </div>
    </Card>
  );
}

const LEVEL_CHOICES: { level: Exclude<GoalLevel, "personalizado">; label: string }[] = [
  { level: "conservador", label: "Conservador" },
  { level: "medio", label: "Médio" },
  { level: "agressivo", label: "Agressivo" },
];

function CreateGoalForm({ accountId, period, onDone }: { accountId: string; period: GoalPeriod; onDone: () => void }) {
  const queryClient = useQueryClient();
  const levels = useQuery(suggestedLevelsQuery(accountId, period));
  const [level, setLevel] = useState<GoalLevel>("personalizado");
  const [amount, setAmount] = useState("");
  const [error, setError] = useState<string | null>(null);
  const create = useMutation({
    mutationFn: (targetAmount: number) => panelApi.createSalesGoal(accountId, { period, targetAmount, level }),
    onSuccess: async () => {
      await queryClient.invalidateQueries({ queryKey: analysisKeys.goals(accountId) });
      onDone();
    },
    onError: (failure) => setError(toApiError(failure).message),
  });
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const checked = goalAmount(amount);
    if (!checked.ok) {
      setError(checked.error);
      return;
    }
    setError(null);
    create.mutate(checked.value);
  };
  const data = levels.data;
  const hint = (choice: (typeof LEVEL_CHOICES)[number]["level"]) =>
    choice === "conservador"
      ? "Projeção no ritmo atual"
      : `+${formatCount(choice === "medio" ? data?.mediumGrowthPercent : data?.aggressiveGrowthPercent)}%`;
  return (
    <div className="space-y-4" data-create-goal={period}>
      {levels.isPending ? (
        <LoadingCard />
      ) : levels.isError ? (
        <LoadErrorCard error={levels.error} />
      ) : data!.conservador === null ? (
        <EmptyState title="Sem histórico suficiente" description={data!.limitations[0]} />
      ) : (
        <div className="grid gap-2 sm:grid-cols-3" role="group" aria-label="Sugestões de meta">
          {LEVEL_CHOICES.map((choice) => {
            const value = data![choice.level];
            return (
              <button
                key={choice.level}
                type="button"
                aria-pressed={level === choice.level}
                disabled={value === null}
                onClick={() => {
                  if (value === null) return;
                  setLevel(choice.level);
                  setAmount(String(value));
                }}
                className="flex flex-col items-start rounded-md border border-line p-3 text-left hover:border-accent disabled:opacity-50 aria-pressed:border-accent aria-pressed:bg-accent/10"
              >
                <span className="text-body text-ink">{choice.label}</span>
                <span className="text-caption text-muted">{hint(choice.level)}</span>
                <span className="font-mono text-body text-ink tabular-nums">{value === null ? "—" : formatMoney(value)}</span>
              </button>
            );
          })}
        </div>
      )}
      {data && data.conservador !== null && <SentenceList lines={data.limitations} />}
      {data?.method && <p className="text-caption text-muted">{data.method}</p>}
      <form noValidate onSubmit={submit} className="flex flex-wrap items-end gap-3">
        <label className="flex flex-col gap-1 text-caption text-muted">
          Valor da meta (R$)
          <Input
            type="number"
            min={0.01}
            step={0.01}
            value={amount}
            onChange={(event) => {
              setAmount(event.target.value);
              setLevel("personalizado");
            }}
          />
        </label>
        <Button type="submit" disabled={create.isPending}>
          {create.isPending ? "Criando…" : "Criar meta"}
        </Button>
      </form>
      {error && (
        <p role="alert" className="text-body text-negative">
          {error}
        </p>
      )}
      <p className="sr-only" aria-live="polite" data-goal-level={level}>
        nível {level}
      </p>
    </div>
  );
}

interface PlanTableProps extends AccountProps {
  allocations: PlanAllocation[];
  period: string;
  // Leaving for the chat closes the dialog first.
  onClose: () => void;
}

function PlanTable({ allocations, accountLabel, period, accountId, onClose }: PlanTableProps) {
  const navigate = useNavigate();
  const selection = useRowSelection("plan");
  const columns: Column<PlanAllocation>[] = [
    selectionColumn(allocations, selection),
    { ...listingColumn<PlanAllocation>(), header: "Produto" },
    {
      key: "curve",
      header: "Curva",
      cell: (row) => <StatusBadge tone={planCurveTone(row.curve)}>{row.curve ?? "—"}</StatusBadge>,
      exportValue: (row) => row.curve ?? "",
    },
    { key: "allocated", header: "Alocado", align: "right", cell: (row) => formatMoney(row.allocatedRevenue), sort: (row) => row.allocatedRevenue },
    { key: "units", header: "Unidades", align: "right", cell: (row) => formatCount(row.allocatedUnits), sort: (row) => row.allocatedUnits },
    {
      key: "stock",
      header: "Estoque",
      cell: (row) => (
        <span className="flex flex-col items-start gap-1">
          <span className="text-caption text-ink">{stockText(row)}</span>
          {row.needsPurchase && <StatusBadge tone="warning">comprar {purchaseQuantity(row)}</StatusBadge>}
          {row.stockConstraint.limited && row.stockConstraint.note && <span className="text-caption text-warning">{row.stockConstraint.note}</span>}
        </span>
      ),
      exportValue: stockExportValue,
    },
  ];
  const analyse = () => {
    if (selection.selected.size === 0) return;
    onClose();
    analyseListings(selection, { label: accountLabel, id: accountId }, "Vendas · Previsão — plano por produto", navigate);
  };
  return (
    <div className="space-y-3" data-plan-table="">
      <DataTable
        columns={columns}
        rows={allocations}
        rowKey={listingRowKey}
        minWidthClassName="min-w-[560px]"
        density="compact"
        emptyState={{ title: "Nenhuma alocação" }}
        exportFilename={exportFileName(["plano-de-produtos", accountLabel, goalPeriodLabel(period)])}
      />
      <SelectionBar selection={selection} nouns={{ singular: "produto", plural: "produtos", scope: "nesta lista" }} onAnalyse={analyse} />
    </div>
  );
}

function PlanContent({ accountId, accountLabel, goal, onClose }: AccountProps & { goal: SalesGoal; onClose: () => void }) {
  const navigate = useNavigate();
  const plan = useQuery(productPlanQuery(accountId, goal.id));
  if (plan.isPending) return <LoadingCard />;
  if (plan.isError) return <LoadErrorCard error={plan.error} />;
  const data = plan.data;
  const withAgent = () => {
    onClose();
    handOverToChat(goalHandOverText(data.goal.id !== "" ? data.goal : goal, accountLabel, data.allocations), navigate);
  };
  return (
    <div className="space-y-4" data-product-plan={goal.id}>
      <p className="font-mono text-body text-ink">Gap a distribuir: {formatMoney(data.gap)}</p>
      {(data.unallocatedGap ?? 0) > 0 && (
        <p className="text-body text-warning">{formatMoney(data.unallocatedGap)} não distribuído — ver ressalvas abaixo.</p>
      )}
      <Button size="sm" onClick={withAgent}>
        Montar plano com o agente
      </Button>
      {data.allocations.length === 0 ? (
        <EmptyState title="Nenhuma alocação" description={data.limitations[0] ?? "Sem produtos elegíveis para distribuir o gap."} />
      ) : (
        <PlanTable allocations={data.allocations} accountLabel={accountLabel} period={goal.period} accountId={accountId} onClose={onClose} />
      )}
      {data.excluded.length > 0 && (
        <details className="rounded-md border border-line p-3" data-excluded="">
          <summary className="cursor-pointer text-body text-ink">
            {data.excluded.length} {data.excluded.length === 1 ? "produto" : "produtos"} fora do plano
          </summary>
          <p className="mt-2 text-caption text-muted">Estes não entram na seleção para o chat — o motivo de cada um está abaixo.</p>
          <ul className="mt-2 space-y-1 text-caption text-ink">
            {data.excluded.map((row, i) => (
              <li key={`${row.itemId}-${i}`}>
                {row.itemId} — {row.reason}
              </li>
            ))}
          </ul>
        </details>
      )}
      <SentenceList lines={data.limitations} />
      {data.method && <p className="text-caption text-muted">{data.method}</p>}
    </div>
  );
}

function Goals({ accountId, accountLabel }: AccountProps) {
  const queryClient = useQueryClient();
  const goals = useQuery(goalsQuery(accountId));
  const [creating, setCreating] = useState<GoalPeriod | null>(null);
  const [planOf, setPlanOf] = useState<SalesGoal | null>(null);
  const [removeError, setRemoveError] = useState<string | null>(null);
  const remove = useMutation({
    mutationFn: (goalId: string) => panelApi.deleteSalesGoal(accountId, goalId),
    onMutate: () => setRemoveError(null),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: analysisKeys.goals(accountId) }),
    onError: (failure) => setRemoveError(toApiError(failure).message),
  });
  return (
    <section className="space-y-3" data-goals="">
      <div>
        <h2 className="text-heading text-ink">Metas</h2>
        <p className="text-body text-muted">Uma meta ativa por horizonte. O plano por produto distribui o gap projetado, priorizando curva A.</p>
      </div>
      {goals.isPending ? (
        <SkeletonCardStack cards={3} />
      ) : goals.isError ? (
        <LoadErrorCard error={goals.error} />
      ) : (
        <div className="grid gap-3 lg:grid-cols-3">
          {goalsByPeriod(goals.data.rows).map(({ value, label, goal }) =>
            goal ? (
              <GoalCard
                key={value}
                goal={goal}
                removing={remove.isPending && remove.variables === goal.id}
                onPlan={() => setPlanOf(goal)}
                onRemove={() => remove.mutate(goal.id)}
              />
            ) : (
              <Card key={value} kind="grade" data-goal={value} className="space-y-2">
                <CardLabel>{label}</CardLabel>
                <p className="text-body text-muted">Nenhuma meta ativa neste horizonte.</p>
                <Button size="sm" variant="unselected" onClick={() => setCreating(value)}>
                  Criar meta
                </Button>
              </Card>
            ),
          )}
        </div>
      )}
      {goals.data && <LeftOutNote count={goals.data.leftOut} />}
      {removeError && (
        <p role="alert" className="text-body text-negative" data-remove-error="">
          {removeError}
        </p>
      )}
      <DetailDialog
        open={creating !== null}
        onClose={() => setCreating(null)}
        title={`Nova meta — ${creating ? goalPeriodLabel(creating) : ""}`}
        description="Três sugestões calculadas no backend a partir do histórico da conta, ou digite um valor próprio."
      >
        {creating && <CreateGoalForm key={creating} accountId={accountId} period={creating} onDone={() => setCreating(null)} />}
      </DetailDialog>
      <DetailDialog
        open={planOf !== null}
        onClose={() => setPlanOf(null)}
        title="Plano de vendas por produto"
        description="Distribuição do gap projetado, priorizando curva A — nunca aloca acima do estoque sem sinalizar a compra."
      >
        {planOf && <PlanContent accountId={accountId} accountLabel={accountLabel} goal={planOf} onClose={() => setPlanOf(null)} />}
      </DetailDialog>
    </section>
  );
}

const HOW_CALCULATED = "Como este número foi calculado";

function HorizonForecast({ accountId }: { accountId: string }) {
  const horizon = useQuery(horizonQuery(accountId));
  const [detail, setDetail] = useState(false);
  const reconciliation = horizon.data ? reconciliationNote(horizon.data.reconciliationGap) : undefined;
  return (
    <section className="space-y-3" data-horizon="">
      <div>
        <h2 className="text-heading text-ink">Previsão por horizonte</h2>
        <p className="text-body text-muted">Semana, mês e ano — a mesma projeção diária, só somada até pontos diferentes.</p>
      </div>
      {horizon.isPending ? (
        <SkeletonKpiRow count={3} />
      ) : horizon.isError ? (
        <LoadErrorCard error={horizon.error} />
      ) : (
        <>
          <LinhaDeKpis
            items={[
              { id: "week", label: "Semana", part: horizon.data.week },
              { id: "month", label: "Mês", part: horizon.data.month },
              { id: "year", label: "Ano", part: horizon.data.year },
            ].map(({ id, label, part }) => ({ id, label, value: formatMoney(part.revenueToDate), description: horizonCloseText(part.projectedClose) }))}
          />
          {horizon.data.lowConfidence && (
            <NotesCard
              badge={{ text: "Base fraca", tone: "warning" }}
              lines={["Poucas observações nas últimas 8 semanas — leia como ordem de grandeza."]}
              data-weak-base="horizon"
            />
          )}
          <div>
            <Button size="sm" variant="secondary" aria-expanded={detail} onClick={() => setDetail(!detail)}>
              {detail ? "Ocultar" : "Ver"} detalhe por mês do ano
            </Button>
          </div>
          {detail && (
            <div className="space-y-2" data-monthly-breakdown="">
              <DataTable
                columns={[
                  { key: "month", header: "Mês", cell: (m) => m.month, exportValue: (m) => m.month },
                  { key: "done", header: "Já vendido", align: "right", cell: (m) => formatMoney(m.revenueToDate), sort: (m) => m.revenueToDate },
                  {
                    key: "rest",
                    header: "Projeção do restante",
                    align: "right",
                    cell: (m) => formatMoney(m.projectedRemaining),
                    sort: (m) => m.projectedRemaining,
                  },
                  { key: "total", header: "Total do mês", align: "right", cell: (m) => formatMoney(m.projectedTotal), sort: (m) => m.projectedTotal },
                ]}
                rows={horizon.data.monthlyBreakdown}
                rowKey={(m) => m.month}
                density="compact"
                emptyState={{ title: "Nenhum mês no detalhe do ano", description: "Nenhum mês no detalhe do ano." }}
                exportFilename={exportFileName(["previsao-mensal", accountId])}
              />
              {reconciliation && <p className="text-caption text-muted">{reconciliation}</p>}
            </div>
          )}
          <NotesCard title={HOW_CALCULATED} lines={horizon.data.limitations} data-how-calculated="horizon" />
        </>
      )}
    </section>
  );
}

function ShortTerm({ accountId }: { accountId: string }) {
  const [days, setDays] = useState<number>(30);
  const forecast = useQuery(forecastQuery(accountId, days));
  const data = forecast.data;
  return (
    <section className="space-y-3" data-short-term="">
      <div className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h2 className="text-heading text-ink">Projeção de curto prazo</h2>
          <p className="text-body text-muted">Últimas 8 semanas, dia a dia — o teto de 30 dias é do backend.</p>
        </div>
        <label className="flex items-center gap-2 text-body text-ink">
          Horizonte
          <Select aria-label="Horizonte da projeção de curto prazo" value={String(days)} onChange={(event) => setDays(Number(event.target.value))}>
            {HORIZONS.map((h) => (
              <option key={h} value={h}>
                {h} dias
              </option>
            ))}
          </Select>
        </label>
      </div>
      {forecast.isPending ? (
        <SkeletonKpiRow count={3} />
      ) : forecast.isError ? (
        <LoadErrorCard error={forecast.error} />
      ) : data!.projectedRevenue === null ? (
        <>
          <EmptyState
            title="Sem base para projetar"
            description={`Nenhum pedido nos últimos ${formatCount(data!.baseDays)} dias. Isto não é uma projeção de zero — é a ausência de base para projetar qualquer coisa.`}
          />
          <NotesCard badge={{ text: "Método", tone: "neutral" }} lines={data!.method ? [data!.method] : []} data-method="" />
        </>
      ) : (
        <>
          <LinhaDeKpis
            items={[
              {
                id: "projection",
                label: `Projeção — ${formatCount(data!.horizonDays ?? days)} dias`,
                value: formatMoney(data!.projectedRevenue),
              },
              // Not measured is not zero: the dash stands for it.
              { id: "daily", label: "Média por dia", value: formatMoney(data!.dailyAverage) },
              { id: "base", label: "Base", value: formatCount(data!.daysObserved), description: `dias com venda nos últimos ${formatCount(data!.baseDays)}` },
            ]}
          />
          {data!.lowConfidence && (
            <NotesCard
              badge={{ text: "Base fraca", tone: "warning" }}
              lines={["A média por dia da semana está apoiada em poucas observações. Leia o número como ordem de grandeza, não como previsão."]}
              data-weak-base="short-term"
            />
          )}
          <NotesCard title={HOW_CALCULATED} lines={data!.limitations} data-how-calculated="short-term" />
        </>
      )}
    </section>
  );
}

export function ForecastScreen() {
  return (
    <AnalysisScreen
      screen="vendas-previsao"
      title="Previsão"
      description="Metas, plano de vendas por produto e projeção — do curto prazo ao ano."
      noAccount="Conecte uma conta do Mercado Livre para projetar."
    >
      {(account) => (
        <>
          <Goals accountId={account.id} accountLabel={account.label} />
          <HorizonForecast accountId={account.id} />
          <ShortTerm accountId={account.id} />
        </>
      )}
    </AnalysisScreen>
  );
}
