// The "Preocupações" tab: the user's fears, each backed by signal rules, with their switches and a
// look back at the last 30 days; the good news; the audit panel; and the proposals.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, LoadingCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AgentProposals } from "./agent-proposals";
import { AuditPanel } from "./audit-panel";
import { CONCERN_STATES, CONCERNS, GOOD_NEWS, TOTP_EXPLANATION, type Concern } from "./automation-labels";
import {
  concernAction,
  concernRules,
  concernState,
  effectiveRule,
  openedFor,
  simulationOffer,
  toggleOutcomeTitle,
  type Activity,
  type NotificationRule,
  type ToggleOutcome,
} from "./automation-rules";
import { ToggleOutcomeShape } from "./automations-answers";
import { activityQuery, retroQuery, rulesQuery } from "./automations-queries";
import { automationKeys } from "./keys";
import { ProposalForm } from "./proposal-form";

const WINDOW_DAYS = 30;

function Simulation({ accountId, concernId }: { accountId: string; concernId: string }) {
  const result = useQuery(retroQuery(accountId, concernId, WINDOW_DAYS));
  if (result.isPending) return <p className="text-caption text-muted">Simulando os últimos 30 dias…</p>;
  return (
    <QueryState query={result} emptyTitle="" isEmpty={() => false}>
      {(sim) => (
        <div className="rounded-md border border-line p-3" data-simulation={sim.coverage}>
          {sim.coverage === "complete" ? (
            <p className="text-body text-ink">
              {`Esta preocupação teria te avisado nos últimos ${sim.windowDays} dias: `}
              <span className="font-mono font-semibold">{sim.total ?? "não medido"}</span>
            </p>
          ) : sim.coverage === "partial" ? (
            <>
              <p className="text-body text-ink">
                {`Nos últimos ${sim.windowDays} dias: pelo menos `}
                <span className="font-mono font-semibold">{sim.knowable ?? "não medido"}</span>
              </p>
              <p className="text-caption text-warning">{`${sim.unknowableCount} de ${sim.ruleCount} regra(s) desta preocupação não sabe responder sobre o passado`}</p>
            </>
          ) : (
            <>
              <p className="text-body font-semibold text-ink">Não dá para saber</p>
              <ul className="list-disc pl-5 text-caption text-muted">
                {sim.unknowableReasons.map((reason) => (
                  <li key={reason}>{reason}</li>
                ))}
              </ul>
            </>
          )}
        </div>
      )}
    </QueryState>
  );
}

interface ConcernCardProps {
  concern: Concern;
  rules: NotificationRule[];
  accountId: string;
  activity: Activity | undefined;
  // The activity could not be read; `onRetryActivity` asks again.
  activityFailed: boolean;
  onRetryActivity: () => void;
  totp: boolean;
  onDetails: () => void;
}

function ConcernCard({ concern, rules, accountId, activity, activityFailed, onRetryActivity, totp, onDetails }: ConcernCardProps) {
  const queryClient = useQueryClient();
  const [outcome, setOutcome] = useState<ToggleOutcome | null>(null);
  const [simulate, setSimulate] = useState(false);
  const own = concernRules(concern, rules, accountId);
  const state = concernState(concern, rules, accountId);
  const action = concernAction(state, own, totp);
  const badge = CONCERN_STATES[state];
  const toggle = useMutation({
    mutationFn: (enabled: boolean) => panelApi.setSignalConcernEnabled(accountId, concern.id, enabled).then(reads(ToggleOutcomeShape)),
    meta: { errorSubject: "Preocupação" },
    onSuccess: async (answer) => {
      setOutcome(answer);
      await queryClient.invalidateQueries({ queryKey: automationKeys.rulesAll() });
    },
  });
  const offer = simulationOffer(own);
  const title = outcome ? toggleOutcomeTitle(outcome) : null;
  return (
    <Card kind="grade" as="article" data-concern={concern.id} data-concern-state={state}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <h3 className="text-heading text-ink">{concern.text}</h3>
        <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
      </div>
      <p className="mt-1 text-body text-muted">{concern.explanation}</p>
      <div className="mt-3" data-opened="">
        <p className="text-caption text-muted">Avisos abertos nos últimos 30 dias</p>
        {activity === undefined && activityFailed ? (
          <>
            <p className="text-body text-unmeasured-ink italic">Não foi possível carregar a atividade desta conta agora.</p>
            <Button size="sm" variant="ghost" onClick={onRetryActivity}>
              Tentar de novo
            </Button>
          </>
        ) : activity === undefined ? (
          <>
            <p className="text-body text-unmeasured-ink italic">Ainda carregando o histórico de avisos desta conta.</p>
            <p className="text-caption text-muted">Consultando o histórico de avisos desta conta…</p>
          </>
        ) : (
          <>
            <p className="font-mono text-numeric text-ink">{openedFor(activity, concern.ruleKeys)}</p>
            {openedFor(activity, concern.ruleKeys) === 0 && <p className="text-caption text-muted">Não abriu nenhum aviso nesta conta nos últimos 30 dias.</p>}
          </>
        )}
      </div>
      <div className="mt-3 flex flex-wrap items-center gap-2">
        {action.kind === "blocked" ? (
          <Button variant="secondary" disabled title={TOTP_EXPLANATION}>
            {action.label}
          </Button>
        ) : (
          <Button variant={action.kind === "off" ? "secondary" : "primary"} disabled={toggle.isPending} onClick={() => toggle.mutate(action.kind === "on")}>
            {action.label}
          </Button>
        )}
        {offer === "offer" && (
          <Button variant="ghost" onClick={() => setSimulate(true)}>
            Simular os últimos 30 dias
          </Button>
        )}
        <Button variant="ghost" onClick={onDetails}>
          Ver detalhes técnicos
        </Button>
      </div>
      {action.kind === "blocked" && <p className="mt-2 text-caption text-muted">{TOTP_EXPLANATION}</p>}
      {action.kind === "on" && action.someActBlocked && (
        <p className="mt-2 text-caption text-warning">
          Uma das regras desta preocupação age em vez de só avisar e não liga por aqui ainda — as demais ligam normalmente.
        </p>
      )}
      {offer === "no_history" && (
        <p className="mt-2 text-caption text-muted">
          As regras ligadas desta preocupação usam métricas sem histórico diário que dê para reconstruir — o simulador do passado cobre vendas, visitas,
          conversão, Ads e buybox.
        </p>
      )}
      {offer === "none_enabled" && <p className="mt-2 text-caption text-muted">Não dá para simular: nenhuma regra desta preocupação está ligada nesta conta ainda.</p>}
      {title && outcome && (
        <div className="mt-3 rounded-md border border-warning p-3" data-toggle-outcome="">
          <p className="text-body text-ink">{title}</p>
          <ul className="list-disc pl-5 text-caption text-muted">
            {outcome.failed.map((f) => (
              <li key={f.ruleKey}>{f.blockedReason ? `${f.ruleKey}: ${f.blockedReason}` : f.ruleKey}</li>
            ))}
          </ul>
        </div>
      )}
      {simulate && offer === "offer" && (
        <div className="mt-3">
          <Simulation accountId={accountId} concernId={concern.id} />
        </div>
      )}
    </Card>
  );
}

function GoodNews({ rules, accountId }: { rules: NotificationRule[]; accountId: string }) {
  return (
    <section aria-labelledby="boa-noticia" className="flex flex-col gap-3">
      <h2 id="boa-noticia" className="text-heading text-ink">
        Boa notícia
      </h2>
      <p className="text-body text-muted">O Quorvane também avisa quando as coisas vão bem — isto nunca é medo, por isso fica à parte.</p>
      <div className="grid gap-3 md:grid-cols-3">
        {GOOD_NEWS.map((g) => {
          const rule = effectiveRule(rules, g.ruleKey, accountId);
          const state = rule === null ? "Ainda sem regra configurada" : rule.isEnabled ? "Ligada" : "Desligada";
          return (
            <Card kind="grade" as="article" key={g.ruleKey} data-good-news={g.ruleKey}>
              <h3 className="text-body font-semibold text-ink">{rule?.name || g.ruleKey}</h3>
              <StatusBadge tone={rule?.isEnabled ? "positive" : "neutral"}>{state}</StatusBadge>
              <p className="mt-1 text-caption text-muted">{g.reason}</p>
            </Card>
          );
        })}
      </div>
    </section>
  );
}

export interface ConcernsTabProps {
  accountId: string;
  accountName: string;
  totp: boolean;
  onDetails: () => void;
}

export function ConcernsTab({ accountId, accountName, totp, onDetails }: ConcernsTabProps) {
  const rules = useQuery(rulesQuery(accountId));
  const activity = useQuery(activityQuery(accountId));
  return (
    <div className="flex flex-col gap-8" data-concerns-tab="">
      <section aria-labelledby="suas-preocupacoes" className="flex flex-col gap-3">
        <h2 id="suas-preocupacoes" className="text-heading text-ink">
          Suas preocupações
        </h2>
        {rules.isPending ? (
          <LoadingCard label="Carregando as regras desta conta…" />
        ) : (
          <QueryState query={rules} emptyTitle="" isEmpty={() => false}>
            {(data) => (
              <div className="grid gap-3 lg:grid-cols-2">
                {CONCERNS.map((c) => (
                  <ConcernCard
                    key={c.id}
                    concern={c}
                    rules={data.rules}
                    accountId={accountId}
                    activity={activity.data}
                    activityFailed={activity.isError && !activity.isFetching}
                    onRetryActivity={() => void activity.refetch()}
                    totp={totp}
                    onDetails={onDetails}
                  />
                ))}
                <LeftOutNote count={data.leftOut} />
              </div>
            )}
          </QueryState>
        )}
      </section>
      {rules.data && <GoodNews rules={rules.data.rules} accountId={accountId} />}
      <AuditPanel accountId={accountId} accountName={accountName} totp={totp} />
      <ProposalForm accountId={accountId} accountName={accountName} />
      <AgentProposals canDecide />
    </div>
  );
}
