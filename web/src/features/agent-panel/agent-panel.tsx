// The assistant beside every screen: one conversation of its own, remembered across restarts,
// asked with plain messages that carry what is on screen. Long work goes on in the full chat.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { ExternalLink, Loader2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { id, object, readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { CreditBalanceBadge } from "@/domain/chat/chat-badges-view";
import { showsRole } from "@/domain/chat/chat-messages";
import { chatMessagesQuery, chatStatusQuery } from "@/domain/chat/chat-queries";
import { sendFailure, type SendFailure } from "@/domain/chat/chat-stream";
import { chatKeys } from "@/domain/chat/keys";
import { useScreenContext } from "@/frame/agent-focus";
import type { AgentPanelPartProps } from "@/frame/parts";
import { SectionBoundary } from "@/ui/error-boundary";
import { Button } from "@/ui/widgets/button";
import { ChatMessageBubble } from "@/ui/widgets/chat-bubble";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { AgentPanelComposer, readAgentPanelThreadId, storeAgentPanelThreadId } from "@/ui/widgets/composer";
import { chatAddress, headerLine, newThreadRequest } from "./agent-panel-rules";


// The panel goes on in the thread it created: an answer without its id is the creation's failure.
const CreatedThreadShape = object({ id: id() });

function PanelConversation({ active, onClose }: { active: string; onClose(): void }) {
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const context = useScreenContext(active);
  // The context as it is when a question goes out, not when the call was set up.
  const latest = useRef(context);
  latest.current = context;
  const [threadId, setThreadId] = useState<string | null>(() => readAgentPanelThreadId());
  const [pending, setPending] = useState<string | null>(null);
  const [failure, setFailure] = useState<SendFailure | null>(null);
  const status = useQuery(chatStatusQuery());
  const messages = useQuery({ ...chatMessagesQuery(threadId ?? ""), enabled: threadId !== null });
  const end = useRef<HTMLDivElement>(null);

  // A thread whose messages cannot be read is forgotten; the next question starts another.
  useEffect(() => {
    if (threadId === null || !messages.isError) return;
    storeAgentPanelThreadId(null);
    setThreadId(null);
  }, [threadId, messages.isError]);

  const ask = useMutation({
    mutationFn: async (message: string) => {
      let id = threadId;
      if (id === null) {
        id = readAnswer(CreatedThreadShape, await panelApi.createChatThread(newThreadRequest(latest.current, active))).id;
        storeAgentPanelThreadId(id);
        setThreadId(id);
        void queryClient.invalidateQueries({ queryKey: chatKeys.threads() });
      }
      await panelApi.sendChatMessage(id, { requestId: crypto.randomUUID(), message, screenContext: latest.current });
      await queryClient.fetchQuery({ ...chatMessagesQuery(id), staleTime: 0 });
    },
    onSuccess: () => {
      setPending(null);
      setFailure(null);
      void queryClient.invalidateQueries({ queryKey: chatKeys.status() });
      void queryClient.invalidateQueries({ queryKey: chatKeys.threads() });
    },
    onError: (error) => setFailure(sendFailure(toApiError(error))),
    meta: { errorHandledLocally: true },
  });

  const enabled = status.data?.enabled === true;
  const running = ask.isPending;
  const send = (text: string) => {
    if (!enabled || running) return;
    setPending(text);
    setFailure(null);
    ask.mutate(text);
  };
  const retry = () => {
    if (pending === null || running) return;
    setFailure(null);
    ask.mutate(pending);
  };

  const list = threadId === null ? [] : (messages.data?.rows ?? []);
  const leftOut = threadId === null ? 0 : (messages.data?.leftOut ?? 0);
  useEffect(() => {
    end.current?.scrollIntoView?.({ block: "end" });
  }, [list.length, pending, failure]);

  const disabledNotice = status.isSuccess && !enabled;
  return (
    <div className="flex h-full min-h-0 flex-col" data-agent-panel-body="">
      <header className="flex items-start gap-2 border-b border-line p-3">
        <div className="min-w-0 flex-1">
          <h2 className="text-body font-bold text-ink">Assistente</h2>
          <p className="truncate text-caption text-muted">{headerLine(context)}</p>
        </div>
        <Button
          size="sm"
          variant="ghost"
          aria-label="Continuar esta conversa em /chat"
          title="Abrir no Chat (conversa longa, anexos, pasta local)"
          disabled={threadId === null}
          onClick={() => threadId !== null && navigate(chatAddress(threadId))}
        >
          <ExternalLink aria-hidden="true" className="size-4" />
        </Button>
        <Button size="sm" variant="ghost" aria-label="Fechar assistente" title="Fechar (Ctrl+J)" onClick={onClose}>
          <X aria-hidden="true" className="size-4" />
        </Button>
      </header>
      {disabledNotice ? (
        <p className="p-3 text-body text-muted">O Chat Quorvane não está ativado neste workspace.</p>
      ) : (
        <>
          <div className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-3" data-agent-conversation="">
            {threadId === null && pending === null && (
              <p className="text-body text-muted">
                Pergunte sobre o que está na tela agora — a conta, a tela e o que está aberto viajam junto, sem precisar repetir.
              </p>
            )}
            {threadId !== null && messages.isPending && <p className="text-caption text-muted">Carregando…</p>}
            <SectionBoundary>
            {list.map((message, index) => (
              <ChatMessageBubble
                key={message.id}
                role={message.role}
                text={message.content}
                modelLabel={message.modelLabel}
                creditsUsed={message.creditsUsed}
                showRole={showsRole(list, index)}
              />
            ))}
            <LeftOutNote count={leftOut} className="mt-0" />
            </SectionBoundary>
            {pending !== null && (
              <ChatMessageBubble
                role="user"
                text={pending}
                pending={failure === null}
                showRole={list.length === 0 || list[list.length - 1]?.role !== "user"}
                error={failure ? { message: failure.message, canRetry: !running } : null}
                onRetry={retry}
              />
            )}
            {running && failure === null && (
              <p role="status" className="flex items-center gap-2 text-caption text-muted">
                <Loader2 aria-hidden="true" className="size-4 animate-spin" />
                Quorvane está consultando…
              </p>
            )}
            <div ref={end} />
          </div>
          <div className="flex flex-col gap-2 border-t border-line p-3">
            <CreditBalanceBadge />
            <AgentPanelComposer onSend={send} disabled={!enabled || running} />
          </div>
        </>
      )}
    </div>
  );
}

// The shell draws the button that opens it; while closed the panel draws nothing.
export function AgentPanel({ active, open, onOpenChange }: AgentPanelPartProps) {
  return open ? <PanelConversation active={active} onClose={() => onOpenChange(false)} /> : null;
}
