// The "Regras de aviso" tab: the notification rules themselves, their indicators, cards and form.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { labelOf } from "@/domain/labels/tone";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { channelLabel, SEVERITIES, TOTP_EXPLANATION } from "./automation-labels";
import { cooldownText, ruleActs, ruleSentence, sortRules, type Activity, type NotificationRule } from "./automation-rules";
import type { RulesAnswer } from "./automations-answers";
import { activityQuery, rulesQuery } from "./automations-queries";
import { automationKeys } from "./keys";
import { RuleForm } from "./rule-form";

function Indicator({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="rounded-md border border-line p-3" data-indicator={label}>
      <p className="text-caption text-muted">{label}</p>
      <div className="font-mono text-numeric-lg text-ink">{children}</div>
    </div>
  );
}

function RuleCard({ rule, totp, onAdjust }: { rule: NotificationRule; totp: boolean; onAdjust: () => void }) {
  const queryClient = useQueryClient();
  const toggle = useMutation({
    mutationFn: (isEnabled: boolean) => panelApi.patchNotificationRule(rule.id, { isEnabled }),
    meta: { errorSubject: rule.name },
    onSuccess: () => Promise.all([queryClient.invalidateQueries({ queryKey: automationKeys.rulesAll() }), queryClient.invalidateQueries({ queryKey: automationKeys.automationsAll() })]),
  });
  const severity = labelOf(SEVERITIES, rule.severity);
  const blockedOn = !rule.isEnabled && ruleActs(rule) && !totp;
  return (
    <Card kind="grade" as="article" data-rule={rule.id}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h3 className="text-body font-semibold text-ink">{rule.name}</h3>
          {rule.description && <p className="text-caption text-muted">{rule.description}</p>}
        </div>
        <div className="flex flex-wrap gap-2">
          <StatusBadge>{rule.accountId === null ? "Vale para todos os clientes" : "Só para este cliente"}</StatusBadge>
          <StatusBadge tone={severity.tone}>{severity.label}</StatusBadge>
          <StatusBadge tone={rule.isEnabled ? "positive" : "neutral"}>{rule.isEnabled ? "Ligada" : "Desligada"}</StatusBadge>
        </div>
      </div>
      <p className="mt-2 text-body text-ink" data-rule-sentence="">
        {ruleSentence(rule)}
      </p>
      <dl className="mt-2 grid grid-cols-[auto_1fr] gap-x-3 text-caption">
        <dt className="text-muted">Onde avisa</dt>
        <dd>{rule.channels.map(channelLabel).join(", ") || "—"}</dd>
        <dt className="text-muted">Não avisa de novo antes de</dt>
        <dd>{cooldownText(rule.cooldownMinutes)}</dd>
        <dt className="text-muted">Verificações para avisar</dt>
        <dd className="font-mono">{rule.consecutiveEvaluations ?? "—"}</dd>
        <dt className="text-muted">Verificações para dar por resolvido</dt>
        <dd className="font-mono">{rule.recoveryEvaluations ?? "—"}</dd>
      </dl>
      <div className="mt-3 flex flex-wrap gap-2">
        <Button size="sm" variant="secondary" onClick={onAdjust}>
          Ajustar
        </Button>
        <Button size="sm" variant={rule.isEnabled ? "secondary" : "primary"} disabled={blockedOn || toggle.isPending} title={blockedOn ? TOTP_EXPLANATION : undefined} onClick={() => toggle.mutate(!rule.isEnabled)}>
          {rule.isEnabled ? "Desligar" : "Ligar"}
        </Button>
      </div>
      {blockedOn && <p className="mt-2 text-caption text-muted">{TOTP_EXPLANATION}</p>}
    </Card>
  );
}

function Indicators({ data, activity, failed, accountId }: { data: RulesAnswer; activity: Activity | undefined; failed: boolean; accountId: string }) {
  const opened = activity ? [...activity.opened.values()].reduce((a, b) => a + b, 0) : null;
  return (
    <div className="grid gap-3 md:grid-cols-4">
      <Indicator label="Regras ativas">{data.rules.filter((r) => r.isEnabled).length}</Indicator>
      <Indicator label="Para todos os clientes">{data.rules.filter((r) => r.accountId === null).length}</Indicator>
      <Indicator label="Específicas deste cliente">{data.rules.filter((r) => r.accountId === accountId).length}</Indicator>
      <Indicator label={`Avisos abertos nos últimos ${activity?.windowDays ?? 30} dias`}>
        {opened !== null ? (
          opened
        ) : (
          <span className="font-sans text-caption text-unmeasured-ink italic">
            {failed ? "Não foi possível carregar a atividade desta conta agora." : "Ainda carregando a atividade desta conta."}
          </span>
        )}
      </Indicator>
    </div>
  );
}

export function RulesTab({ accountId, accountName, totp }: { accountId: string; accountName: string; totp: boolean }) {
  const rules = useQuery(rulesQuery(accountId));
  const activity = useQuery(activityQuery(accountId));
  const [editing, setEditing] = useState<NotificationRule | "new" | null>(null);
  return (
    <div className="flex flex-col gap-4" data-rules-tab="">
      <QueryState query={rules} loadingLabel="Carregando as regras de aviso…" emptyTitle="" isEmpty={() => false}>
        {(data) => (
          <>
            <Indicators data={data} activity={activity.data} failed={activity.isError} accountId={accountId} />
            {data.delivery.warning && (
              <p role="alert" className="rounded-md border border-negative p-3 text-body text-ink">
                {data.delivery.warning}
              </p>
            )}
            <div className="flex items-center justify-between gap-2">
              <h2 className="text-heading text-ink">Avisos deste cliente</h2>
              <Button onClick={() => setEditing("new")}>Criar um aviso</Button>
            </div>
            {editing !== null && (
              <RuleForm
                key={editing === "new" ? "new" : editing.id}
                rule={editing === "new" ? null : editing}
                accountId={accountId}
                accountName={accountName}
                delivery={data.delivery}
                activity={activity.data}
                totp={totp}
                onClose={() => setEditing(null)}
              />
            )}
            {data.rules.length === 0 ? (
              <EmptyState title="Nenhum aviso cadastrado" description="O Quorvane cria os avisos padrão na primeira avaliação desta consultoria." />
            ) : (
              <div className="grid gap-3 lg:grid-cols-2">
                {sortRules(data.rules).map((r) => (
                  <RuleCard key={r.id} rule={r} totp={totp} onAdjust={() => setEditing(r)} />
                ))}
              </div>
            )}
            <LeftOutNote count={data.leftOut} />
          </>
        )}
      </QueryState>
    </div>
  );
}
