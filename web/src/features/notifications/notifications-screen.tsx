// "Notificações": what the platform itself did, stopped doing or needs, with read and dismiss and
// the way to the screen that resolves each one. Its lists share the bell's cache entries, so an
// action here refreshes the bell too.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link, useNavigate } from "react-router";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { notificationKeys } from "@/domain/notifications/keys";
import { appNotificationsQuery } from "@/domain/notifications/notification-queries";
import {
  notificationActions,
  notificationDestination,
  notificationReadState,
  notificationSeverity,
  notificationTypeTitle,
} from "@/domain/notifications/notification-texts";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { emptyTexts, filterLabel, notificationsCountLine, occurrenceBadge, type AppNotification } from "./notifications-rules";

type Action = "read" | "dismiss";

function NotificationCard({ item }: { item: AppNotification }) {
  const client = useQueryClient();
  const navigate = useNavigate();
  const [failure, setFailure] = useState<string | null>(null);
  const act = useMutation({
    mutationFn: (action: Action) => panelApi.setAppNotificationState(item.id, action),
    meta: { errorHandledLocally: true },
    onMutate: () => setFailure(null),
    onSuccess: () => void client.invalidateQueries({ queryKey: notificationKeys.all() }),
    onError: (error) => setFailure(toApiError(error).message),
  });
  const read = item.readAt !== null;
  const severity = notificationSeverity(item.severity);
  const state = notificationReadState(read);
  const occurrences = occurrenceBadge(item.occurrenceCount);
  const destination = notificationDestination(item);
  const busy = act.isPending;
  const running = busy ? act.variables : undefined;

  return (
    <Card as="article" kind="grade" aria-label={item.title} data-notification={item.id} data-read={read ? "" : undefined} className="space-y-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          {item.accountName && <p className="text-caption text-muted">{item.accountName}</p>}
          <h2 className="text-body font-semibold text-ink">{item.title}</h2>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          {occurrences && <StatusBadge tone="warning">{occurrences}</StatusBadge>}
          {severity && <StatusBadge tone={severity.tone}>{severity.label}</StatusBadge>}
          <StatusBadge tone={state.tone}>{state.label}</StatusBadge>
        </div>
      </div>
      <p className="text-body whitespace-pre-wrap text-ink">{item.message}</p>
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-caption">
        <dt className="text-muted">Tipo</dt>
        <dd className="font-mono text-ink">{notificationTypeTitle(item.notificationKey)}</dd>
        {item.lastObservedAt && (
          <>
            <dt className="text-muted">Última observação</dt>
            <dd className="text-ink">{formatDateTime(item.lastObservedAt)}</dd>
          </>
        )}
      </dl>
      {destination.kind === "route" ? (
        <div className="rounded-sm border border-accent-line bg-accent/10 p-3" data-destination="route">
          <Button size="sm" onClick={() => navigate(destination.path)}>
            {destination.linkText}
          </Button>
        </div>
      ) : (
        <p className="rounded-sm border border-line bg-surface-2 p-3 text-body text-muted" data-destination="none">
          {destination.reason}
        </p>
      )}
      {failure && (
        <p role="alert" data-notification-error="" className="rounded-sm border border-negative p-3 text-body text-negative">
          {failure}
        </p>
      )}
      <div className="flex flex-wrap gap-2">
        {notificationActions(read).map((action) =>
          action === "markRead" ? (
            <Button key={action} size="sm" variant="secondary" disabled={busy} onClick={() => act.mutate("read")}>
              {running === "read" ? "Marcando…" : "Marcar como lida"}
            </Button>
          ) : (
            <Button key={action} size="sm" variant="ghost" disabled={busy} onClick={() => act.mutate("dismiss")}>
              {running === "dismiss" ? "Dispensando…" : "Dispensar"}
            </Button>
          ),
        )}
      </div>
    </Card>
  );
}

export function NotificationsScreen() {
  const [unreadOnly, setUnreadOnly] = useState(false);
  const answer = useQuery(appNotificationsQuery(unreadOnly));
  const notifications = { ...answer, data: answer.data?.notifications };
  const empty = emptyTexts(unreadOnly);
  const countLine = notificationsCountLine(notifications.data ?? [], unreadOnly);

  return (
    <div className="flex flex-col gap-4" data-screen="notificacoes">
      <PageHeader
        title="Notificações"
        description="O que o próprio Quorvane fez, parou de fazer, ou precisa de você para continuar — diferente de Sinais, que é sobre o negócio do cliente."
        helpTopic="notificacoes"
        actions={
          <Link to="/automacoes" className="text-body text-accent-ink hover:underline focus-visible:outline-2 focus-visible:outline-accent">
            Automações e regras dos sinais →
          </Link>
        }
      />
      <div className="flex flex-wrap items-center gap-4">
        <Button size="sm" variant={unreadOnly ? "selected" : "unselected"} aria-pressed={unreadOnly} onClick={() => setUnreadOnly((on) => !on)}>
          {filterLabel(unreadOnly)}
        </Button>
        {!notifications.isPending && !notifications.error && countLine && (
          <p className="font-mono text-caption text-muted" data-count-line="">
            {countLine}
          </p>
        )}
      </div>
      {notifications.isPending ? (
        <SkeletonCardStack cards={3} />
      ) : (
        <QueryState query={notifications} emptyTitle={empty.title} emptyDescription={empty.description}>
          {(list) => (
            <div className="flex flex-col gap-3" data-notification-list="">
              {list.map((item) => (
                <NotificationCard key={item.id} item={item} />
              ))}
              <LeftOutNote count={answer.data?.leftOut ?? 0} />
            </div>
          )}
        </QueryState>
      )}
    </div>
  );
}
