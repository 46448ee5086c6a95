// The account's after-sales cases: resynchronising from the snapshots, one card per case and the
// internal triage editors. Nothing here reaches the buyer or the marketplace.
import { useQuery } from "@tanstack/react-query";
import { useId, useState } from "react";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import type { ServiceCaseChange } from "@/api/panel/service";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select, Textarea } from "@/ui/widgets/fields";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Member, ServiceCase } from "./service-answers";
import { accountMembersQuery, serviceCasesQuery, useSyncServiceCenter, useUpdateServiceCase } from "./service-queries";
import {
  assignableMembers,
  caseReason,
  caseTypeLabel,
  deadlineBand,
  deadlineLabel,
  deadlineTone,
  decisionCasePath,
  evidenceEntries,
  otherStatuses,
  priority,
  responsibleName,
  syncResultText,
  workflowStatus,
} from "./service-rules";

export const NOTE_MAX_LENGTH = 4000;

function SaveOutcome({ policy, error }: { policy?: string; error: unknown }) {
  if (error) {
    return (
      <p role="alert" className="text-caption text-negative">
        {toApiError(error).message}
      </p>
    );
  }
  return policy ? <p className="text-caption text-positive">{policy}</p> : null;
}

function useCaseChange(accountId: string, caseId: string) {
  const update = useUpdateServiceCase(accountId, caseId);
  return {
    save: (change: ServiceCaseChange, onSaved?: () => void) => update.mutate(change, { onSuccess: onSaved }),
    saving: update.isPending,
    outcome: <SaveOutcome policy={update.data} error={update.error} />,
  };
}

function StatusEditor({ accountId, serviceCase }: { accountId: string; serviceCase: ServiceCase }) {
  const change = useCaseChange(accountId, serviceCase.id);
  const choices = otherStatuses(serviceCase.workflowStatus);
  const [editing, setEditing] = useState(false);
  const [choice, setChoice] = useState(choices[0]?.code ?? "");
  const chosen = choices.find((s) => s.code === choice) ?? choices[0];
  return (
    <section className="space-y-2" data-editor="status">
      <h4 className="text-label text-muted uppercase">Status de triagem</h4>
      {editing ? (
        <div className="flex flex-wrap items-center gap-2">
          <Select aria-label="Novo status de triagem" value={chosen?.code ?? ""} onChange={(event) => setChoice(event.target.value)}>
            {choices.map((s) => (
              <option key={s.code} value={s.code}>
                {s.label}
              </option>
            ))}
          </Select>
          <Button size="sm" variant="ghost" onClick={() => setEditing(false)} disabled={change.saving}>
            Cancelar
          </Button>
          <Button size="sm" disabled={change.saving || !chosen} onClick={() => change.save({ workflowStatus: chosen.code }, () => setEditing(false))}>
            {change.saving ? "Salvando…" : `Confirmar → ${chosen?.label ?? ""}`}
          </Button>
        </div>
      ) : (
        <Button
          size="sm"
          variant="secondary"
          onClick={() => {
            setChoice(choices[0]?.code ?? "");
            setEditing(true);
          }}
        >
          Mudar status
        </Button>
      )}
      {change.outcome}
    </section>
  );
}

function ResponsibleEditor({ accountId, serviceCase, members }: { accountId: string; serviceCase: ServiceCase; members: readonly Member[] }) {
  const change = useCaseChange(accountId, serviceCase.id);
  const [chosen, setChosen] = useState(serviceCase.assignedTo ?? "");
  const options = assignableMembers(members);
  return (
    <section className="space-y-2" data-editor="responsible">
      <h4 className="text-label text-muted uppercase">Responsável interno</h4>
      <div className="flex flex-wrap items-center gap-2">
        <Select aria-label="Responsável interno" value={chosen} onChange={(event) => setChosen(event.target.value)}>
          <option value="">Sem responsável</option>
          {options.map((m) => (
            <option key={m.id} value={m.id}>
              {m.display_name ?? m.id}
            </option>
          ))}
        </Select>
        <Button size="sm" disabled={change.saving} onClick={() => change.save({ assignedTo: chosen === "" ? null : chosen })}>
          {change.saving ? "Salvando…" : "Salvar responsável"}
        </Button>
      </div>
      {change.outcome}
    </section>
  );
}

function NoteEditor({ accountId, serviceCase }: { accountId: string; serviceCase: ServiceCase }) {
  const change = useCaseChange(accountId, serviceCase.id);
  const [text, setText] = useState(serviceCase.responseGuidance ?? "");
  const id = useId();
  return (
    <section className="space-y-2" data-editor="note">
      <label htmlFor={id} className="block text-label text-muted uppercase">
        Anotação/resposta sugerida (uso interno — nunca enviada ao comprador nem ao marketplace)
      </label>
      <Textarea id={id} rows={3} maxLength={NOTE_MAX_LENGTH} value={text} onChange={(event) => setText(event.target.value)} />
      <Button size="sm" disabled={change.saving} onClick={() => change.save({ suggestedResponse: text })}>
        {change.saving ? "Salvando…" : "Salvar anotação interna"}
      </Button>
      {change.outcome}
    </section>
  );
}

function CaseCard({ accountId, serviceCase, members, now }: { accountId: string; serviceCase: ServiceCase; members: readonly Member[]; now: Date }) {
  const [triaging, setTriaging] = useState(false);
  const prio = priority(serviceCase.priority);
  const workflow = workflowStatus(serviceCase.workflowStatus);
  const band = deadlineBand(serviceCase.deadlineAt, now);
  const evidence = evidenceEntries(serviceCase.evidence);
  return (
    <Card kind="grade" density="compact" as="article" data-case={serviceCase.id} className="space-y-2">
      <h3 className="text-heading text-ink">{`${caseTypeLabel(serviceCase.caseType)} · ${serviceCase.externalId ?? "—"}`}</h3>
      <p className="text-body text-ink">{caseReason(serviceCase)}</p>
      <div className="flex flex-wrap items-center gap-3">
        <StatusBadge tone={prio.tone}>{prio.label}</StatusBadge>
        <StatusBadge tone={workflow.tone}>{workflow.label}</StatusBadge>
        <span className="text-caption text-muted">{serviceCase.affectsReputation ? "Afeta reputação" : "Impacto na reputação não confirmado"}</span>
      </div>
      <p className="flex flex-wrap items-center gap-2 text-caption text-ink" data-deadline={band}>
        {band === "no_deadline" ? (
          "Sem prazo informado"
        ) : (
          <>
            <span>{`Prazo: ${formatDateTime(serviceCase.deadlineAt)}`}</span>
            <StatusBadge tone={deadlineTone(band, serviceCase.workflowStatus)}>{deadlineLabel(serviceCase.deadlineAt, now)}</StatusBadge>
          </>
        )}
      </p>
      <p className="text-caption text-ink">{`Responsável: ${responsibleName(serviceCase.assignedTo, members)}`}</p>
      <p className="font-mono text-caption text-muted">{`Status bruto MELI: ${serviceCase.status ?? "—"}`}</p>
      {serviceCase.decisionCaseId ? (
        <Link to={decisionCasePath(serviceCase.decisionCaseId)} className="text-caption font-semibold text-ink underline hover:text-accent-ink">
          Vinculado a uma tratativa
        </Link>
      ) : null}
      {evidence.length > 0 ? (
        <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-3 gap-y-1 text-caption" data-evidence="">
          {evidence.map(([key, value]) => (
            <div key={key} className="contents">
              <dt className="font-mono text-muted">{key}</dt>
              <dd className="break-words text-ink">{value}</dd>
            </div>
          ))}
        </dl>
      ) : null}
      <Button size="sm" variant="secondary" aria-expanded={triaging} onClick={() => setTriaging((open) => !open)}>
        {triaging ? "Fechar triagem" : "Triar caso"}
      </Button>
      {triaging ? (
        <div className="grid gap-4 border-t border-line pt-3 md:grid-cols-2" data-triage="">
          <StatusEditor accountId={accountId} serviceCase={serviceCase} />
          <ResponsibleEditor accountId={accountId} serviceCase={serviceCase} members={members} />
          <div className="md:col-span-2">
            <NoteEditor accountId={accountId} serviceCase={serviceCase} />
          </div>
        </div>
      ) : null}
    </Card>
  );
}

export function CaseList({ accountId, workflow, priorityFilter }: { accountId: string; workflow: string; priorityFilter: string }) {
  const cases = useQuery(serviceCasesQuery(accountId, workflow, priorityFilter));
  const members = useQuery(accountMembersQuery(accountId));
  const sync = useSyncServiceCenter(accountId);
  const now = new Date();
  return (
    <div className="space-y-3" data-case-list="">
      <div className="flex flex-wrap items-center gap-3">
        <Button size="sm" variant="unselected" disabled={sync.isPending} onClick={() => sync.mutate()}>
          {sync.isPending ? "Ressincronizando…" : "Ressincronizar a partir dos snapshots"}
        </Button>
        {sync.data ? <p className="text-caption text-positive">{syncResultText(sync.data.snapshots, sync.data.normalizedCases)}</p> : null}
        {sync.error ? (
          <p role="alert" className="text-caption text-negative">
            {toApiError(sync.error).message}
          </p>
        ) : null}
      </div>
      {cases.isPending ? (
        <SkeletonCardStack cards={3} />
      ) : (
        <>
          <QueryState
            query={cases}
            isEmpty={(list) => list.rows.length === 0}
            emptyTitle="Nenhum caso para este filtro"
            emptyDescription="Ajuste o filtro, ou ressincronize a partir dos snapshots já coletados desta conta."
          >
            {(list) => (
              <div className="space-y-3">
                {list.rows.map((c) => (
                  // One case that cannot be drawn leaves the others in place.
                  <SectionBoundary key={c.id}>
                    <CaseCard accountId={accountId} serviceCase={c} members={members.data ?? []} now={now} />
                  </SectionBoundary>
                ))}
              </div>
            )}
          </QueryState>
          <LeftOutNote count={cases.isSuccess ? cases.data.leftOut : 0} />
        </>
      )}
    </div>
  );
}
