// The history tab: the account's events by its MELI id, eight at a time, by source.
import { useInfiniteQuery } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { TIMELINE_SOURCES, timelineDateText, timelineSource } from "@/domain/labels/timeline";
import type { ResolvedRange } from "@/ui/charts";
import { MISSING } from "@/ui/format";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { timelineQuery } from "./client-detail-queries";
import { eventLink, type TimelineFilterCode } from "./client-detail-rules";
import type { TimelineEvent } from "./management";
import { SectionTabs } from "./section-tabs";

const FILTERS: readonly { code: TimelineFilterCode; label: string }[] = [
  { code: "all", label: "Todas" },
  ...TIMELINE_SOURCES.map((s) => ({ code: s.code, label: s.label })),
];

function EventItem({ event }: { event: TimelineEvent }) {
  const source = event.source === undefined ? undefined : timelineSource(event.source);
  const link = eventLink(event.refs);
  return (
    <li className="rounded-md border border-line p-3" data-event={event.id}>
      <div className="flex flex-wrap items-baseline gap-2">
        {source && <StatusBadge tone={source.tone}>{source.label}</StatusBadge>}
        {event.type && <code className="font-mono text-caption text-muted">{event.type}</code>}
        <span className="font-mono text-caption text-muted" data-event-date="">
          {`${timelineDateText(event.occurredAt)}${event.actor ? ` · ${event.actor}` : ""}`}
        </span>
      </div>
      <p className="mt-1 text-body text-ink">{event.summary ?? MISSING}</p>
      {link && (
        <Link to={link.to} className="mt-1 inline-block text-caption text-accent-ink hover:underline">
          {link.text}
        </Link>
      )}
    </li>
  );
}

function Events({ meliUserId, range, filter }: { meliUserId: string; range: ResolvedRange; filter: TimelineFilterCode }) {
  const timeline = useInfiniteQuery(timelineQuery(meliUserId, range.dateFrom, range.dateTo, filter));
  const pages = timeline.data?.pages;
  const view = { ...timeline, data: pages?.flatMap((page) => page.events.rows) };
  const leftOut = pages?.reduce((sum, page) => sum + page.events.leftOut, 0) ?? 0;
  return (
    <QueryState
      query={view}
      loadingLabel="Carregando histórico…"
      emptyTitle="Nenhum evento no período"
      emptyDescription="Nada foi registrado nesta janela e nas fontes selecionadas. Ajuste o período ou o filtro de fonte."
      emptyAction={leftOut > 0 ? <LeftOutNote count={leftOut} /> : undefined}
    >
      {(events) => (
        <div className="flex flex-col gap-3">
          <ul className="flex flex-col gap-2" data-events="">
            {events.map((event) => (
              <EventItem key={event.id} event={event} />
            ))}
          </ul>
          <LeftOutNote count={leftOut} />
          {timeline.hasNextPage && (
            <Button variant="secondary" className="self-start" disabled={timeline.isFetchingNextPage} onClick={() => void timeline.fetchNextPage()}>
              {timeline.isFetchingNextPage ? "Carregando…" : "Carregar mais"}
            </Button>
          )}
        </div>
      )}
    </QueryState>
  );
}

export function HistoryTab({ meliUserId, range }: { meliUserId: string | undefined; range: ResolvedRange }) {
  const [filter, setFilter] = useState<TimelineFilterCode>("all");
  if (meliUserId === undefined) {
    return (
      <UnmeasuredState
        title="Histórico indisponível"
        reason="Esta conta não tem um identificador MELI (meli_user_id) — o histórico é consultado por esse identificador, como o DRE do Financeiro."
      />
    );
  }
  return (
    <div data-history="">
      <SectionTabs label="Filtrar histórico por fonte" tabs={FILTERS} value={filter} onChange={setFilter}>
        <Events meliUserId={meliUserId} range={range} filter={filter} />
      </SectionTabs>
    </div>
  );
}
