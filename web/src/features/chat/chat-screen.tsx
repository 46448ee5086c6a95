// "Agente": the conversations with the panel's assistant. The thread column and the tab row choose
// a conversation; the conversation column shows it, or a new one being written, or an empty card.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useSearchParams } from "react-router";
import { id, reads, v } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { ChatBadges } from "@/domain/chat/chat-badges-view";
import { chatKeys } from "@/domain/chat/keys";
import {
  chatSearch,
  clearNewConversationDraft,
  initialDraftState,
  writeNewConversationDraft,
  writeThreadDraft,
  type ChatSearch,
  type DraftState,
} from "@/domain/labels/chat-drafts";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { isCollapseShortcut, readCollapsed, storeCollapsed, THREAD_COLUMN_COLLAPSED_WIDTH, THREAD_COLUMN_WIDTH } from "./chat-frame-rules";
import { EMPTY_FIRST_MESSAGE } from "./chat-screen-rules";
import { ConversationPane } from "./conversation-pane";
import { NewConversationPane } from "./new-conversation-pane";
import { ChatTabRow } from "./threads/tab-row";
import { readTabs, setOpenTabs } from "./threads/thread-queries";
import { ThreadColumn } from "./threads/thread-column";
import { useDebouncedWrite } from "./use-debounced-write";

interface AutoSend {
  threadId: string;
  text: string;
}

const LOCAL = { errorHandledLocally: true } as const;

// A created thread is opened by its id: without one the creation failed, and no pane opens.
const CreatedThreadShape = v.object({ id: id() });

// Starts from the address it is mounted with; later changes of the address (but a new nonce, which
// mounts it afresh) leave it as it is.
function ChatBody({ search }: { search: ChatSearch }) {
  const client = useQueryClient();
  const [initialThreadId] = useState(search.threadId ?? null);
  const [selected, setSelected] = useState<string | null>(initialThreadId);
  const [draft, setDraft] = useState<DraftState>(() => initialDraftState(search));
  // The text survives the draft going inactive (opening a thread keeps it).
  const [draftText, setDraftText] = useState(draft.active ? draft.text : "");
  const [notice, setNotice] = useState<string | null>(null);
  const [autoSend, setAutoSend] = useState<AutoSend | null>(null);
  const [collapsed, setCollapsed] = useState(readCollapsed);

  const origin = draft.active ? draft.originProposalId : undefined;
  const draftValue = useMemo(() => ({ text: draftText, originProposalId: origin }), [draftText, origin]);
  const draftWrites = useDebouncedWrite(
    draftValue,
    (value) => writeNewConversationDraft(value.originProposalId ? value : { text: value.text }),
    draft.active,
  );

  const openTab = useMutation({
    mutationFn: (threadId: string) => panelApi.openChatTab<unknown>(threadId).then(readTabs),
    onSuccess: (tabs) => setOpenTabs(client, tabs),
    meta: { errorSubject: "Não foi possível abrir a guia da conversa" },
  });
  const openThread = useCallback(
    (threadId: string) => {
      setDraft({ active: false });
      setSelected(threadId);
      openTab.mutate(threadId);
    },
    [openTab],
  );

  const opened = useRef(false);
  useEffect(() => {
    if (opened.current || initialThreadId === null) return;
    opened.current = true;
    openTab.mutate(initialThreadId);
  }, [initialThreadId, openTab]);

  const toggleCollapsed = useCallback(() => {
    setCollapsed((value) => {
      storeCollapsed(!value);
      return !value;
    });
  }, []);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!isCollapseShortcut(event, event.target as HTMLElement | null)) return;
      event.preventDefault();
      toggleCollapsed();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [toggleCollapsed]);

  const newConversation = () => {
    clearNewConversationDraft();
    setDraft({ active: true, text: "" });
    setDraftText("");
    setNotice(null);
    setSelected(null);
  };

  const create = useMutation({
    mutationFn: (originProposalId: string | undefined) =>
      panelApi.createChatThread(originProposalId ? { originProposalId } : {}).then(reads(CreatedThreadShape)),
    meta: LOCAL,
  });
  const sendFirst = () => {
    const text = draftText.trim();
    if (text === "") {
      setNotice(EMPTY_FIRST_MESSAGE);
      return;
    }
    setNotice(null);
    create.mutate(origin, {
      onSuccess: (thread) => {
        void client.invalidateQueries({ queryKey: chatKeys.threads() });
        const threadId = thread.id;
        // The text waits as the new thread's draft until it goes out, so a send that cannot be made
        // yet leaves it in that thread's composer.
        writeThreadDraft(threadId, text);
        draftWrites.cancel();
        clearNewConversationDraft();
        setDraft({ active: false });
        setDraftText("");
        setAutoSend({ threadId, text });
        openThread(threadId);
      },
      onError: (error) => setNotice(toApiError(error).message),
    });
  };

  let column;
  if (selected !== null) {
    column = (
      <ConversationPane
        key={selected}
        threadId={selected}
        autoSendText={autoSend?.threadId === selected ? autoSend.text : null}
        onAutoSendConsumed={() => setAutoSend(null)}
      />
    );
  } else if (draft.active) {
    column = (
      <NewConversationPane
        text={draftText}
        originProposalId={draft.originProposalId}
        creating={create.isPending}
        notice={notice}
        onText={(text) => {
          setDraftText(text);
          setNotice(null);
        }}
        onSend={sendFirst}
      />
    );
  } else {
    column = (
      <div className="grid h-full place-items-center p-6">
        <Card data-no-conversation="" className="max-w-md space-y-3 text-center">
          <CardTitle>Nenhuma conversa selecionada</CardTitle>
          <CardDescription>Escolha uma conversa na lista ao lado ou crie uma nova.</CardDescription>
          <div className="flex justify-center">
            <ChatBadges />
          </div>
        </Card>
      </div>
    );
  }

  const width = collapsed ? THREAD_COLUMN_COLLAPSED_WIDTH : THREAD_COLUMN_WIDTH;
  return (
    <div data-screen="chat" className="flex h-full min-h-[36rem] flex-col gap-3">
      <h1 className="sr-only">Agente</h1>
      <ChatTabRow
        selectedThreadId={selected}
        onSelectThread={(threadId) => {
          setDraft({ active: false });
          setSelected(threadId);
        }}
      />
      <div className="grid min-h-0 flex-1 gap-3" style={{ gridTemplateColumns: `${width}px minmax(0, 1fr)` }}>
        <aside aria-label="Conversas" data-collapsed={collapsed ? "" : undefined} className="min-h-0 overflow-y-auto rounded-md border border-line bg-surface">
          <ThreadColumn
            collapsed={collapsed}
            selectedThreadId={selected}
            onSelectThread={openThread}
            onNewConversation={newConversation}
            onToggleCollapsed={toggleCollapsed}
            onClearSelection={() => setSelected(null)}
          />
        </aside>
        <div className="min-h-0 rounded-md border border-line bg-surface">{column}</div>
      </div>
    </div>
  );
}

export function ChatScreen() {
  const [params] = useSearchParams();
  const search = chatSearch(params);
  return <ChatBody key={search.newConversation ?? ""} search={search} />;
}
