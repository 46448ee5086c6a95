// Reputation recovery plans: a new plan for an optional date range, and the plans made so far.
// A plan is the period's diagnosis plus fixed, generic actions and targets; nothing runs by itself.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatCount } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, SectionCard } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { RecoveryPlan } from "./service-answers";
import { recoveryPlansQuery, useCreateRecoveryPlan } from "./service-queries";
import {
  actionsByPriority,
  DIAGNOSIS_LINES,
  planCreatedMessage,
  planCreatedText,
  planPeriodText,
  planStatusLabel,
  plansNewestFirst,
  recoveryPlanBody,
  targetName,
  targetValue,
} from "./service-rules";

function PlanForm({ accountId }: { accountId: string }) {
  const create = useCreateRecoveryPlan(accountId);
  const [dateFrom, setDateFrom] = useState("");
  const [dateTo, setDateTo] = useState("");
  return (
    <div className="space-y-2" data-plan-form="">
      <h3 className="text-label text-muted uppercase">Criar novo plano</h3>
      <p className="text-caption text-muted">Intervalo de datas opcional — sem preencher, o backend usa os últimos 30 dias.</p>
      <div className="flex flex-wrap items-end gap-3">
        <label className="flex flex-col gap-1 text-caption text-muted">
          De (opcional)
          <Input type="date" value={dateFrom} onChange={(event) => setDateFrom(event.target.value)} className="w-44" />
        </label>
        <label className="flex flex-col gap-1 text-caption text-muted">
          Até (opcional)
          <Input type="date" value={dateTo} onChange={(event) => setDateTo(event.target.value)} className="w-44" />
        </label>
        <Button disabled={create.isPending} onClick={() => create.mutate(recoveryPlanBody(dateFrom, dateTo))}>
          {create.isPending ? "Criando…" : "Criar plano de recuperação"}
        </Button>
      </div>
      {create.data ? <p className="text-caption text-positive">{planCreatedMessage(create.data.from, create.data.to)}</p> : null}
      {create.error ? (
        <p role="alert" className="text-caption text-negative">
          {toApiError(create.error).message}
        </p>
      ) : null}
    </div>
  );
}

function PlanCard({ plan }: { plan: RecoveryPlan }) {
  return (
    <Card kind="grade" density="compact" as="article" data-plan={plan.id} className="space-y-3">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="text-heading text-ink">{planPeriodText(plan.periodFrom, plan.periodTo)}</h3>
        <StatusBadge tone="neutral">{planStatusLabel(plan.status)}</StatusBadge>
      </div>
      <p className="font-mono text-caption text-muted">{planCreatedText(plan.createdAt)}</p>
      <dl className="flex flex-wrap gap-6">
        {DIAGNOSIS_LINES.map((line) => (
          <div key={line.key}>
            <dt className="text-label text-muted uppercase">{line.label}</dt>
            <dd className="font-mono text-heading text-ink tabular-nums">{formatCount(plan.diagnosis?.[line.key])}</dd>
          </div>
        ))}
      </dl>
      <div>
        <CardLabel>Metas (fixas — mesmas para qualquer conta, não calculadas a partir deste diagnóstico)</CardLabel>
        <ul className="mt-1 space-y-1 text-caption text-ink" data-plan-targets="">
          {Object.entries(plan.targetMetrics ?? {}).map(([name, value]) => (
            <li key={name}>{`${targetName(name)}: ${targetValue(value)}`}</li>
          ))}
        </ul>
      </div>
      <div>
        <CardLabel>Ações sugeridas (fixas — mesmas para qualquer conta, nenhuma executada automaticamente)</CardLabel>
        <ol className="mt-1 list-decimal space-y-1 pl-5 text-caption text-ink" data-plan-actions="">
          {actionsByPriority(plan.actions).map((action, i) => (
            <li key={i}>{action.action}</li>
          ))}
        </ol>
      </div>
    </Card>
  );
}

export function RecoveryPlans({ accountId }: { accountId: string }) {
  const plans = useQuery(recoveryPlansQuery(accountId));
  return (
    <SectionCard title="Plano de recuperação de reputação">
      <div className="space-y-4" data-recovery-plans="">
        <p className="text-body text-muted">
          O plano junta o diagnóstico do período a três ações e metas fixas e genéricas que o Quorvane sempre sugere. Nada é executado automaticamente.
        </p>
        <PlanForm accountId={accountId} />
        <QueryState
          query={plans}
          isEmpty={(list) => list.rows.length === 0}
          loadingLabel="Carregando planos de recuperação…"
          emptyTitle="Nenhum plano de recuperação criado ainda"
          emptyDescription="Use o formulário acima para gerar o primeiro diagnóstico desta conta."
        >
          {(list) => (
            <div className="space-y-3">
              {plansNewestFirst(list.rows).map((plan) => (
                <SectionBoundary key={plan.id}>
                  <PlanCard plan={plan} />
                </SectionBoundary>
              ))}
            </div>
          )}
        </QueryState>
        <LeftOutNote count={plans.isSuccess ? plans.data.leftOut : 0} />
      </div>
    </SectionCard>
  );
}
