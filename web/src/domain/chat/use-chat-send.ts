// Sending one message of a conversation and following its answer: at most one send at a time, the
// message kept as a pending bubble until it went through, the stream folded as it comes, and a
// retry that resends the same record.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { proposalKeys } from "@/domain/proposals/keys";
import type { ChatEffort, ChatMode } from "./chat-preferences";
import { emptyStreamState, foldStreamEvent, sendFailure, type ChatStreamState, type SendFailure } from "./chat-stream";
import { chatKeys } from "./keys";
import { streamChatMessage } from "./stream-call";

export interface PendingSend {
  requestId: string;
  message: string;
  folderContext?: string;
}

export interface SendOutcome {
  ok: boolean;
  streamed: boolean;
}

export interface ChatSendOptions {
  threadId: string;
  agentEnabled: boolean;
  mode: ChatMode;
  effort: ChatEffort;
  // After each send, whatever its outcome.
  onSettled?(outcome: SendOutcome): void;
}

export interface ChatSend {
  pending: PendingSend | null;
  failure: SendFailure | null;
  stream: ChatStreamState;
  sending: boolean;
  // Trims the text; a blank one sends nothing.
  send(text: string, fields?: { folderContext?: string }): void;
  retry(): void;
}

export function useChatSend(options: ChatSendOptions): ChatSend {
  const client = useQueryClient();
  const [pending, setPending] = useState<PendingSend | null>(null);
  const [failure, setFailure] = useState<SendFailure | null>(null);
  const [stream, setStream] = useState<ChatStreamState>(emptyStreamState);
  const [sending, setSending] = useState(false);
  // Read when a send starts and when it ends, so a send sees the latest choice and callback.
  const latest = useRef(options);
  latest.current = options;
  const running = useRef(false);

  const run = useCallback(
    async (record: PendingSend) => {
      if (running.current) return;
      running.current = true;
      setSending(true);
      const { threadId, agentEnabled, mode, effort } = latest.current;
      const invalidateAfter = () => {
        void client.invalidateQueries({ queryKey: chatKeys.status() });
        void client.invalidateQueries({ queryKey: chatKeys.threads() });
      };
      // A fetch still on its way (the pane's first one) would be joined and answer without the
      // new messages: it is dropped and the list asked for again.
      const refetchMessages = async () => {
        await client.cancelQueries({ queryKey: chatKeys.messages(threadId) });
        await client.refetchQueries({ queryKey: chatKeys.messages(threadId) });
      };
      let ok = false;
      try {
        if (agentEnabled) {
          let state = emptyStreamState();
          const seenProposals = new Set<string>();
          try {
            await streamChatMessage(threadId, { ...record, mode, effort }, (event) => {
              state = foldStreamEvent(state, event, Date.now());
              setStream(state);
              // A proposal made by the agent joins the pending queue its card reads.
              const fresh = state.steps.some((step) => step.proposalId !== undefined && !seenProposals.has(step.proposalId));
              for (const step of state.steps) if (step.proposalId) seenProposals.add(step.proposalId);
              if (fresh) void client.invalidateQueries({ queryKey: proposalKeys.pending() });
            });
          } catch (error) {
            setStream(emptyStreamState());
            setFailure(sendFailure(toApiError(error)));
            return;
          }
          if (!state.error) await refetchMessages();
          setStream(emptyStreamState());
          if (state.error) {
            setFailure(sendFailure(state.error));
          } else {
            ok = true;
            setPending(null);
            setFailure(null);
          }
          invalidateAfter();
        } else {
          try {
            await panelApi.sendChatMessage(threadId, { requestId: record.requestId, message: record.message });
          } catch (error) {
            setFailure(sendFailure(toApiError(error)));
            return;
          }
          await refetchMessages();
          ok = true;
          setPending(null);
          setFailure(null);
          invalidateAfter();
        }
      } finally {
        running.current = false;
        setSending(false);
        latest.current.onSettled?.({ ok, streamed: agentEnabled });
      }
    },
    [client],
  );

  const send = useCallback(
    (text: string, fields: { folderContext?: string } = {}) => {
      const message = text.trim();
      if (message === "" || running.current) return;
      const record: PendingSend = { requestId: crypto.randomUUID(), message };
      if (fields.folderContext) record.folderContext = fields.folderContext;
      setPending(record);
      setFailure(null);
      setStream(emptyStreamState());
      void run(record);
    },
    [run],
  );

  const pendingRef = useRef(pending);
  pendingRef.current = pending;
  const retry = useCallback(() => {
    const record = pendingRef.current;
    if (!record || running.current) return;
    setFailure(null);
    setStream(emptyStreamState());
    void run(record);
  }, [run]);

  return { pending, failure, stream, sending, send, retry };
}
