// The four editors of a case: status, due date, assignee, recommendation. Each sends one field.
// The due date and recommendation fields take their value when the case first loads and after
// their own save, so a reload after another editor's save keeps what is being typed here.
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { toApiError } from "@/api/errors";
import type { CaseChange } from "@/api/panel/decision-cases";
import { isOwnerOrAdmin, type Identity } from "@/core/identity-queries";
import { CASE_STATUSES, caseStatusLabel } from "@/domain/cases/case-labels";
import { Button } from "@/ui/widgets/button";
import { Input, Select, Textarea } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { assigneeName, assigneeOptions, type CaseRecord } from "./case-detail";
import { dueInputValue, dueToSend, normalRecommendation, recommendationChanged } from "./case-form";
import { platformUsersQuery, useUpdateCase } from "./case-queries";

export const RECOMMENDATION_MAX = 4000;

function EditorError({ error }: { error: unknown }) {
  if (!error) return null;
  return (
    <p role="alert" data-editor-error="" className="text-caption text-negative">
      {toApiError(error).message}
    </p>
  );
}

function Editor({ name, title, children }: { name: string; title: string; children: ReactNode }) {
  return (
    <div data-editor={name} className="space-y-2 border-t border-line pt-3">
      <h3 className="text-caption font-semibold text-ink uppercase">{title}</h3>
      {children}
    </div>
  );
}

function useSave(caseId: string) {
  const update = useUpdateCase(caseId);
  return { update, save: (change: CaseChange, onSaved?: () => void) => update.mutate(change, { onSuccess: () => onSaved?.() }) };
}

function StatusEditor({ record }: { record: CaseRecord }) {
  const { update, save } = useSave(record.id);
  const others = CASE_STATUSES.filter((s) => s !== record.status);
  const [picked, setPicked] = useState<string | null>(null);
  const current = caseStatusLabel(record.status);
  return (
    <Editor name="status" title="Status">
      <p className="flex flex-wrap items-center gap-2 text-caption text-muted">
        Status atual <StatusBadge tone={current.tone}>{current.label}</StatusBadge>
      </p>
      {picked === null ? (
        <Button size="sm" variant="unselected" onClick={() => setPicked(others[0])}>
          Mudar status
        </Button>
      ) : (
        <div className="flex flex-wrap items-center gap-2">
          <Select aria-label="Novo status" value={picked} disabled={update.isPending} onChange={(e) => setPicked(e.target.value)}>
            {others.map((s) => (
              <option key={s} value={s}>
                {caseStatusLabel(s).label}
              </option>
            ))}
          </Select>
          <Button size="sm" variant="ghost" disabled={update.isPending} onClick={() => setPicked(null)}>
            Cancelar
          </Button>
          <Button size="sm" disabled={update.isPending} onClick={() => save({ status: picked }, () => setPicked(null))}>
            {update.isPending ? "Salvando…" : `Confirmar → ${caseStatusLabel(picked).label}`}
          </Button>
        </div>
      )}
      <EditorError error={update.error} />
    </Editor>
  );
}

function DueEditor({ record }: { record: CaseRecord }) {
  const { update, save } = useSave(record.id);
  const [input, setInput] = useState(() => dueInputValue(record.dueAt));
  const onSave = () => {
    const dueAt = dueToSend(input);
    save({ dueAt }, () => setInput(dueInputValue(dueAt)));
  };
  return (
    <Editor name="due" title="Prazo">
      <div className="flex flex-wrap items-center gap-2">
        <Input
          aria-label="Prazo"
          type="datetime-local"
          className="w-auto"
          value={input}
          disabled={update.isPending}
          onChange={(e) => setInput(e.target.value)}
        />
        <Button size="sm" disabled={update.isPending} onClick={onSave}>
          {update.isPending ? "Salvando…" : "Salvar prazo"}
        </Button>
        {record.dueAt && (
          <Button size="sm" variant="ghost" disabled={update.isPending} onClick={() => setInput("")}>
            Limpar
          </Button>
        )}
      </div>
      <EditorError error={update.error} />
    </Editor>
  );
}

function AssigneeSelect({ record }: { record: CaseRecord }) {
  const { update, save } = useSave(record.id);
  const users = useQuery(platformUsersQuery());
  const options = assigneeOptions(users.data ?? [], record.assignedTo);
  return (
    <>
      <p className="text-body text-ink" data-assignee="">
        {assigneeName(users.data, record.assignedTo)}
      </p>
      <div className="flex flex-wrap items-center gap-2">
        <label htmlFor={`assignee-${record.id}`} className="text-caption text-muted">
          Responsável pela tratativa
        </label>
        <Select
          id={`assignee-${record.id}`}
          value={record.assignedTo ?? ""}
          disabled={!users.isSuccess || update.isPending}
          onChange={(e) => save({ assignedTo: e.target.value === "" ? null : e.target.value })}
        >
          {options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </Select>
        {update.isPending && (
          <span role="status" className="text-caption text-muted">
            Salvando…
          </span>
        )}
      </div>
      {users.isError && (
        <p className="text-caption text-negative">Não foi possível carregar as pessoas da consultoria — o responsável não pode ser trocado agora.</p>
      )}
      <EditorError error={update.error} />
    </>
  );
}

function AssigneeEditor({ record, identity }: { record: CaseRecord; identity: Identity | undefined }) {
  return (
    <Editor name="assignee" title="Responsável">
      {isOwnerOrAdmin(identity) ? (
        <AssigneeSelect record={record} />
      ) : (
        <>
          <p className="text-body text-ink">{record.assignedTo ? "Este caso já tem um responsável." : "Nenhum responsável atribuído."}</p>
          <p className="text-caption text-muted">
            Só proprietários e administradores recebem a lista de pessoas da consultoria: peça a troca a um deles ou combine num comentário abaixo.
          </p>
        </>
      )}
    </Editor>
  );
}

function RecommendationEditor({ record }: { record: CaseRecord }) {
  const { update, save } = useSave(record.id);
  const [text, setText] = useState(() => record.recommendation ?? "");
  const onSave = () => {
    const recommendation = normalRecommendation(text);
    save({ recommendation }, () => setText(recommendation ?? ""));
  };
  return (
    <Editor name="recommendation" title="Recomendação">
      <Textarea
        aria-label="Recomendação"
        rows={3}
        maxLength={RECOMMENDATION_MAX}
        placeholder="O que você recomenda fazer neste caso?"
        value={text}
        disabled={update.isPending}
        onChange={(e) => setText(e.target.value)}
      />
      <div className="flex flex-wrap gap-2">
        <Button size="sm" disabled={update.isPending || !recommendationChanged(text, record.recommendation)} onClick={onSave}>
          {update.isPending ? "Salvando…" : "Salvar recomendação"}
        </Button>
        {text !== "" && (
          <Button size="sm" variant="ghost" disabled={update.isPending} onClick={() => setText("")}>
            Limpar
          </Button>
        )}
      </div>
      <EditorError error={update.error} />
    </Editor>
  );
}

export function CaseEditors({ record, identity }: { record: CaseRecord; identity: Identity | undefined }) {
  return (
    <section aria-labelledby="case-editors-title" data-case-editors="" className="space-y-3 border-t border-line pt-5">
      <h2 id="case-editors-title" className="text-heading text-ink">
        Mudar status, prazo, responsável e recomendação
      </h2>
      <StatusEditor record={record} />
      <DueEditor record={record} />
      <AssigneeEditor record={record} identity={identity} />
      <RecommendationEditor record={record} />
    </section>
  );
}
