// The read parts of a case: its records as labelled lines, comments, audit events and
// simulations. Every text from the case is drawn as plain text.
import { useState, type ReactNode } from "react";
import { toApiError } from "@/api/errors";
import { dateTimeText } from "@/domain/proposals/proposal-language";
import { Button } from "@/ui/widgets/button";
import { EmptyState } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Textarea } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { CaseComment, CaseSimulation } from "./case-detail";
import { eventChanges, eventLabel, hasRecord, missingInputsText, recordLines, scenarioParts, simulationTypeLabel, type CaseEvent } from "./case-records";
import { useAddComment } from "./case-queries";

export const COMMENT_MAX = 4000;

function Section({ name, title, children }: { name: string; title: string; children: ReactNode }) {
  const id = `case-section-${name}`;
  return (
    <section aria-labelledby={id} data-case-section={name} className="space-y-3 border-t border-line pt-5">
      <h2 id={id} className="text-heading text-ink">
        {title}
      </h2>
      {children}
    </section>
  );
}

export function RecordLines({ record }: { record: Record<string, unknown> }) {
  return (
    <dl className="grid grid-cols-[minmax(9rem,auto)_1fr] gap-x-4 gap-y-1" data-record="">
      {recordLines(record).map((line) => (
        <div key={line.key} data-record-line={line.key} className="contents">
          <dt className={cx("text-caption", line.untranslated ? "text-warning" : "text-muted")}>{line.label}</dt>
          <dd className="text-body break-words whitespace-pre-wrap text-ink">
            {line.subLines ? (
              <dl className="grid grid-cols-[minmax(8rem,auto)_1fr] gap-x-3 gap-y-0.5">
                {line.subLines.map((sub) => (
                  <div key={sub.key} data-record-line={`${line.key}.${sub.key}`} className="contents">
                    <dt className={cx("text-caption", sub.untranslated ? "text-warning" : "text-muted")}>{sub.label}</dt>
                    <dd className="text-body break-words whitespace-pre-wrap text-ink">{sub.value}</dd>
                  </div>
                ))}
              </dl>
            ) : (
              line.value
            )}
          </dd>
        </div>
      ))}
    </dl>
  );
}

export function RecordCard({ name, title, record, empty }: { name: string; title: string; record: unknown; empty: string }) {
  return (
    <Section name={name} title={title}>
      {hasRecord(record) ? <RecordLines record={record} /> : <p className="text-body text-muted">{empty}</p>}
    </Section>
  );
}

export function Comments({ caseId, comments }: { caseId: string; comments: CaseComment[] }) {
  const add = useAddComment(caseId);
  const [text, setText] = useState("");
  const [emptyError, setEmptyError] = useState(false);
  const send = () => {
    if (text.trim() === "") {
      setEmptyError(true);
      return;
    }
    setEmptyError(false);
    add.mutate(text.trim(), { onSuccess: () => setText("") });
  };
  return (
    <Section name="comments" title="Comentários">
      {comments.length === 0 ? (
        <p className="text-body text-muted">Nenhum comentário ainda.</p>
      ) : (
        <ul className="space-y-2">
          {comments.map((c, i) => (
            <li key={c.id || i} data-comment={c.id} className="space-y-0.5 rounded-sm bg-surface-2 p-3">
              <p className="text-caption text-muted">
                <span className="font-semibold text-ink">{c.author}</span>
                {` · ${dateTimeText(c.createdAt)}`}
              </p>
              <p className="text-body break-words whitespace-pre-wrap text-ink">{c.body}</p>
            </li>
          ))}
        </ul>
      )}
      <Textarea
        aria-label="Adicionar um comentário"
        rows={2}
        maxLength={COMMENT_MAX}
        placeholder="Adicionar um comentário…"
        value={text}
        disabled={add.isPending}
        onChange={(e) => setText(e.target.value)}
      />
      {emptyError && (
        <p role="alert" className="text-caption text-negative">
          Escreva um comentário antes de enviar.
        </p>
      )}
      {add.isError && (
        <p role="alert" data-editor-error="" className="text-caption text-negative">
          {toApiError(add.error).message}
        </p>
      )}
      <Button size="sm" disabled={add.isPending} onClick={send}>
        {add.isPending ? "Enviando…" : "Comentar"}
      </Button>
    </Section>
  );
}

export function Events({ events }: { events: CaseEvent[] }) {
  return (
    <Section name="events" title="Eventos (auditoria)">
      {events.length === 0 ? (
        <p className="text-body text-muted">Nenhum evento registrado ainda.</p>
      ) : (
        <ul className="space-y-2">
          {events.map((event, i) => (
            <li key={i} data-event={event.eventType} className="space-y-0.5">
              <p className="flex flex-wrap items-center gap-2 text-caption text-muted">
                <StatusBadge tone="neutral">{eventLabel(event.eventType)}</StatusBadge>
                <span>{event.actorType}</span>
                <span>{dateTimeText(event.createdAt)}</span>
              </p>
              {eventChanges(event).map((row) => (
                <p key={row} className="text-body text-ink">
                  {row}
                </p>
              ))}
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}

export function Simulations({ simulations }: { simulations: CaseSimulation[] }) {
  if (simulations.length === 0) {
    return (
      <Section name="simulations" title="Simulações">
        <EmptyState title="Nenhuma simulação ainda" description="Simulações deste caso aparecem aqui assim que forem criadas." />
      </Section>
    );
  }
  return (
    <Section name="simulations" title="Simulações (só leitura)">
      {simulations.map((sim, i) => {
        const { facts, values } = scenarioParts(sim.scenarios);
        const missing = missingInputsText(sim.missingInputs);
        return (
          <article key={sim.id || i} data-simulation={sim.id} className="space-y-2 rounded-sm border border-line p-3">
            <p className="flex flex-wrap items-center gap-2 text-caption text-muted">
              <StatusBadge tone="neutral">{simulationTypeLabel(sim.simulationType)}</StatusBadge>
              {sim.completeness === "complete" ? <StatusBadge tone="positive">Completa</StatusBadge> : <StatusBadge tone="warning">Incompleta</StatusBadge>}
              <span>{dateTimeText(sim.createdAt)}</span>
            </p>
            {missing && <p className="text-caption text-warning">{missing}</p>}
            {hasRecord(facts) && <RecordLines record={facts} />}
            {values.map((scenario, j) => (
              <div key={j} data-scenario="" className="rounded-sm bg-surface-2 p-2">
                <RecordLines record={scenario} />
              </div>
            ))}
          </article>
        );
      })}
    </Section>
  );
}
