// A case without a proposal as the queues list it: what it is, where it stands, who holds it and
// until when. The title leads to the case.
import type { ReactNode } from "react";
import { Link } from "react-router";
import { dateTimeText } from "@/domain/proposals/proposal-language";
import { useNow } from "@/domain/proposals/use-now";
import { Card } from "@/ui/widgets/card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { CaseSummary } from "./case";
import { casePath } from "./case-path";
import { caseAssigneeName, casePriorityLabel, caseSourceLabel, caseStatusLabel, isCaseOverdue, OVERDUE_SUFFIX } from "./case-labels";

// A label and its value in a facts list (a <dl> with two columns).
export function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="contents">
      <dt className="text-caption text-muted">{label}</dt>
      <dd className="text-body break-words text-ink">{children}</dd>
    </div>
  );
}

export function CaseBadges({ priority, status }: { priority: string; status: string }) {
  const p = casePriorityLabel(priority);
  const s = caseStatusLabel(status);
  return (
    <span className="inline-flex flex-wrap items-center gap-2">
      <StatusBadge tone={p.tone}>{p.label}</StatusBadge>
      <StatusBadge tone={s.tone}>{s.label}</StatusBadge>
    </span>
  );
}

// "Prazo: <date-time>", with the overdue mark in the negative colour.
export function DueLine({ dueAt, status, now }: { dueAt: string | null; status: string; now: number }) {
  return (
    <span data-due="">
      {`Prazo: ${dateTimeText(dueAt)}`}
      {isCaseOverdue(dueAt, status, now) && <span className="text-negative">{OVERDUE_SUFFIX}</span>}
    </span>
  );
}

export function CaseCard({ item, now: fixedNow }: { item: CaseSummary; now?: number }) {
  const now = useNow(fixedNow);
  return (
    <Card as="article" kind="grade" density="compact" data-case-card={item.id} aria-label={item.title} className="space-y-2">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <h3 className="text-body font-semibold text-ink">
          <Link to={casePath(item.id)} className="hover:text-accent-ink focus-visible:outline-2 focus-visible:outline-accent">
            {item.title}
          </Link>
        </h3>
        <CaseBadges priority={item.priority} status={item.status} />
      </div>
      <p className="text-caption text-muted">{item.accountName}</p>
      {item.summary && <p className="text-body whitespace-pre-wrap text-ink">{item.summary}</p>}
      <p className="flex flex-wrap gap-x-4 gap-y-1 text-caption text-muted">
        <span>{`Origem: ${caseSourceLabel(item.sourceType)}`}</span>
        <span>{`Responsável: ${caseAssigneeName(item)}`}</span>
        <DueLine dueAt={item.dueAt} status={item.status} now={now} />
      </p>
    </Card>
  );
}
