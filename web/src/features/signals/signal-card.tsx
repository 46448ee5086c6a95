// One signal of the queue: what the engine saw, how fresh the measurement is, the evidence, the
// case handling it, and the user's own triage (read, acknowledge, snooze, archive). Every text
// from the engine is drawn as plain text.
import { useState } from "react";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import { CaseBadges, DueLine, Fact } from "@/domain/cases/case-card";
import { caseAssigneeName } from "@/domain/cases/case-labels";
import { casePath } from "@/domain/cases/case-path";
import { dateTimeText } from "@/domain/proposals/proposal-language";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Select } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { useSetSignalState } from "./signals-queries";
import {
  ageText,
  allowedTriage,
  DEFAULT_SNOOZE_HOURS,
  deltaText,
  evidenceItems,
  evidenceRule,
  exclusionsHeading,
  hoursSinceObserved,
  isStale,
  itemLine,
  itemsHeading,
  readDeltaPercent,
  ruleTitle,
  seasonalExclusions,
  SIGNAL_GROUP_LABEL,
  signalGroup,
  signalWarning,
  SNOOZE_CHOICES,
  triageLabel,
  type QueueItem,
  type Signal,
  type SignalOutcome,
  type TriageAction,
} from "./signal-rules";

const HOUR_MS = 3_600_000;

export const ARCHIVE_WARNING =
  "Arquivado só para você. O sinal continua aberto para o resto da equipe — não há como um consultor fechá-lo globalmente; isso é decisão do motor quando a métrica normaliza.";
const OUT_OF_WINDOW = "Esta ocorrência já tem uma tratativa, fora da janela carregada nesta lista. Abra para ver a situação atual.";

function CaseBox({ item, now }: { item: QueueItem; now: number }) {
  const signal = item.signal;
  if (!signal?.decisionCaseId) return null;
  const linked = item.case;
  return (
    <div data-case-box="" className="space-y-2 rounded-sm border border-line p-3">
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-caption font-semibold text-ink">Tratativa</span>
        {linked && <CaseBadges priority={linked.priority} status={linked.status} />}
      </div>
      {linked ? (
        <p className="flex flex-wrap gap-x-4 gap-y-1 text-caption text-muted">
          <span>{`Responsável: ${caseAssigneeName(linked)}`}</span>
          <DueLine dueAt={linked.dueAt} status={linked.status} now={now} />
        </p>
      ) : item.caseOutOfRange ? (
        <p className="text-caption text-muted">{OUT_OF_WINDOW}</p>
      ) : null}
      <p className="text-caption text-muted">
        Dono, prazo e ação (inclusive uma proposta de mudança) se definem na tratativa. Os botões abaixo mudam só a sua triagem pessoal deste sinal.
      </p>
      <Link to={casePath(signal.decisionCaseId)} className="text-caption text-accent-ink hover:underline focus-visible:outline-2 focus-visible:outline-accent">
        Abrir a tratativa →
      </Link>
    </div>
  );
}

function Facts({ signal, now }: { signal: Signal; now: number }) {
  const hours = hoursSinceObserved(signal.lastObservedAt, now);
  const stale = isStale(signal.lastObservedAt, now);
  const delta = readDeltaPercent(signal.deltaPercent);
  return (
    <dl className="grid grid-cols-[minmax(7rem,auto)_1fr] gap-x-4 gap-y-1" data-signal-facts="">
      <Fact label="Regra">
        <span className="font-mono text-caption">{signal.ruleKey}</span>
      </Fact>
      {signal.periodFrom && signal.periodTo && <Fact label="Período">{`${signal.periodFrom} a ${signal.periodTo}`}</Fact>}
      {signal.lastObservedAt && (
        <Fact label="Última medição">
          {dateTimeText(signal.lastObservedAt)}
          {stale && hours !== null && <span className="text-warning">{` (${ageText(hours)})`}</span>}
        </Fact>
      )}
      {delta !== null && (
        <Fact label="Variação">
          <span data-delta="" className={cx("font-mono tabular-nums", signal.polarity === "positive" ? "text-positive" : "text-negative")}>
            {deltaText(delta)}
          </span>
        </Fact>
      )}
    </dl>
  );
}

function EvidenceLists({ signal }: { signal: Signal }) {
  const exclusions = seasonalExclusions(signal.evidence);
  const items = evidenceItems(signal.evidence);
  return (
    <>
      {exclusions.length > 0 && (
        <div data-seasonal-exclusions="" className="space-y-1">
          <p className="text-caption font-semibold text-ink">{exclusionsHeading(exclusions.length)}</p>
          <ul className="space-y-0.5 text-caption text-muted">
            {exclusions.map((e, i) => (
              <li key={`${e.itemId}-${i}`}>{`${e.title} · ${e.window}`}</li>
            ))}
          </ul>
        </div>
      )}
      {items.length > 0 && (
        <div data-evidence-items="" className="space-y-1">
          <p className="text-caption font-semibold text-ink">{itemsHeading(items.length)}</p>
          <ul className="space-y-0.5 text-caption text-muted">
            {items.map((item, i) => (
              <li key={`${item.itemId}-${i}`}>
                <span className="text-ink">{item.title}</span>
                {` · ${itemLine(item)}`}
              </li>
            ))}
          </ul>
        </div>
      )}
    </>
  );
}

function EvidenceToggle({ signal }: { signal: Signal }) {
  const [open, setOpen] = useState(false);
  const rule = evidenceRule(signal.evidence);
  if (!rule) return null;
  return (
    <div data-evidence="" className="space-y-1">
      <Button size="sm" variant="ghost" aria-expanded={open} onClick={() => setOpen((v) => !v)}>
        {open ? "Ocultar evidência" : "Ver evidência"}
      </Button>
      {open && (
        <div className="space-y-1 rounded-sm bg-surface-2 p-3 text-caption text-ink">
          <p>{rule.rule}</p>
          <p>{rule.sample}</p>
          {rule.context.length > 0 && (
            <dl className="grid grid-cols-[minmax(7rem,auto)_1fr] gap-x-4 gap-y-0.5">
              {rule.context.map((row) => (
                <Fact key={row.key} label={row.label}>
                  {row.value}
                </Fact>
              ))}
            </dl>
          )}
        </div>
      )}
    </div>
  );
}

type Step = "idle" | "snooze" | "archive";

export interface SignalCardProps {
  item: QueueItem & { signal: Signal };
  now: number;
  onOutcome: (signal: Signal, outcome: SignalOutcome) => void;
  onForget: (signalId: string) => void;
}

function OutcomeView({ item, now, onForget }: Omit<SignalCardProps, "onOutcome">) {
  const { signal, outcome } = item;
  if (!outcome) return null;
  return (
    <Card as="article" kind="grade" density="compact" data-signal-card={signal.id} data-outcome={outcome.kind} aria-label={ruleTitle(signal.ruleKey)} className="space-y-2">
      <p className="text-caption text-muted">{signal.accountName}</p>
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-body font-semibold text-ink">{ruleTitle(signal.ruleKey)}</h3>
        <StatusBadge tone="neutral">{outcome.kind === "archived" ? "Arquivado" : "Adiado"}</StatusBadge>
      </div>
      <p className="text-body text-ink">
        {outcome.kind === "archived"
          ? ARCHIVE_WARNING
          : `Adiado até ${dateTimeText(new Date(outcome.until))} — só para você. O sinal continua aberto para o resto da equipe e volta à sua lista quando o adiamento terminar.`}
      </p>
      <CaseBox item={item} now={now} />
      <Button size="sm" variant="ghost" onClick={() => onForget(signal.id)}>
        Ocultar da lista
      </Button>
    </Card>
  );
}

export function SignalCard({ item, now, onOutcome, onForget }: SignalCardProps) {
  const { signal } = item;
  const [step, setStep] = useState<Step>("idle");
  const [hours, setHours] = useState<number>(DEFAULT_SNOOZE_HOURS);
  const mutation = useSetSignalState();
  const [running, setRunning] = useState<TriageAction | null>(null);
  if (item.outcome) return <OutcomeView item={item} now={now} onForget={onForget} />;

  const busy = mutation.isPending;
  const allowed = allowedTriage(signal);
  const group = SIGNAL_GROUP_LABEL[signalGroup(signal)];
  const triage = triageLabel(signal);
  const warning = signalWarning(signal, now);
  const title = ruleTitle(signal.ruleKey);

  const act = (action: TriageAction) => {
    if (busy) return;
    setRunning(action);
    const snoozeHours = action === "snooze" ? hours : undefined;
    mutation.mutate(
      { signalId: signal.id, action, snoozeHours },
      {
        onSuccess: () => {
          setStep("idle");
          if (action === "archive") onOutcome(signal, { kind: "archived" });
          if (action === "snooze") onOutcome(signal, { kind: "snoozed", until: Date.now() + hours * HOUR_MS });
        },
        onSettled: () => setRunning(null),
      },
    );
  };

  return (
    <Card as="article" kind="grade" density="compact" data-signal-card={signal.id} data-stage={item.stage} aria-label={title} className="space-y-3">
      <div className="space-y-1">
        <p className="text-caption text-muted">{signal.accountName}</p>
        <div className="flex flex-wrap items-center gap-2">
          <h3 className="text-body font-semibold text-ink">{title}</h3>
          {signal.occurrenceCount > 1 && <StatusBadge tone="warning">{`${signal.occurrenceCount}ª ocorrência`}</StatusBadge>}
          {isStale(signal.lastObservedAt, now) && <StatusBadge tone="neutral">Medição parada</StatusBadge>}
          <StatusBadge tone={group.tone}>{group.label}</StatusBadge>
          <span data-triage="">
            <StatusBadge tone={triage.tone}>{triage.label}</StatusBadge>
          </span>
        </div>
        <p className="text-body whitespace-pre-wrap text-ink" data-signal-message="">
          {signal.message}
        </p>
      </div>
      {warning && (
        <p data-signal-warning="" className="rounded-sm border border-warning p-2 text-caption text-ink">
          {warning}
        </p>
      )}
      <Facts signal={signal} now={now} />
      <EvidenceLists signal={signal} />
      <EvidenceToggle signal={signal} />
      <CaseBox item={item} now={now} />

      {mutation.isError && (
        <p role="alert" data-signal-error="" className="rounded-sm border border-negative p-2 text-caption text-negative">
          {toApiError(mutation.error).message}
        </p>
      )}

      {step === "idle" && (
        <div className="flex flex-wrap gap-2" data-triage-actions="">
          {allowed.read && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={() => act("read")}>
              {running === "read" ? "Marcando…" : "Marcar como lido"}
            </Button>
          )}
          {allowed.acknowledge && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={() => act("acknowledge")}>
              {running === "acknowledge" ? "Reconhecendo…" : "Reconhecer"}
            </Button>
          )}
          <Button size="sm" variant="unselected" disabled={busy} onClick={() => setStep("snooze")}>
            Adiar
          </Button>
          <Button size="sm" variant="ghost" disabled={busy} onClick={() => setStep("archive")}>
            Arquivar
          </Button>
        </div>
      )}

      {step === "snooze" && (
        <div data-triage-step="snooze" className="space-y-2 rounded-sm bg-surface-2 p-3">
          <div className="flex flex-wrap items-center gap-2">
            <label htmlFor={`snooze-${signal.id}`} className="text-caption text-ink">
              Adiar por
            </label>
            <Select id={`snooze-${signal.id}`} value={hours} disabled={busy} onChange={(e) => setHours(Number(e.target.value))}>
              {SNOOZE_CHOICES.map((c) => (
                <option key={c.hours} value={c.hours}>
                  {c.label}
                </option>
              ))}
            </Select>
          </div>
          <p className="text-caption text-muted">Adiar tira o sinal só da sua lista até o prazo — ele continua aberto para o resto da equipe.</p>
          <div className="flex flex-wrap gap-2">
            <Button size="sm" variant="ghost" disabled={busy} onClick={() => setStep("idle")}>
              Cancelar
            </Button>
            <Button size="sm" disabled={busy} onClick={() => act("snooze")}>
              {running === "snooze" ? "Adiando…" : "Confirmar"}
            </Button>
          </div>
        </div>
      )}

      {step === "archive" && (
        <div data-triage-step="archive" className="space-y-2 rounded-sm border border-warning p-3">
          <p className="text-caption text-ink">{ARCHIVE_WARNING}</p>
          <div className="flex flex-wrap gap-2">
            <Button size="sm" variant="ghost" disabled={busy} onClick={() => setStep("idle")}>
              Cancelar
            </Button>
            <Button size="sm" variant="destructive" disabled={busy} onClick={() => act("archive")}>
              {running === "archive" ? "Arquivando…" : "Arquivar para mim"}
            </Button>
          </div>
        </div>
      )}
    </Card>
  );
}
