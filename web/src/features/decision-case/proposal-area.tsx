// The proposal of a case: the linked one followed inline with its review card, or the form that
// creates one (checked, then confirmed), or why none is offered.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import { caseStatusLabel, isCaseClosed } from "@/domain/cases/case-labels";
import { EvidencePanel } from "@/domain/proposals/evidence-panel";
import { ProposalCard } from "@/domain/proposals/proposal-card";
import { pendingProposalsQuery } from "@/domain/proposals/proposal-queries";
import type { Proposal } from "@/domain/proposals/proposal";
import { kindShortLabel } from "@/domain/proposals/proposal-language";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Input, Select, Textarea } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { CaseRecord } from "./case-detail";
import {
  changeSentence,
  checkProposalForm,
  DESCRIPTION_MAX,
  EMPTY_FORM,
  formKindOptions,
  PROPOSAL_CONFLICT_CODES,
  QUANTITY_MAX,
  RATIONALE_MAX,
  type FormKind,
  type ProposalFormValues,
  type ProposalPayload,
} from "./case-form";
import { refreshCase, useCreateCaseProposal } from "./case-queries";

function FollowUp({ proposalId }: { proposalId: string }) {
  const pending = useQuery(pendingProposalsQuery());
  const [remembered, setRemembered] = useState<Proposal | null>(null);
  const [ended, setEnded] = useState(false);
  if (ended) return <p className="text-body text-muted">Acompanhamento concluído — veja o histórico na tela de Aprovações.</p>;
  const found = pending.data?.find((p) => p.id === proposalId) ?? (remembered?.id === proposalId ? remembered : undefined);
  if (found) {
    return <ProposalCard proposal={found} onEngage={setRemembered} onDismiss={() => setEnded(true)} />;
  }
  if (pending.isPending) return <p className="text-body text-muted">Carregando o estado da proposta…</p>;
  if (pending.isError) return <p className="text-body text-negative">Não foi possível carregar o estado desta proposta agora.</p>;
  return (
    <p className="text-body text-muted">
      Esta proposta não está mais pendente (já foi executada, rejeitada ou expirou) — acompanhe pela tela de Aprovações.
    </p>
  );
}

function Field({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="space-y-1">
      <label htmlFor={id} className="text-caption text-ink">
        {label}
      </label>
      {children}
    </div>
  );
}

function YesNoField({ id, label, value, onChange }: { id: string; label: string; value: boolean; onChange: (value: boolean) => void }) {
  return (
    <Field id={id} label={label}>
      <Select id={id} className="w-full" value={value ? "1" : "0"} onChange={(e) => onChange(e.target.value === "1")}>
        <option value="0">Não</option>
        <option value="1">Sim</option>
      </Select>
    </Field>
  );
}

function ProposalFields({ values, onChange }: { values: ProposalFormValues; onChange: (patch: Partial<ProposalFormValues>) => void }) {
  const kind = values.operationType;
  return (
    <>
      <Field id="case-proposal-kind" label="Operação">
        <Select id="case-proposal-kind" className="w-full" value={kind} onChange={(e) => onChange({ operationType: e.target.value as FormKind })}>
          {formKindOptions().map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </Select>
      </Field>
      <Field id="case-proposal-item" label="Anúncio (MLB)">
        <Input id="case-proposal-item" placeholder="ex.: MLB1234567890" value={values.itemId} onChange={(e) => onChange({ itemId: e.target.value })} />
      </Field>
      {kind === "listing.price.update" && (
        <Field id="case-proposal-price" label="Novo preço (R$)">
          <Input id="case-proposal-price" type="number" min={0.01} step={0.01} placeholder="ex.: 89.90" value={values.price} onChange={(e) => onChange({ price: e.target.value })} />
        </Field>
      )}
      {kind === "inventory.stock.update" && (
        <Field id="case-proposal-quantity" label="Nova quantidade de estoque">
          <Input
            id="case-proposal-quantity"
            type="number"
            min={0}
            max={QUANTITY_MAX}
            placeholder="ex.: 0"
            value={values.quantity}
            onChange={(e) => onChange({ quantity: e.target.value })}
          />
        </Field>
      )}
      {kind === "listing.shipping.update" && (
        <div className="grid gap-3 sm:grid-cols-2">
          <YesNoField id="case-proposal-free" label="Frete grátis" value={values.freeShipping} onChange={(freeShipping) => onChange({ freeShipping })} />
          <YesNoField id="case-proposal-pickup" label="Retirada local" value={values.localPickUp} onChange={(localPickUp) => onChange({ localPickUp })} />
        </div>
      )}
      {kind === "listing.content.update" && (
        <Field id="case-proposal-description" label="Nova descrição">
          <Textarea
            id="case-proposal-description"
            rows={3}
            maxLength={DESCRIPTION_MAX}
            placeholder="Nova descrição do anúncio…"
            value={values.description}
            onChange={(e) => onChange({ description: e.target.value })}
          />
        </Field>
      )}
      <Field id="case-proposal-rationale" label="Motivo (por que propor esta mudança a partir deste caso?)">
        <Textarea
          id="case-proposal-rationale"
          rows={2}
          maxLength={RATIONALE_MAX}
          placeholder="Justifique a proposta com base no caso (mínimo 10 caracteres)…"
          value={values.rationale}
          onChange={(e) => onChange({ rationale: e.target.value })}
        />
      </Field>
    </>
  );
}

function ConfirmStep({ caseId, payload, onBack, onDone }: { caseId: string; payload: ProposalPayload; onBack: () => void; onDone: () => void }) {
  const client = useQueryClient();
  const create = useCreateCaseProposal(caseId);
  const sentence = changeSentence(payload.change);
  const failure = create.isError ? toApiError(create.error) : null;
  const conflict = failure?.code !== undefined && PROPOSAL_CONFLICT_CODES.includes(failure.code);
  return (
    <div data-proposal-confirm="" className="space-y-3">
      <StatusBadge tone="warning">Confirmar proposta</StatusBadge>
      <p className="text-body text-ink">
        Criar esta proposta não altera nada no Mercado Livre. Ela entra na fila e ainda vai exigir aprovação e execução humanas — aqui neste caso (assim
        que confirmar) ou na tela de Aprovações. Confirmar a criação?
      </p>
      <dl className="grid grid-cols-[minmax(7rem,auto)_1fr] gap-x-4 gap-y-1">
        <dt className="text-caption text-muted">Operação</dt>
        <dd className="text-body text-ink">{kindShortLabel(payload.operationType)}</dd>
        <dt className="text-caption text-muted">Anúncio</dt>
        <dd className="font-mono text-body text-ink">{payload.itemId}</dd>
        {Object.keys(payload.change).length > 0 && (
          <>
            <dt className="text-caption text-muted">Alteração</dt>
            <dd>
              <EvidencePanel evidence={payload.change as Record<string, unknown>} sentence={sentence} />
            </dd>
          </>
        )}
        <dt className="text-caption text-muted">Motivo</dt>
        <dd className="text-body whitespace-pre-wrap text-ink">{payload.rationale}</dd>
      </dl>
      <p className="text-caption text-muted">Enquanto você não confirmar, nada é criado.</p>
      {failure && (
        <div role="alert" data-proposal-error="" className="space-y-2 rounded-sm border border-negative p-3">
          <p className="text-body text-negative">{failure.message}</p>
          {conflict && (
            <Button
              size="sm"
              variant="unselected"
              onClick={() => {
                void refreshCase(client, caseId);
                onDone();
              }}
            >
              Recarregar caso
            </Button>
          )}
        </div>
      )}
      <div className="flex flex-wrap gap-2">
        <Button disabled={create.isPending} onClick={() => create.mutate(payload, { onSuccess: onDone })}>
          {create.isPending ? "Criando…" : "Confirmar criação da proposta"}
        </Button>
        <Button variant="ghost" disabled={create.isPending} onClick={onBack}>
          Voltar
        </Button>
      </div>
    </div>
  );
}

function CreateForm({ caseId }: { caseId: string }) {
  const [open, setOpen] = useState(false);
  const [values, setValues] = useState<ProposalFormValues>(EMPTY_FORM);
  const [errors, setErrors] = useState<string[]>([]);
  const [payload, setPayload] = useState<ProposalPayload | null>(null);

  if (!open) {
    return (
      <Button
        variant="unselected"
        onClick={() => {
          setValues(EMPTY_FORM);
          setErrors([]);
          setPayload(null);
          setOpen(true);
        }}
      >
        + Criar proposta a partir deste caso
      </Button>
    );
  }
  const close = () => {
    setOpen(false);
    setPayload(null);
  };
  if (payload) return <ConfirmStep caseId={caseId} payload={payload} onBack={() => setPayload(null)} onDone={close} />;

  const review = () => {
    const check = checkProposalForm(values, caseId, Date.now());
    if (!check.ok) {
      setErrors(check.errors);
      return;
    }
    setErrors([]);
    setPayload(check.payload);
  };

  return (
    <form
      aria-label="Criar proposta a partir deste caso"
      data-proposal-form=""
      // The form's own checks list every fault together; the browser's would stop at the first.
      noValidate
      className="space-y-3"
      onSubmit={(e) => {
        e.preventDefault();
        review();
      }}
    >
      <h3 className="text-body font-semibold text-ink">Criar proposta a partir deste caso</h3>
      <ProposalFields values={values} onChange={(patch) => setValues((v) => ({ ...v, ...patch }))} />
      {errors.length > 0 && (
        <ul role="alert" data-form-errors="" className="list-disc space-y-0.5 pl-5 text-caption text-negative">
          {errors.map((error) => (
            <li key={error}>{error}</li>
          ))}
        </ul>
      )}
      <p className="text-caption text-muted">Nada é criado até você confirmar no próximo passo. Cancelar ou fechar não deixa nada para trás.</p>
      <div className="flex flex-wrap gap-2">
        <Button type="submit">Revisar e criar proposta</Button>
        <Button type="button" variant="ghost" onClick={close}>
          Cancelar
        </Button>
      </div>
    </form>
  );
}

export function ProposalArea({ record }: { record: CaseRecord }) {
  let body;
  if (record.operationProposalId) {
    body = (
      <div className="space-y-3" data-proposal-follow-up="">
        <p className="text-body text-ink">Este caso já tem uma proposta vinculada.</p>
        <Link to="/propostas" className="text-caption text-accent-ink hover:underline focus-visible:outline-2 focus-visible:outline-accent">
          Ver na fila de Aprovações →
        </Link>
        <FollowUp key={record.operationProposalId} proposalId={record.operationProposalId} />
      </div>
    );
  } else if (!isCaseClosed(record.status)) {
    body = <CreateForm caseId={record.id} />;
  } else {
    body = <p className="text-body text-muted">{`Este caso está ${caseStatusLabel(record.status).label.toLowerCase()} — criação de proposta não é oferecida aqui.`}</p>;
  }
  return (
    <Card kind="pagina" data-proposal-area="" aria-label="Proposta">
      {body}
    </Card>
  );
}
