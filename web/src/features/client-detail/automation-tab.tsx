// The automation tab: the policies under which proposals of a kind execute by themselves in this
// account, each with its circuit breaker, and the ones already revoked.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { accountDisplayName, type Account } from "@/domain/accounts/vocabulary";
import { AUTONOMY_KINDS } from "@/domain/proposals/proposal-language";
import { useNow } from "@/domain/proposals/use-now";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { policyScopeLabel } from "./client-detail-labels";
import { autonomyPoliciesQuery, circuitBreakerQuery, useResetBreaker, useRevokePolicy } from "./client-detail-queries";
import { capText, isActivePolicy, kindLabel, policyLine, revokedLine, revokedToggleText } from "./client-detail-rules";
import type { AutonomyPolicyRecord } from "./management";

const NO_POLICY_TITLE = "Nenhuma política ativa nesta conta";
const NO_POLICY_TEXT = 'Nada executa sozinho ainda. Na fila de Aprovações, use "Aprovar sempre nesta conta" numa proposta para assinar a primeira.';

function Breaker({ accountId, kind }: { accountId: string; kind: string }) {
  const status = useQuery(circuitBreakerQuery(accountId, kind));
  const reset = useResetBreaker(accountId, kind);
  if (status.isPending) {
    return (
      <p role="status" className="text-caption text-muted">
        Verificando o disjuntor…
      </p>
    );
  }
  if (status.isError) return <p className="text-caption text-warning">Não foi possível verificar o disjuntor agora.</p>;
  if (!status.data?.tripped) return null;
  return (
    <div className="mt-3 rounded-sm border border-negative p-3" data-breaker="tripped">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <StatusBadge tone="negative">Disjuntor acionado — caiu para aprovação manual</StatusBadge>
        <Button size="sm" variant="secondary" disabled={reset.isPending} onClick={() => reset.mutate()}>
          {reset.isPending ? "Destravando…" : "Destravar"}
        </Button>
      </div>
      {status.data.trippedReason && <p className="mt-2 text-body text-ink">{status.data.trippedReason}</p>}
      <p className="mt-2 text-caption text-muted">
        Enquanto estiver travado, propostas deste tipo nesta conta voltam para a fila de aprovação manual — a política continua assinada, só não
        executa sozinha até destravar.
      </p>
    </div>
  );
}

function PolicyCard({ policy, accountId, now }: { policy: AutonomyPolicyRecord; accountId: string; now: number }) {
  const revoke = useRevokePolicy(accountId);
  const kind = policy.operationType;
  return (
    <Card kind="grade" as="article" data-policy={policy.id}>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div className="flex flex-wrap items-baseline gap-2">
          <h3 className="text-body font-semibold text-ink">{kindLabel(kind)}</h3>
          {policy.allAccounts !== undefined && (
            <StatusBadge tone={policy.allAccounts ? "warning" : "accent"}>{policyScopeLabel(policy.allAccounts)}</StatusBadge>
          )}
          <span className="font-mono text-caption text-muted">{capText(policy.maxActionsPerHour)}</span>
        </div>
        <Button size="sm" variant="secondary" disabled={revoke.isPending} onClick={() => revoke.mutate(policy)}>
          {revoke.isPending ? "Revogando…" : "Revogar"}
        </Button>
      </div>
      <p className="mt-2 font-mono text-caption text-muted" data-policy-line="">
        {policyLine(policy, now)}
      </p>
      {kind !== undefined && AUTONOMY_KINDS.includes(kind) && <Breaker accountId={accountId} kind={kind} />}
    </Card>
  );
}

function Revoked({ policies }: { policies: AutonomyPolicyRecord[] }) {
  const [open, setOpen] = useState(false);
  if (policies.length === 0) return null;
  return (
    <div data-revoked-policies="">
      <Button variant="secondary" aria-expanded={open} onClick={() => setOpen(!open)}>
        {revokedToggleText(policies.length, open)}
      </Button>
      {open && (
        <ul className="mt-2 space-y-1 text-body text-muted">
          {policies.map((p) => (
            <li key={p.id}>{revokedLine(p)}</li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function AutomationTab({ account }: { account: Account }) {
  const policies = useQuery(autonomyPoliciesQuery(account.id));
  const now = useNow();
  return (
    <section className="flex flex-col gap-4" data-automation="" aria-labelledby="autonomy-heading">
      <div>
        <h2 id="autonomy-heading" className="text-heading text-ink">
          Políticas de autonomia ativas
        </h2>
        <p className="mt-1 max-w-[70ch] text-body text-muted">
          {`O que ${accountDisplayName(account)} executa sozinha, sem aprovação individual — assinado a partir de "Aprovar sempre nesta conta" na fila de Aprovações. A autorização continua sempre humana: o que muda é quando ela é dada.`}
        </p>
      </div>
      <QueryState query={policies} emptyTitle={NO_POLICY_TITLE} emptyDescription={NO_POLICY_TEXT}>
        {({ rows, leftOut }) => {
          const active = rows.filter(isActivePolicy);
          const revoked = rows.filter((p) => !isActivePolicy(p));
          return (
            <>
              {active.length === 0 ? (
                <EmptyState title={NO_POLICY_TITLE} description={NO_POLICY_TEXT} />
              ) : (
                <div className="flex flex-col gap-3">
                  {active.map((p) => (
                    <PolicyCard key={p.id} policy={p} accountId={account.id} now={now} />
                  ))}
                </div>
              )}
              <Revoked policies={revoked} />
              <LeftOutNote count={leftOut} />
            </>
          );
        }}
      </QueryState>
    </section>
  );
}
