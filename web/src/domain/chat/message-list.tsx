// The messages of a conversation as bubbles: the stored ones with their steps and proposals, the
// message on its way with its failure and retry, and the answer as it streams.
import { useEffect, useRef, type ReactNode } from "react";
import { ChatMessageBubble } from "@/ui/widgets/chat-bubble";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ChatProposalCard } from "./chat-proposal-card";
import { showsRole, type ChatMessageRecord } from "./chat-messages";
import { distinctProposalIds, liveTrailItems, storedTrailItems, type ChatStreamState, type SendFailure } from "./chat-stream";
import { StepTrail } from "./step-trail";
import type { PendingSend } from "./use-chat-send";

function ProposalCards({ ids }: { ids: readonly string[] }) {
  return (
    <>
      {ids.map((id) => (
        <ChatProposalCard key={id} proposalId={id} />
      ))}
    </>
  );
}

export interface MessageListProps {
  messages: readonly ChatMessageRecord[];
  // Stored messages the server sent without an id, said below them.
  leftOut?: number;
  pending: PendingSend | null;
  failure: SendFailure | null;
  canRetry: boolean;
  onRetry(): void;
  stream: ChatStreamState;
  // The streaming answer's bubble is drawn.
  streaming: boolean;
  renderAttachments?(message: ChatMessageRecord): ReactNode;
  renderActions?(message: ChatMessageRecord): ReactNode;
}

export function MessageList({ messages, leftOut = 0, pending, failure, canRetry, onRetry, stream, streaming, renderAttachments, renderActions }: MessageListProps) {
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => {
    end.current?.scrollIntoView?.({ block: "end" });
  }, [messages, pending, stream.text, stream.steps]);

  const lastRole = messages.at(-1)?.role;
  return (
    <div className="flex flex-col gap-4" data-message-list="">
      {messages.map((message, index) => (
        <div key={message.id} data-message={message.id} className="flex flex-col gap-2">
          <ChatMessageBubble
            role={message.role}
            text={message.content}
            modelLabel={message.modelLabel}
            creditsUsed={message.creditsUsed}
            showRole={showsRole(messages, index)}
          />
          {renderAttachments?.(message)}
          {message.role === "assistant" && (
            <>
              <StepTrail items={storedTrailItems(message.steps)} />
              <ProposalCards ids={distinctProposalIds(message.steps)} />
              {message.content.trim() !== "" && renderActions?.(message)}
            </>
          )}
        </div>
      ))}
      <LeftOutNote count={leftOut} className="mt-0" />
      {pending && (
        <div data-pending-send="" className="flex flex-col gap-2">
          <ChatMessageBubble
            role="user"
            text={pending.message}
            pending={failure === null}
            showRole={lastRole !== "user"}
            error={failure ? { message: failure.message, canRetry } : null}
            onRetry={onRetry}
          />
        </div>
      )}
      {streaming && (
        <div data-streaming-answer="" className="flex flex-col gap-2">
          <ChatMessageBubble role="assistant" text={stream.text} streaming />
          <StepTrail items={liveTrailItems(stream.steps)} />
          <ProposalCards ids={distinctProposalIds(stream.steps)} />
        </div>
      )}
      <div ref={end} />
    </div>
  );
}
