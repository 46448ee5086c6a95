// One conversation: its header and badges, the messages with their steps, proposals and actions,
// and the composer with what the attachments and the folder context add to it.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { isDesktopShell } from "@/api/transport";
import { ChatBadges } from "@/domain/chat/chat-badges-view";
import { ChatComposer } from "@/domain/chat/chat-composer";
import { chatMessagesQuery, chatStatusQuery, chatThreadsQuery } from "@/domain/chat/chat-queries";
import { chatModels, storedEffort, storedMode, storeEffort, storeMode, type ChatEffort, type ChatMode } from "@/domain/chat/chat-preferences";
import { MessageList } from "@/domain/chat/message-list";
import { useChatSend } from "@/domain/chat/use-chat-send";
import { clearThreadDraft, readThreadDraft, writeThreadDraft } from "@/domain/labels/chat-drafts";
import { QueryStatePlaceholder, type QueryViewState } from "@/ui/query-state";
import { SectionBoundary } from "@/ui/error-boundary";
import { AnswerActions } from "./answer-actions";
import { useAttachmentsSlot, MessageAttachments } from "./attachments";
import { blockReason, CHAT_DISABLED_NOTICE, sendButtonLabel, sendButtonTitle } from "./chat-screen-rules";
import type { ComposerContext, ComposerSendFields, ComposerSendOutcome, ComposerSlot } from "./composer-slots";
import { useFolderContextSlot } from "./folder-context";
import { useDebouncedWrite } from "./use-debounced-write";
import { NO_ACCOUNT_NAME } from "./answer-rules";

const LIST_TEXTS = {
  loadingLabel: "Carregando mensagens…",
  emptyTitle: "Nenhuma mensagem ainda",
  emptyDescription: "Escreva sua pergunta abaixo para começar a conversa.",
} as const;

export interface ConversationPaneProps {
  threadId: string;
  // The first message of a thread just created, sent once as soon as sending is allowed.
  autoSendText: string | null;
  onAutoSendConsumed(): void;
}

export function ConversationPane({ threadId, autoSendText, onAutoSendConsumed }: ConversationPaneProps) {
  const status = useQuery(chatStatusQuery());
  const messages = useQuery(chatMessagesQuery(threadId));
  const threads = useQuery(chatThreadsQuery());
  const thread = threads.data?.rows.find((entry) => entry.id === threadId);
  const accountName = thread?.accountName ?? NO_ACCOUNT_NAME;

  // The first message of a thread just created starts in the composer and stays there until it is sent.
  const [text, setText] = useState(() => autoSendText ?? readThreadDraft(threadId));
  useDebouncedWrite(text, (value) => writeThreadDraft(threadId, value));
  const [mode, setMode] = useState<ChatMode>(storedMode);
  const [effort, setEffort] = useState<ChatEffort>(storedEffort);

  const enabled = status.data?.enabled === true;
  const chatOff = status.data !== undefined && !enabled;
  const agentEnabled = status.data?.agentEnabled === true;

  // The slots of this render, read again when a send settles.
  const slotsRef = useRef<ComposerSlot[]>([]);
  const send = useChatSend({
    threadId,
    agentEnabled,
    mode,
    effort,
    onSettled: (outcome: ComposerSendOutcome) => {
      for (const slot of slotsRef.current) slot.onSendSettled?.(outcome);
    },
  });
  const context: ComposerContext = { threadId, agentEnabled, desktop: isDesktopShell(), sending: send.sending, mode, effort };
  const folder = useFolderContextSlot(context);
  const attachments = useAttachmentsSlot(context);
  const slots = [folder, attachments];
  slotsRef.current = slots;

  const blocked = slots.some((slot) => slot.blocks === true);
  const allowed = enabled && !send.sending && !blocked;
  const reason = blockReason({
    sending: send.sending,
    statusPending: status.isPending,
    statusFailed: status.isError,
    chatOff,
    slotReasons: slots.map((slot) => (slot.blocks ? slot.blockReason : null)),
  });

  const submit = (message: string) => {
    if (!allowed || message.trim() === "") return;
    const fields: ComposerSendFields = Object.assign({}, ...slots.map((slot) => slot.sendFields?.() ?? {}));
    send.send(message, agentEnabled && fields.folderContext ? { folderContext: fields.folderContext } : {});
    setText("");
    clearThreadDraft(threadId);
  };

  // Sent once, as soon as sending is allowed; when the chat turns out to be off or its status
  // unreadable, the text is left in the composer with the reason, for the user to send later.
  const autoSending = useRef(autoSendText !== null);
  useEffect(() => {
    if (!autoSending.current) return;
    if (allowed) submit(text);
    else if (!status.isError && !chatOff) return;
    autoSending.current = false;
    onAutoSendConsumed();
  });

  const streaming = agentEnabled && (send.sending || send.stream.steps.length > 0 || send.stream.text !== "");
  // An empty thread is "empty" only while nothing is on its way.
  const listState: QueryViewState = messages.isPending
    ? "loading"
    : messages.isError
      ? "error"
      : messages.data.rows.length === 0 && messages.data.leftOut === 0 && send.pending === null && !streaming
        ? "empty"
        : "ready";

  return (
    <section data-conversation={threadId} className="flex h-full min-h-0 flex-col">
      <header className="flex flex-wrap items-center justify-between gap-3 border-b border-line p-4">
        <h2 className="min-w-0 truncate text-heading text-ink">{thread?.title || "Conversa"}</h2>
        <div className="flex flex-wrap items-center gap-3">
          <ChatBadges />
          <span data-thread-account="" className="text-caption text-muted">
            {accountName}
          </span>
        </div>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto p-4">
        {/* The message on its way shows even when the list could not be read. */}
        {listState !== "ready" && <QueryStatePlaceholder {...LIST_TEXTS} state={listState} error={messages.error} />}
        {(listState === "ready" || (listState === "error" && send.pending !== null)) && (
          <SectionBoundary>
          <MessageList
            messages={messages.data?.rows ?? []}
            leftOut={messages.data?.leftOut ?? 0}
            pending={send.pending}
            failure={send.failure}
            canRetry={send.pending !== null && !send.sending}
            onRetry={send.retry}
            stream={send.stream}
            streaming={streaming}
            renderAttachments={(message) =>
              message.attachments.length > 0 ? <MessageAttachments threadId={threadId} attachments={message.attachments} /> : null
            }
            renderActions={(message) => <AnswerActions messageId={message.id} markdown={message.content} accountName={accountName} />}
          />
          </SectionBoundary>
        )}
      </div>
      <div className="border-t border-line p-4">
        {/* The notice takes the composer's place unless the composer holds text that would go with it. */}
        {chatOff && text === "" ? (
          <p data-chat-disabled="" className="text-body text-warning">
            {CHAT_DISABLED_NOTICE}
          </p>
        ) : (
          <ChatComposer
            text={text}
            onText={setText}
            onSend={() => submit(text)}
            sending={send.sending}
            sendDisabled={!allowed || text.trim() === ""}
            sendLabel={sendButtonLabel(send.sending)}
            sendTitle={sendButtonTitle(reason, send.sending)}
            reason={reason}
            menuItems={[...(attachments.menuItems ?? []), ...(folder.menuItems ?? [])]}
            modelChoice={
              agentEnabled
                ? {
                    models: chatModels(status.data?.models),
                    mode,
                    effort,
                    disabled: send.sending,
                    onMode: (next) => {
                      setMode(next);
                      storeMode(next);
                    },
                    onEffort: (next) => {
                      setEffort(next);
                      storeEffort(next);
                    },
                  }
                : null
            }
            above={
              <>
                {folder.above}
                {attachments.above}
              </>
            }
            below={
              <>
                {folder.below}
                {attachments.below}
              </>
            }
          />
        )}
      </div>
    </section>
  );
}
