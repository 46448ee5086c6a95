// The row of conversations the user keeps open, kept per user by the server: select, move left or
// right, close. Each call answers the full new row, which replaces the cached one.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { cx } from "@/ui/widgets/class-names";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { chatOpenTabsQuery, readTabs, setOpenTabs } from "./thread-queries";
import { displayTabs, isArchived, movedTabOrder, nextSelection, shortTitle } from "./thread-rules";

export interface ChatTabRowProps {
  selectedThreadId: string | null;
  // Selecting a tab (no server call), or what follows the selected tab's closing (null: nothing).
  onSelectThread(threadId: string | null): void;
}

const ARROW_CLASS =
  "grid size-6 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent disabled:opacity-40";

export function ChatTabRow({ selectedThreadId, onSelectThread }: ChatTabRowProps) {
  const queryClient = useQueryClient();
  const tabs = useQuery(chatOpenTabsQuery());
  const [closing, setClosing] = useState<string | null>(null);
  const move = useMutation({
    mutationFn: (order: string[]) => panelApi.reorderChatTabs<unknown>(order).then(readTabs),
    onSuccess: (answer) => setOpenTabs(queryClient, answer),
    meta: { errorHandledLocally: true },
  });
  const close = useMutation({
    mutationFn: ({ threadId }: { threadId: string; next: string | null | undefined }) => panelApi.closeChatTab<unknown>(threadId).then(readTabs),
    onSuccess: (answer, { next }) => {
      setOpenTabs(queryClient, answer);
      if (next !== undefined) onSelectThread(next);
    },
    onSettled: () => setClosing(null),
    meta: { errorHandledLocally: true },
  });

  if (tabs.isPending) return <p className="text-caption text-muted">Carregando guias abertas…</p>;
  if (tabs.error)
    return (
      <p role="alert" className="text-caption text-negative">
        Não foi possível carregar as guias abertas.
      </p>
    );
  const list = displayTabs(tabs.data.rows);
  if (list.length === 0) return <LeftOutNote count={tabs.data.leftOut} className="mt-0" />;
  const order = list.map((tab) => tab.threadId);

  const closeTab = (threadId: string) => {
    if (closing !== null) return;
    setClosing(threadId);
    move.reset();
    // Chosen before the call, from the row as it is now.
    const next = threadId === selectedThreadId ? nextSelection(order, threadId) : undefined;
    close.mutate({ threadId, next });
  };
  const moveTab = (threadId: string, direction: -1 | 1) => {
    const next = movedTabOrder(order, threadId, direction);
    close.reset();
    if (next) move.mutate(next);
  };
  const failure = move.error ?? close.error;

  return (
    <div className="flex flex-col gap-1">
      <ul aria-label="Conversas abertas" className="flex min-w-0 gap-1 overflow-x-auto" data-chat-tabs="">
        {list.map((tab, index) => {
          const selected = tab.threadId === selectedThreadId;
          return (
            <li
              key={tab.threadId}
              data-tab={tab.threadId}
              className={cx("flex shrink-0 items-center gap-0.5 rounded-sm border px-1", selected ? "border-accent bg-accent/10" : "border-line bg-surface")}
            >
              <button
                type="button"
                title={tab.title}
                aria-current={selected ? "page" : undefined}
                onClick={() => onSelectThread(tab.threadId)}
                className="flex h-8 items-center gap-1.5 px-1.5 text-caption font-semibold text-ink focus-visible:outline-2 focus-visible:outline-accent"
              >
                {shortTitle(tab.title)}
                {isArchived(tab) && <StatusBadge tone="neutral">Arquivada</StatusBadge>}
              </button>
              <button
                type="button"
                className={ARROW_CLASS}
                aria-label={`Mover guia "${tab.title}" para a esquerda`}
                disabled={index === 0 || move.isPending}
                onClick={() => moveTab(tab.threadId, -1)}
              >
                <span aria-hidden="true">‹</span>
              </button>
              <button
                type="button"
                className={ARROW_CLASS}
                aria-label={`Mover guia "${tab.title}" para a direita`}
                disabled={index === list.length - 1 || move.isPending}
                onClick={() => moveTab(tab.threadId, 1)}
              >
                <span aria-hidden="true">›</span>
              </button>
              <button
                type="button"
                className={ARROW_CLASS}
                aria-label={`Fechar guia "${tab.title}"`}
                disabled={closing === tab.threadId}
                onClick={() => closeTab(tab.threadId)}
              >
                <span aria-hidden="true">×</span>
              </button>
            </li>
          );
        })}
      </ul>
      <LeftOutNote count={tabs.data.leftOut} className="mt-0" />
      {failure && (
        <p role="alert" className="text-caption text-negative">
          {toApiError(failure).message}
        </p>
      )}
    </div>
  );
}
