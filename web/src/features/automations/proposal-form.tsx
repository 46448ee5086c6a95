// "Propor uma automação": a request in plain words that waits in the queue for an owner/admin.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { formatDateTime } from "@/ui/format/dates";
import { Button } from "@/ui/widgets/button";
import { Card, LoadErrorCard } from "@/ui/widgets/card";
import { Input, Select, Textarea } from "@/ui/widgets/fields";
import { CHANNELS, COMPARISONS, IMPORTANCE, REPORTS, WEEKDAYS, WHEN_OPTIONS } from "./automation-labels";
import { checkProposal, NEW_PROPOSAL, proposalBody, type ProposalErrors, type ProposalForm as Form } from "./automation-rules";
import { ProposedAutomationShape } from "./automations-answers";
import { Field } from "./form-field";
import { automationKeys } from "./keys";

const options = (list: readonly [string, string][]) =>
  list.map(([value, label]) => (
    <option key={value} value={value}>
      {label}
    </option>
  ));

interface Sent {
  resumo: string | null;
  quando: string | null;
  primeiraVez: string | null;
  warning: string | null;
}

const text = (v: string | undefined) => (v !== undefined && v.trim() !== "" ? v : null);

export function ProposalForm({ accountId, accountName }: { accountId: string; accountName: string }) {
  const queryClient = useQueryClient();
  const [form, setForm] = useState<Form>(NEW_PROPOSAL);
  const [tried, setTried] = useState(false);
  const [sent, setSent] = useState<Sent | null>(null);
  const errors: ProposalErrors = tried ? checkProposal(form) : {};
  const set = <K extends keyof Form>(key: K, value: Form[K]) => setForm((f) => ({ ...f, [key]: value }));
  const propose = useMutation({
    mutationFn: () => panelApi.proposeAutomation(proposalBody(form, accountId)).then(reads(ProposedAutomationShape)),
    meta: { errorSubject: "Propor automação" },
    onSuccess: async (answer) => {
      setSent({ resumo: text(answer.resumo), quando: text(answer.quando), primeiraVez: text(answer.primeiraVez), warning: text(answer.warning) });
      setForm(NEW_PROPOSAL);
      setTried(false);
      await queryClient.invalidateQueries({ queryKey: automationKeys.proposals() });
    },
  });
  const submit = () => {
    setTried(true);
    if (Object.keys(checkProposal(form)).length === 0) propose.mutate();
  };
  const accountChange = form.quando === "quando_a_conta_mudar";
  return (
    <Card kind="grade" data-proposal-form="">
      <h2 className="text-heading text-ink">Propor uma automação</h2>
      <p className="mt-1 text-body text-muted">
        Escreva o pedido do jeito que você falaria. Nada é criado agora — a proposta entra na fila abaixo, esperando um owner/admin decidir.
      </p>
      <div className="mt-4 grid gap-3 md:grid-cols-2">
        <Field label="Nome curto" error={errors.titulo}>
          {(id) => <Input id={id} placeholder="Campanha de fim de semana" value={form.titulo} onChange={(e) => set("titulo", e.target.value)} />}
        </Field>
        <Field label="Vale para">
          {(id) => (
            <Select id={id} value={form.valeParaTodaCarteira ? "all" : "one"} onChange={(e) => set("valeParaTodaCarteira", e.target.value === "all")}>
              <option value="one">{accountName ? `Só ${accountName}` : "Só esta conta"}</option>
              <option value="all">Toda a carteira</option>
            </Select>
          )}
        </Field>
        <Field label="O pedido" hint="A frase que vai aparecer no aviso." error={errors.pedido}>
          {(id) => <Textarea id={id} rows={2} value={form.pedido} onChange={(e) => set("pedido", e.target.value)} />}
        </Field>
        <Field label="Quando dispara">
          {(id) => (
            <Select id={id} value={form.quando} onChange={(e) => set("quando", e.target.value)}>
              {options(WHEN_OPTIONS)}
            </Select>
          )}
        </Field>
        {form.quando === "toda_semana" && (
          <Field label="Dia da semana">
            {(id) => (
              <Select id={id} value={form.diaDaSemana} onChange={(e) => set("diaDaSemana", e.target.value)}>
                {options(WEEKDAYS)}
              </Select>
            )}
          </Field>
        )}
        {!accountChange && (
          <Field label="Horário" error={errors.horario}>
            {(id) => <Input id={id} placeholder="09:00" value={form.horario} onChange={(e) => set("horario", e.target.value)} />}
          </Field>
        )}
      </div>
      <fieldset className="mt-4 grid gap-3 rounded-md border border-line p-3 md:grid-cols-4">
        <legend className="px-1 text-caption text-muted">{accountChange ? "Condição (obrigatória)" : "Condição (opcional)"}</legend>
        <Field label="O que observar" hint="Ex.: vendas, roas, estoque, visitas." error={errors.indicador}>
          {(id) => <Input id={id} placeholder="vendas" value={form.indicador} onChange={(e) => set("indicador", e.target.value)} />}
        </Field>
        <Field label="Comparação">
          {(id) => (
            <Select id={id} value={form.comparacao} onChange={(e) => set("comparacao", e.target.value)}>
              {options(COMPARISONS)}
            </Select>
          )}
        </Field>
        <Field label="Valor" error={errors.valor}>
          {(id) => <Input id={id} inputMode="decimal" value={form.valor} onChange={(e) => set("valor", e.target.value)} />}
        </Field>
        <Field label="Janela (dias)" hint="Padrão do backend: 7.">
          {(id) => <Input id={id} inputMode="numeric" value={form.janelaDias} onChange={(e) => set("janelaDias", e.target.value)} />}
        </Field>
      </fieldset>
      <div className="mt-4 grid gap-3 md:grid-cols-3">
        <fieldset className="flex flex-col gap-1">
          <legend className="text-caption text-muted">Avisar por</legend>
          {CHANNELS.map(([value, label]) => (
            <label key={value} className="flex items-center gap-2 text-body text-ink">
              <input
                type="checkbox"
                checked={form.avisarPor.includes(value)}
                onChange={(e) => set("avisarPor", e.target.checked ? [...form.avisarPor, value] : form.avisarPor.filter((c) => c !== value))}
              />
              {label}
            </label>
          ))}
        </fieldset>
        <Field label="Relatório">
          {(id) => (
            <Select id={id} value={form.gerarRelatorio} onChange={(e) => set("gerarRelatorio", e.target.value)}>
              {options(REPORTS)}
            </Select>
          )}
        </Field>
        <Field label="Importância">
          {(id) => (
            <Select id={id} value={form.importancia} onChange={(e) => set("importancia", e.target.value)}>
              {options(IMPORTANCE)}
            </Select>
          )}
        </Field>
      </div>
      <div className="mt-3">
        <Field label="Por que você está pedindo isto" hint="Aparece para quem for aprovar." error={errors.motivo}>
          {(id) => <Textarea id={id} rows={2} value={form.motivo} onChange={(e) => set("motivo", e.target.value)} />}
        </Field>
      </div>
      <div className="mt-3">
        <Button disabled={propose.isPending} onClick={submit}>
          Propor
        </Button>
      </div>
      {propose.isError && <LoadErrorCard bare error={toApiError(propose.error)} className="mt-3" />}
      {sent && (
        <div className="mt-3 rounded-md border border-positive p-3" data-proposal-sent="">
          <p className="text-body font-semibold text-ink">Proposta enviada</p>
          {sent.resumo && <p className="text-body text-ink">{sent.resumo}</p>}
          {sent.quando && (
            <p className="text-caption text-muted">
              {sent.primeiraVez ? `Dispara ${sent.quando} — primeira vez em ${formatDateTime(sent.primeiraVez)}.` : `Dispara ${sent.quando}.`}
            </p>
          )}
          {sent.warning && <p className="text-caption text-warning">{sent.warning}</p>}
        </div>
      )}
    </Card>
  );
}
