// "Políticas de promoção": discount rules by revenue curve, written directly (no approval), with
// their status, renewal switches, history and a preview of what they would take in. Renewals are
// proposals and go to the pending queue.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { identityQuery } from "@/core/identity-queries";
import { ChoiceButtons, FormActions, SubmitErrors, TextField } from "@/domain/proposal-kit/form-parts";
import { formatDateTime, formatMoney } from "@/ui/format";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { SectionBoundary } from "@/ui/error-boundary";
import { Input } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { promotionKeys } from "./keys";
import {
  AUTO_RENEW_OFF_NOTE,
  autoApproveExplanation,
  autoApproveStatus,
  canActivate,
  CURVES,
  exclusionReason,
  policyDraft,
  policyFields,
  policyStatus,
  policySummary,
  previewBadgeText,
  previewCurveText,
  previewDiscountText,
  previewMarginText,
  readPreview,
  renewedText,
  rulesText,
  runStatus,
  TOTP_REQUIRED_NOTE,
  triggerText,
  type AutoApproveState,
  type Curve,
  type Policy,
  type PolicyFields,
  type Preview,
  type PreviewItem,
} from "./policy-rules";
import { HELP_TOPIC } from "./promotions-rules";
import { RenewedAnswer } from "./promotions-types";
import { policiesQuery, policyDetailQuery, refetchPending, renewalAutoApproveQuery } from "./promotions-queries";

const YES_NO = [
  { value: "yes", label: "Sim" },
  { value: "no", label: "Não" },
] as const;

// "Sim"/"Não" with the current choice disabled; `yesBlocked` keeps "Sim" off for its own reason.
function YesNo({ label, on, pending, yesBlocked = false, onChange }: { label: string; on: boolean; pending: boolean; yesBlocked?: boolean; onChange: (on: boolean) => void }) {
  return (
    <div role="group" aria-label={label} className="flex gap-2">
      <Button size="sm" variant={on ? "selected" : "unselected"} aria-pressed={on} disabled={on || pending || yesBlocked} onClick={() => onChange(true)}>
        Sim
      </Button>
      <Button size="sm" variant={on ? "unselected" : "selected"} aria-pressed={!on} disabled={!on || pending} onClick={() => onChange(false)}>
        Não
      </Button>
    </div>
  );
}

// ---- Renewal

function AutoApprove({ accountId, policy, state, loading, failed }: { accountId: string; policy: Policy; state: AutoApproveState | undefined; loading: boolean; failed: boolean }) {
  const client = useQueryClient();
  const identity = useQuery(identityQuery());
  const totp = identity.data?.user?.totpEnabled === true;
  const change = useMutation({
    mutationFn: (enabled: boolean) => panelApi.setPromotionPolicyRenewalAutoApprove(policy.id, enabled),
    meta: { errorSubject: `Aprovação automática de renovação de ${policy.name}` },
    onSettled: () => client.invalidateQueries({ queryKey: promotionKeys.renewalAutoApprove(accountId) }),
  });
  let body;
  if (loading) body = <p className="text-caption text-muted">Carregando aprovação automática de renovação…</p>;
  else if (failed || state === undefined) body = <p className="text-caption text-negative">Não foi possível carregar a aprovação automática de renovação desta política. Tente novamente.</p>;
  else {
    const status = autoApproveStatus(state);
    const on = state.status !== "off";
    body = (
      <div className="space-y-2">
        <div className="flex flex-wrap items-center gap-3">
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
          <YesNo label="Aprovar renovação sem humano" on={on} pending={change.isPending} yesBlocked={!totp} onChange={(enabled) => change.mutate(enabled)} />
        </div>
        {!totp && !on && (
          <p className="text-caption text-warning" data-totp-required="">
            {TOTP_REQUIRED_NOTE}
          </p>
        )}
        <p className="text-caption text-muted">{autoApproveExplanation(state)}</p>
        {!policy.autoRenewEnabled && <p className="text-caption text-warning">{AUTO_RENEW_OFF_NOTE}</p>}
      </div>
    );
  }
  return (
    <div className="space-y-1" data-auto-approve="">
      <p className="text-label text-muted uppercase">Aprovar renovação sem humano</p>
      {body}
    </div>
  );
}

function Renewal({ accountId, policy, autoApprove }: { accountId: string; policy: Policy; autoApprove: { states: Record<string, AutoApproveState> | undefined; loading: boolean; failed: boolean } }) {
  const client = useQueryClient();
  const autoRenew = useMutation({
    mutationFn: (enabled: boolean) => panelApi.setPromotionPolicyAutoRenew(policy.id, enabled),
    meta: { errorSubject: `Auto-renovação de ${policy.name}` },
    onSettled: () => client.invalidateQueries({ queryKey: promotionKeys.policies(accountId) }),
  });
  return (
    <div className="space-y-3 border-t border-line pt-3" data-renewal="">
      <p className="text-body font-semibold text-ink">Renovação automática — duas chaves independentes</p>
      <div className="space-y-1" data-auto-renew="">
        <p className="text-label text-muted uppercase">Auto-renovação</p>
        <YesNo label="Auto-renovação" on={policy.autoRenewEnabled} pending={autoRenew.isPending} onChange={(enabled) => autoRenew.mutate(enabled)} />
        <p className="text-caption text-muted">Quando a campanha expira, uma proposta de renovação é criada; uma pessoa sempre aprova.</p>
      </div>
      <AutoApprove accountId={accountId} policy={policy} state={autoApprove.states?.[policy.id]} loading={autoApprove.loading} failed={autoApprove.failed} />
    </div>
  );
}

// ---- History

function History({ policyId }: { policyId: string }) {
  const query = useQuery(policyDetailQuery(policyId));
  let body;
  if (query.isPending) body = <p className="text-caption text-muted">Carregando histórico…</p>;
  else if (query.error) body = <p className="text-caption text-negative">Não foi possível carregar o histórico. Tente novamente.</p>;
  else if (query.data.rows.length === 0) body = <p className="text-caption text-muted">Nenhuma execução registrada ainda.</p>;
  else {
    body = (
      <ul className="divide-y divide-line">
        {query.data.rows.map((run) => {
          const status = runStatus(run.status);
          return (
            <li key={run.id} data-run={run.id} className="space-y-1 py-2">
              <div className="flex flex-wrap items-center gap-2">
                <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
                <span className="text-caption text-ink">{triggerText(run.triggeredBy)}</span>
                <span className="font-mono text-caption text-muted">{run.id}</span>
              </div>
              <p className="font-mono text-caption text-muted">
                {formatDateTime(run.startedAt)} → {formatDateTime(run.finishedAt)}
              </p>
              {run.proposalId !== null && <p className="text-caption text-ink">Proposta {run.proposalId}</p>}
              {run.errorMessage !== null && <p className="text-caption text-negative">{run.errorMessage}</p>}
            </li>
          );
        })}
      </ul>
    );
  }
  return (
    <div className="space-y-2 border-t border-line pt-3" data-history="">
      <p className="text-body font-semibold text-ink">Histórico de execuções</p>
      {body}
      <LeftOutNote count={query.data?.leftOut ?? 0} />
    </div>
  );
}

// ---- A policy's card

type StatusAction = "activate" | "pause" | "retire";

const STATUS_CALLS: Record<StatusAction, (policyId: string) => Promise<unknown>> = {
  activate: (id) => panelApi.activatePromotionPolicy(id),
  pause: (id) => panelApi.pausePromotionPolicy(id),
  retire: (id) => panelApi.retirePromotionPolicy(id),
};

const STATUS_SUBJECTS: Record<StatusAction, string> = { activate: "Ativar política", pause: "Pausar política", retire: "Arquivar política" };

function useStatusAction(accountId: string, policy: Policy, action: StatusAction) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: () => STATUS_CALLS[action](policy.id),
    meta: { errorSubject: `${STATUS_SUBJECTS[action]} ${policy.name}` },
    onSuccess: () => client.invalidateQueries({ queryKey: promotionKeys.policies(accountId) }),
  });
}

const ARCHIVE_QUESTION = "Tem certeza? Arquivar é uma mudança de status sem volta — a política some da lista assim que a página atualizar.";

function PolicyCard({
  accountId,
  policy,
  autoApprove,
  onEdit,
}: {
  accountId: string;
  policy: Policy;
  autoApprove: { states: Record<string, AutoApproveState> | undefined; loading: boolean; failed: boolean };
  onEdit: () => void;
}) {
  const client = useQueryClient();
  const [history, setHistory] = useState(false);
  const [archiving, setArchiving] = useState(false);
  const activate = useStatusAction(accountId, policy, "activate");
  const pause = useStatusAction(accountId, policy, "pause");
  const retire = useStatusAction(accountId, policy, "retire");
  const renew = useMutation({
    mutationFn: async () => readAnswer(RenewedAnswer, await panelApi.renewPromotionPolicyNow(policy.id)),
    meta: { errorSubject: `Renovar política ${policy.name}` },
    onSuccess: () =>
      Promise.all([
        client.invalidateQueries({ queryKey: promotionKeys.policyDetail(policy.id) }),
        refetchPending(client),
        client.invalidateQueries({ queryKey: promotionKeys.policies(accountId) }),
      ]),
  });
  const status = policyStatus(policy.status);
  return (
    <Card kind="grade" as="article" aria-label={policy.name} className="space-y-3" data-policy={policy.id}>
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-heading text-ink">{policy.name}</h3>
        <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
      </div>
      <p className="text-body text-ink" data-policy-summary="">
        {policySummary(policy)}
      </p>
      <p className="font-mono text-caption text-muted" data-policy-rules="">
        {rulesText(policy.rules)}
      </p>
      <FormActions>
        <Button size="sm" variant="secondary" onClick={onEdit}>
          Editar
        </Button>
        {canActivate(policy.status) && (
          <Button size="sm" disabled={activate.isPending} onClick={() => activate.mutate()}>
            {activate.isPending ? "Ativando…" : "Ativar"}
          </Button>
        )}
        {policy.status === "active" && (
          <Button size="sm" variant="secondary" disabled={pause.isPending} onClick={() => pause.mutate()}>
            {pause.isPending ? "Pausando…" : "Pausar"}
          </Button>
        )}
        {policy.status === "active" && (
          <Button size="sm" variant="secondary" disabled={renew.isPending} onClick={() => renew.mutate()}>
            {renew.isPending ? "Renovando…" : "Renovar agora"}
          </Button>
        )}
        <Button size="sm" variant="ghost" aria-expanded={history} onClick={() => setHistory((h) => !h)}>
          {history ? "Ocultar histórico" : "Ver histórico"}
        </Button>
        {!archiving && (
          <Button size="sm" variant="destructive" onClick={() => setArchiving(true)}>
            Arquivar
          </Button>
        )}
      </FormActions>
      {archiving && (
        <div className="space-y-2" data-confirm="">
          <p className="text-body text-warning">{ARCHIVE_QUESTION}</p>
          <FormActions>
            <Button size="sm" variant="secondary" onClick={() => setArchiving(false)}>
              Cancelar
            </Button>
            <Button size="sm" variant="destructive" disabled={retire.isPending} onClick={() => retire.mutate()}>
              {retire.isPending ? "Arquivando…" : "Confirmar arquivamento"}
            </Button>
          </FormActions>
        </div>
      )}
      {renew.data && (
        <div className="flex flex-wrap items-center gap-2" data-renewed="">
          <StatusBadge tone="accent">Execução registrada</StatusBadge>
          <span className="text-body text-ink">{renewedText(renew.data.runId ?? "—", renew.data.proposalId ?? "—")}</span>
          <Button size="sm" variant="ghost" onClick={() => renew.reset()}>
            Fechar
          </Button>
        </div>
      )}
      <Renewal accountId={accountId} policy={policy} autoApprove={autoApprove} />
      {history && <History policyId={policy.id} />}
    </Card>
  );
}

// ---- The form and its preview

const PREVIEW_COLUMNS: Column<PreviewItem>[] = [
  {
    key: "item",
    header: "Anúncio",
    cell: (i) => (
      <span className="block">
        {i.title !== null && <span className="block text-ink">{i.title}</span>}
        <span className="font-mono text-caption text-muted">{i.itemId}</span>
      </span>
    ),
  },
  { key: "curve", header: "Curva", cell: (i) => previewCurveText(i.curve) },
  { key: "discount", header: "Desconto", cell: (i) => <span data-preview-discount="">{previewDiscountText(i.discountPercent)}</span>, align: "right" },
  { key: "final", header: "Preço final", cell: (i) => formatMoney(i.finalPrice), align: "right" },
  {
    key: "margin",
    header: "Margem",
    cell: (i) => {
      const margin = previewMarginText(i.marginPercent);
      return margin === null ? <span className="text-muted">sem custo</span> : <span className="font-mono">{margin}</span>;
    },
    align: "right",
  },
];

function PreviewPanel({ preview }: { preview: Preview }) {
  return (
    <div className="space-y-3 border-t border-line pt-3" data-preview="">
      <div className="flex flex-wrap items-center gap-2">
        <p className="text-body font-semibold text-ink">Prévia</p>
        <StatusBadge tone="accent">{previewBadgeText(preview)}</StatusBadge>
      </div>
      {preview.includedCount === 0 ? (
        <EmptyState title="Nenhum anúncio entraria com esta política hoje." description="Confira os motivos de exclusão abaixo antes de salvar." />
      ) : (
        <DataTable columns={PREVIEW_COLUMNS} rows={preview.items} rowKey={(i) => i.itemId} density="compact" emptyState={{ title: "Nenhum anúncio entraria com esta política hoje." }} />
      )}
      <LeftOutNote count={preview.leftOut} />
      {preview.exclusions.length > 0 && (
        <div className="space-y-1" data-preview-exclusions="">
          <p className="text-body font-semibold text-ink">Quem NÃO entra e por quê</p>
          <ul className="space-y-1 text-body text-ink">
            {preview.exclusions.map((e) => (
              <li key={e.reason} className="flex justify-between gap-3">
                <span>{exclusionReason(e.reason)}</span>
                <span className="font-mono">{e.count}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
      {preview.note !== null && <p className="text-caption text-muted">{preview.note}</p>}
    </div>
  );
}

function PolicyForm({ accountId, policy, onDone }: { accountId: string; policy: Policy | null; onDone: () => void }) {
  const client = useQueryClient();
  const [fields, setFields] = useState<PolicyFields>(() => policyFields(policy));
  const [errors, setErrors] = useState<string[]>([]);
  const [preview, setPreview] = useState<Preview | null>(null);
  const save = useMutation({
    mutationFn: (body: Record<string, unknown>) => (policy ? panelApi.updatePromotionPolicy(policy.id, body) : panelApi.createPromotionPolicy(accountId, body)),
    meta: { errorSubject: policy ? `Política ${policy.name}` : "Nova política de promoção" },
    onSuccess: async () => {
      await Promise.all([client.invalidateQueries({ queryKey: promotionKeys.policies(accountId) }), client.invalidateQueries({ queryKey: promotionKeys.renewalAutoApprove(accountId) })]);
      onDone();
    },
  });
  const previewing = useMutation({
    mutationFn: async (body: Record<string, unknown>) => readPreview(await panelApi.previewPromotionPolicy(accountId, body)),
    meta: { errorSubject: "Prévia da política de promoção" },
    onSuccess: setPreview,
  });
  // A change to what decides the discounts makes the preview stale.
  const edit = (next: Partial<PolicyFields>, stalePreview: boolean) => {
    setFields((f) => ({ ...f, ...next }));
    if (stalePreview) setPreview(null);
  };
  const setCurve = (curve: Curve, part: Partial<PolicyFields["curves"][Curve]>) => edit({ curves: { ...fields.curves, [curve]: { ...fields.curves[curve], ...part } } }, true);
  const run = (then: (body: Record<string, unknown>) => void) => {
    const draft = policyDraft(fields);
    setErrors(draft.errors);
    if (draft.body) then({ ...draft.body });
  };
  const title = policy ? `Editar política — ${policy.name}` : "Nova política de promoção";
  return (
    <Card kind="grade" as="section" aria-label={title} className="space-y-3" data-policy-form={policy?.id ?? "new"}>
      <h3 className="text-heading text-ink">{title}</h3>
      <TextField label="Nome" value={fields.name} onChange={(name) => edit({ name }, false)} />
      <div className="grid gap-3 sm:grid-cols-2">
        <TextField label="Teto de desconto (%)" value={fields.cap} onChange={(cap) => edit({ cap }, true)} placeholder="ex.: 25" />
        <TextField label="Piso de margem (%, opcional)" value={fields.floor} onChange={(floor) => edit({ floor }, true)} placeholder="sem piso" />
      </div>
      <fieldset className="space-y-2">
        <legend className="text-label text-muted uppercase">Regras de curva (ative ao menos uma)</legend>
        {CURVES.map((curve) => (
          <div key={curve} className="flex flex-wrap items-center gap-3" data-curve={curve}>
            <label className="flex items-center gap-2 text-body text-ink">
              <input type="checkbox" checked={fields.curves[curve].on} onChange={(event) => setCurve(curve, { on: event.target.checked })} />
              Curva {curve.toUpperCase()}
            </label>
            <Input
              aria-label={`Desconto da curva ${curve.toUpperCase()}`}
              className="w-36"
              placeholder="desconto %"
              disabled={!fields.curves[curve].on}
              value={fields.curves[curve].discount}
              onChange={(event) => setCurve(curve, { discount: event.target.value })}
            />
          </div>
        ))}
      </fieldset>
      <ChoiceButtons
        label="Permitir criação de campanha"
        choices={YES_NO}
        value={fields.allowCampaignCreation ? "yes" : "no"}
        onChange={(value) => edit({ allowCampaignCreation: value === "yes" }, false)}
      />
      <SubmitErrors errors={errors} />
      <FormActions>
        <Button disabled={save.isPending} onClick={() => run((body) => save.mutate(body))}>
          {save.isPending ? "Salvando…" : policy ? "Salvar alterações" : "Criar política"}
        </Button>
        <Button variant="secondary" disabled={previewing.isPending} onClick={() => run((body) => previewing.mutate(body))}>
          {previewing.isPending ? "Calculando…" : "Ver prévia"}
        </Button>
        <Button variant="ghost" onClick={onDone}>
          Cancelar
        </Button>
      </FormActions>
      {preview && <PreviewPanel preview={preview} />}
    </Card>
  );
}

// ---- The section

export function PoliciesSection({ accountId }: { accountId: string }) {
  const query = useQuery(policiesQuery(accountId));
  const autoApprove = useQuery(renewalAutoApproveQuery(accountId));
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<string | null>(null);
  const states = { states: autoApprove.data, loading: autoApprove.isPending, failed: autoApprove.isError };
  return (
    <section aria-labelledby="politicas-de-promocao" className="space-y-3" data-policies="">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="flex flex-wrap items-center gap-3">
          <h2 id="politicas-de-promocao" className="text-heading text-ink">
            Políticas de promoção
          </h2>
          <Link to={{ pathname: "/ajuda", hash: HELP_TOPIC }} className="text-caption text-muted hover:text-accent-ink">
            Como usar
          </Link>
        </div>
        {query.isSuccess && !creating && (
          <Button size="sm" onClick={() => setCreating(true)}>
            Nova política
          </Button>
        )}
      </div>
      <p className="text-caption text-muted">Criar, editar e mudar o status de uma política vale na hora, sem aprovação; renovar cria uma proposta.</p>
      {creating && <PolicyForm accountId={accountId} policy={null} onDone={() => setCreating(false)} />}
      {query.isPending ? (
        <LoadingCard />
      ) : query.error ? (
        <LoadErrorCard error={query.error} />
      ) : query.data.rows.length === 0 ? (
        <>
          <EmptyState title="Nenhuma política de promoção cadastrada ainda." description='Use "Nova política" para criar a primeira.' />
          <LeftOutNote count={query.data.leftOut} />
        </>
      ) : (
        <div className="space-y-3">
          {/* Each policy holds its own drawing failure: the others stay. */}
          {query.data.rows.map((policy) => (
            <SectionBoundary key={policy.id}>
              {editing === policy.id ? (
                <PolicyForm accountId={accountId} policy={policy} onDone={() => setEditing(null)} />
              ) : (
                <PolicyCard accountId={accountId} policy={policy} autoApprove={states} onEdit={() => setEditing(policy.id)} />
              )}
            </SectionBoundary>
          ))}
          <LeftOutNote count={query.data.leftOut} />
        </div>
      )}
    </section>
  );
}
