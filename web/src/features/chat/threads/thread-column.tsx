// The chat's thread column: a new conversation, search, the folder filter, the threads in day
// groups with their menus, and the folders-and-tags manager.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { EmptyState } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { HelpLink } from "@/ui/widgets/page-header";
import { Organiser } from "./organiser";
import { THREAD_LIST_ATTRIBUTE } from "./row-menu";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { chatFoldersQuery, chatOpenTabsQuery, chatThreadsQuery, dropOpenTab } from "./thread-queries";
import { ThreadRow } from "./thread-row";
import { ALL_FOLDERS, displayTabs, filterThreads, groupThreads, nextSelection, NO_FOLDER, type FolderFilter } from "./thread-rules";

export interface ThreadColumnProps {
  collapsed: boolean;
  selectedThreadId: string | null;
  // Opening a thread (from its row, or the one "Continuar" made, or the tab that follows a deleted
  // selected thread): the screen selects it and opens its tab.
  onSelectThread(threadId: string): void;
  onNewConversation(): void;
  // Ctrl+Shift+B's toggle; without it the column offers no collapse button.
  onToggleCollapsed?(): void;
  // The selected thread was deleted and no tab is left to take its place.
  onClearSelection?(): void;
}

const COLLAPSE_LABEL = "Recolher lista de conversas";
const EXPAND_LABEL = "Expandir lista de conversas";
const SHORTCUT = " (Ctrl+Shift+B)";

function CollapsedRail({ onToggleCollapsed, onNewConversation }: Pick<ThreadColumnProps, "onToggleCollapsed" | "onNewConversation">) {
  return (
    <div className="flex flex-col items-center gap-2 py-2" data-thread-column="collapsed">
      {onToggleCollapsed && (
        <Button variant="ghost" size="sm" aria-label={EXPAND_LABEL} title={EXPAND_LABEL + SHORTCUT} onClick={onToggleCollapsed}>
          <span aria-hidden="true">»</span>
        </Button>
      )}
      <Button variant="ghost" size="sm" aria-label="Nova conversa" title="Nova conversa" onClick={onNewConversation}>
        <span aria-hidden="true">+</span>
      </Button>
    </div>
  );
}

export function ThreadColumn({ collapsed, selectedThreadId, onSelectThread, onNewConversation, onToggleCollapsed, onClearSelection }: ThreadColumnProps) {
  const queryClient = useQueryClient();
  const threads = useQuery(chatThreadsQuery());
  const folders = useQuery(chatFoldersQuery());
  const [search, setSearch] = useState("");
  const [folderFilter, setFolderFilter] = useState<FolderFilter>(ALL_FOLDERS);
  const [organiserOpen, setOrganiserOpen] = useState(false);

  if (collapsed) return <CollapsedRail onToggleCollapsed={onToggleCollapsed} onNewConversation={onNewConversation} />;

  const folderList = folders.data?.rows ?? [];
  // A filter on a folder that no longer exists shows everything again.
  const filter = folderFilter === ALL_FOLDERS || folderFilter === NO_FOLDER || folderList.some((f) => f.id === folderFilter) ? folderFilter : ALL_FOLDERS;

  // The deleted thread's tab goes at once; when it was the selected one, the tab that takes its
  // place is chosen from the row as it was.
  const onDeleted = (threadId: string) => {
    const order = displayTabs(queryClient.getQueryData(chatOpenTabsQuery().queryKey)?.rows ?? []).map((tab) => tab.threadId);
    dropOpenTab(queryClient, threadId);
    if (threadId !== selectedThreadId) return;
    const next = nextSelection(order, threadId);
    if (next === null) onClearSelection?.();
    else onSelectThread(next);
  };

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-3" data-thread-column="">
      <div className="flex items-center gap-2">
        <Button size="sm" className="flex-1" onClick={onNewConversation}>
          + Nova conversa
        </Button>
        <HelpLink topic="chat" />
        {onToggleCollapsed && (
          <Button variant="ghost" size="sm" aria-label={COLLAPSE_LABEL} title={COLLAPSE_LABEL + SHORTCUT} onClick={onToggleCollapsed}>
            <span aria-hidden="true">«</span>
          </Button>
        )}
      </div>
      <Input
        type="search"
        aria-label="Buscar por título ou conta…"
        placeholder="Buscar por título ou conta…"
        value={search}
        onChange={(event) => setSearch(event.target.value)}
      />
      <div className="flex items-center gap-2">
        <Button size="sm" variant={organiserOpen ? "selected" : "unselected"} aria-pressed={organiserOpen} onClick={() => setOrganiserOpen((o) => !o)}>
          Pastas e tags
        </Button>
        {folderList.length > 0 && (
          <Select aria-label="Filtrar por pasta" className="h-8 min-w-0 flex-1" value={filter} onChange={(event) => setFolderFilter(event.target.value)}>
            <option value={ALL_FOLDERS}>Todas as pastas</option>
            <option value={NO_FOLDER}>Sem pasta</option>
            {folderList.map((folder) => (
              <option key={folder.id} value={folder.id}>
                {folder.name}
              </option>
            ))}
          </Select>
        )}
      </div>
      {organiserOpen && <Organiser />}
      <div className="min-h-0 flex-1 overflow-y-auto" {...{ [THREAD_LIST_ATTRIBUTE]: "" }}>
        <QueryState
          query={threads}
          loadingLabel="Carregando conversas…"
          emptyTitle="Nenhuma conversa ainda"
          emptyDescription={'Use "Nova conversa" para começar.'}
          isEmpty={(list) => list.rows.length === 0 && list.leftOut === 0}
        >
          {({ rows, leftOut }) => {
            const groups = groupThreads(filterThreads(rows, search, filter), new Date());
            if (groups.length === 0)
              return (
                <>
                  <EmptyState title="Nenhuma conversa encontrada" description="Tente outro termo de busca ou outra pasta." />
                  <LeftOutNote count={leftOut} />
                </>
              );
            return (
              <div className="flex flex-col gap-4">
                {groups.map((group) => (
                  <section key={group.label} aria-label={group.label} data-group={group.label} className="flex flex-col gap-1">
                    <h3 className="px-1 text-label font-bold text-muted uppercase">{group.label}</h3>
                    <ul className="flex flex-col gap-1">
                      {group.threads.map((thread) => (
                        <ThreadRow
                          key={thread.id}
                          thread={thread}
                          folders={folderList}
                          selected={thread.id === selectedThreadId}
                          onSelect={() => onSelectThread(thread.id)}
                          onContinued={onSelectThread}
                          onDeleted={onDeleted}
                        />
                      ))}
                    </ul>
                  </section>
                ))}
                <LeftOutNote count={leftOut} />
              </div>
            );
          }}
        </QueryState>
      </div>
    </div>
  );
}
