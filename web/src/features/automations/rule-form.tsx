// The rule form: write the rule as a sentence, try it on the account's real data, then save.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { Button } from "@/ui/widgets/button";
import { Card, LoadErrorCard } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { CHANNELS, METRICS, metricLabel, MODES, OPERATORS, SEVERITIES, SUSTAINED_STOCKOUTS, TOTP_EXPLANATION } from "./automation-labels";
import {
  canDryRun,
  checkRuleForm,
  cooldownText,
  dryRunInput,
  metricValueText,
  newRuleForm,
  ruleActs,
  ruleFormOf,
  ruleSentence,
  savePlan,
  type Activity,
  type Delivery,
  type NotificationRule,
  type RuleForm as Form,
  type RuleFormErrors,
} from "./automation-rules";
import { parseDecimalText } from "@/ui/format/decimal-text";
import { DryRunShape, type DryRun } from "./automations-answers";
import { Field } from "./form-field";
import { automationKeys } from "./keys";

type Rec = Record<string, unknown>;
const text = (v: string | undefined) => (v !== undefined && v.trim() !== "" ? v : null);

function DryRunResult({ answer: a, metricKey }: { answer: DryRun; metricKey: string }) {
  const obs = a.observation;
  const eligible = a.eligible === true;
  const headline = !eligible
    ? { text: "Não deu para avaliar com os dados deste período", tone: "warning" as const }
    : a.matched === true
      ? { text: "Teria disparado um aviso", tone: "negative" as const }
      : { text: "Não teria disparado", tone: "positive" as const };
  const delta = obs.deltaPercent ?? null;
  return (
    <div className="mt-3 space-y-1 rounded-md border border-line p-3" data-dry-run="">
      <StatusBadge tone={headline.tone}>{headline.text}</StatusBadge>
      <p className="font-mono text-caption text-muted">{`${text(a.accountName) ?? "—"} · ${text(a.periodFrom) ?? "—"} a ${text(a.periodTo) ?? "—"}`}</p>
      {(text(a.reason) ?? text(obs.unavailableReason)) && <p className="text-body text-ink">{text(a.reason) ?? text(obs.unavailableReason)}</p>}
      <dl className="grid grid-cols-[auto_1fr] gap-x-3 text-caption">
        <dt className="text-muted">Número de agora</dt>
        <dd className="font-mono">{metricValueText(metricKey, obs.current ?? null)}</dd>
        <dt className="text-muted">Mesmo período anterior</dt>
        <dd className="font-mono">{metricValueText(metricKey, obs.previous ?? null)}</dd>
        <dt className="text-muted">Diferença</dt>
        <dd className="font-mono">{delta === null ? "não medido" : `${delta > 0 ? "+" : ""}${delta.toLocaleString("pt-BR", { maximumFractionDigits: 2 })}%`}</dd>
        <dt className="text-muted">Tamanho da amostra</dt>
        <dd className="font-mono">{obs.sample ?? "não medido"}</dd>
      </dl>
      {obs.reliable === false && (
        <p className="text-caption text-warning">
          A leitura desta métrica não é confiável no período — o resultado acima diz o que NÃO foi possível apurar, não que a conta está bem.
        </p>
      )}
      {a.persisted === false && <p className="text-caption text-muted">Nada foi gravado: nenhuma regra criada, nenhum aviso aberto, nenhuma mensagem enviada.</p>}
    </div>
  );
}

export interface RuleFormProps {
  rule: NotificationRule | null;
  accountId: string | null;
  accountName: string | null;
  delivery: Delivery;
  activity: Activity | undefined;
  totp: boolean;
  onClose: () => void;
}

export function RuleForm({ rule, accountId, accountName, delivery, activity, totp, onClose }: RuleFormProps) {
  const queryClient = useQueryClient();
  const [form, setForm] = useState<Form>(() => (rule ? ruleFormOf(rule) : newRuleForm(accountId)));
  const [errors, setErrors] = useState<RuleFormErrors>({});
  const [dry, setDry] = useState<DryRun | null>(null);
  const [blocked, setBlocked] = useState(false);
  const locked = rule !== null;
  const set = <K extends keyof Form>(key: K, value: Form[K]) => {
    setForm((f) => ({ ...f, [key]: value }));
    setDry(null);
  };
  const simulate = useMutation({
    mutationFn: (input: Rec) => panelApi.simulateNotificationRule({ account: accountId, ...input }).then(reads(DryRunShape)),
    meta: { errorSubject: "Teste da regra" },
    onSuccess: setDry,
  });
  const save = useMutation({
    mutationFn: async () => {
      const { parsed } = checkRuleForm(form);
      const plan = savePlan(form, parsed!, rule, accountId);
      if (plan.kind === "patch") return panelApi.patchNotificationRule(plan.id, plan.patch);
      if (plan.kind === "create") return panelApi.createNotificationRule(plan.body);
      return null;
    },
    meta: { errorSubject: rule ? rule.name : "Nova regra de aviso" },
    onSuccess: async () => {
      await Promise.all([queryClient.invalidateQueries({ queryKey: automationKeys.rulesAll() }), queryClient.invalidateQueries({ queryKey: automationKeys.automationsAll() })]);
      onClose();
    },
  });
  const runDry = () => {
    const result = dryRunInput(form);
    if ("errors" in result) {
      setErrors(result.errors);
      return;
    }
    setErrors({});
    simulate.mutate({ ...result.input });
  };
  const submit = () => {
    const { errors: found } = checkRuleForm(form);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    const scopeChanged = rule !== null && (rule.accountId === null) !== (form.scope === "consultancy");
    if (scopeChanged && ruleActs(rule) && !totp) {
      setBlocked(true);
      return;
    }
    save.mutate();
  };
  const metrics = rule?.metricKey === SUSTAINED_STOCKOUTS ? [[SUSTAINED_STOCKOUTS, metricLabel(SUSTAINED_STOCKOUTS)] as [string, string], ...METRICS] : METRICS;
  const parsedLive = { threshold: parseDecimalText(form.threshold), periodDays: parseDecimalText(form.periodDays), minimumSample: parseDecimalText(form.minimumSample) ?? 0 };
  const opened = rule && activity ? (activity.opened.get(rule.ruleKey) ?? 0) : null;
  const cooldown = parseDecimalText(form.cooldownMinutes);
  const name = accountName ?? "este cliente";
  return (
    <Card kind="eleito" data-rule-form={rule?.id ?? "new"}>
      <h3 className="text-heading text-ink">{rule ? `Ajustar: ${rule.name}` : "Criar um aviso novo"}</h3>
      <p className="text-body text-muted">
        {rule
          ? "Mude o número e veja o que teria acontecido antes de salvar. Nada é enviado enquanto você não salvar."
          : "Escreva o aviso em uma frase, teste com os dados reais deste cliente e só então salve."}
      </p>
      <p className="mt-3 rounded-md bg-surface-2 p-3 text-body text-ink" data-live-sentence="">
        {ruleSentence({ metricKey: form.metricKey, comparisonMode: form.comparisonMode, comparisonOperator: form.comparisonOperator, ...parsedLive })}
      </p>
      {opened !== null && activity && (
        <p className="mt-1 text-caption text-muted">
          {opened === 0
            ? `Como está hoje, esta regra não abriu nenhum aviso nesta conta nos últimos ${activity.windowDays ?? "—"} dias.`
            : `Como está hoje, esta regra abriu ${opened} aviso(s) nesta conta nos últimos ${activity.windowDays ?? "—"} dias.`}
        </p>
      )}
      <div className="mt-4 grid gap-3 md:grid-cols-2">
        <Field label="Nome do aviso" error={errors.name}>
          {(id) => <Input id={id} disabled={locked} value={form.name} onChange={(e) => set("name", e.target.value)} />}
        </Field>
        <Field label="O que eu quero vigiar">
          {(id) => (
            <Select id={id} disabled={locked} value={form.metricKey} onChange={(e) => set("metricKey", e.target.value)}>
              {metrics.map(([k, l]) => (
                <option key={k} value={k}>
                  {l}
                </option>
              ))}
            </Select>
          )}
        </Field>
        <Field label="Comparar com">
          {(id) => (
            <Select id={id} disabled={locked} value={form.comparisonMode} onChange={(e) => set("comparisonMode", e.target.value)}>
              {MODES.map(([k, l]) => (
                <option key={k} value={k}>
                  {l}
                </option>
              ))}
            </Select>
          )}
        </Field>
        <Field label="Quando esse número">
          {(id) => (
            <Select id={id} disabled={locked} value={form.comparisonOperator} onChange={(e) => set("comparisonOperator", e.target.value)}>
              {OPERATORS.map(([k, l]) => (
                <option key={k} value={k}>
                  {l}
                </option>
              ))}
            </Select>
          )}
        </Field>
        <Field label={`A partir de quanto${form.comparisonMode === "previous_period" ? " (%)" : ""}`} error={errors.threshold}>
          {(id) => <Input id={id} inputMode="decimal" value={form.threshold} onChange={(e) => set("threshold", e.target.value)} />}
        </Field>
        <Field label="Olhando os últimos (dias)" error={errors.periodDays}>
          {(id) => <Input id={id} disabled={locked} inputMode="numeric" value={form.periodDays} onChange={(e) => set("periodDays", e.target.value)} />}
        </Field>
        <Field
          label="Só me avise se o período tiver pelo menos"
          hint="Abaixo disso o Quorvane diz que não deu para avaliar — nunca que está tudo bem (amostra mínima)."
          error={errors.minimumSample}
        >
          {(id) => <Input id={id} inputMode="decimal" value={form.minimumSample} onChange={(e) => set("minimumSample", e.target.value)} />}
        </Field>
        <Field label="Não me avise de novo antes de" hint={`Hoje: ${cooldownText(cooldown)} (em minutos, "cooldown").`} error={errors.cooldownMinutes}>
          {(id) => <Input id={id} inputMode="numeric" value={form.cooldownMinutes} onChange={(e) => set("cooldownMinutes", e.target.value)} />}
        </Field>
        <Field
          label="Só me avise depois de quantas verificações seguidas com problema"
          hint="Aumente para não ser avisado por um dia fora da curva."
          error={errors.consecutiveEvaluations}
        >
          {(id) => <Input id={id} inputMode="numeric" value={form.consecutiveEvaluations} onChange={(e) => set("consecutiveEvaluations", e.target.value)} />}
        </Field>
        <Field label="Considerar resolvido depois de quantas verificações seguidas sem problema" error={errors.recoveryEvaluations}>
          {(id) => <Input id={id} inputMode="numeric" value={form.recoveryEvaluations} onChange={(e) => set("recoveryEvaluations", e.target.value)} />}
        </Field>
        <Field label="Quão grave é">
          {(id) => (
            <Select id={id} value={form.severity} onChange={(e) => set("severity", e.target.value)}>
              {Object.entries(SEVERITIES).map(([k, l]) => (
                <option key={k} value={k}>
                  {l.label}
                </option>
              ))}
            </Select>
          )}
        </Field>
        <Field
          label="Vale para"
          hint={form.scope === "consultancy" ? "Mudar aqui muda o aviso para todos os seus clientes." : `Cria uma versão só para ${name}; os outros continuam com o padrão.`}
        >
          {(id) => (
            <Select id={id} disabled={accountId === null} value={form.scope} onChange={(e) => set("scope", e.target.value as Form["scope"])}>
              <option value="consultancy">Todos os clientes</option>
              <option value="account">{accountName ? `Só ${accountName}` : "Só o cliente escolhido"}</option>
            </Select>
          )}
        </Field>
      </div>
      <fieldset className="mt-3 flex flex-col gap-1">
        <legend className="text-caption text-muted">Onde me avisar</legend>
        {CHANNELS.map(([value, label]) => {
          const d = delivery.channels.find((c) => c.channel === value);
          return (
            <label key={value} className="flex items-center gap-2 text-body text-ink">
              <input
                type="checkbox"
                checked={form.channels.includes(value)}
                onChange={(e) => set("channels", e.target.checked ? [...form.channels, value] : form.channels.filter((c) => c !== value))}
              />
              {label}
              {d && !d.delivers && (
                <span className="text-caption text-warning" title={d.reason ?? undefined}>
                  (não envia hoje)
                </span>
              )}
            </label>
          );
        })}
        {errors.channels && <p className="text-caption text-negative">{errors.channels}</p>}
        {delivery.warning && <p className="text-caption text-negative">{delivery.warning}</p>}
      </fieldset>
      <p className="mt-3 text-caption text-muted">
        Simular não grava regra, não abre sinal e não envia mensagem nenhuma — só aplica a hipótese aos dados já sincronizados da conta.
      </p>
      {form.metricKey === SUSTAINED_STOCKOUTS && (
        <p className="mt-1 text-caption text-warning">Esta regra é avaliada anúncio por anúncio e não dá para testar aqui.</p>
      )}
      {blocked && <p className="mt-2 text-caption text-warning">{TOTP_EXPLANATION}</p>}
      <div className="mt-3 flex flex-wrap gap-2">
        {canDryRun(form.metricKey, accountId) && (
          <Button variant="secondary" disabled={simulate.isPending} onClick={runDry}>
            {simulate.isPending ? "Testando…" : "Ver o que teria acontecido"}
          </Button>
        )}
        <Button disabled={save.isPending} onClick={submit}>
          {save.isPending ? "Salvando…" : "Salvar"}
        </Button>
        <Button variant="ghost" onClick={onClose}>
          Cancelar
        </Button>
      </div>
      {simulate.isError && <LoadErrorCard bare error={toApiError(simulate.error)} />}
      {save.isError && <LoadErrorCard bare error={toApiError(save.error)} />}
      {dry !== null && <DryRunResult answer={dry} metricKey={form.metricKey} />}
    </Card>
  );
}
