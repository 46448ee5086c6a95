// The folder context as one slot of the composer (desktop with the agent only): "Incluir pasta",
// the panel under the composer, the send block while the folder is prepared, and the confirmed
// text on the next send. The state and the token counter are read through references updated at
// once, so an answer is judged against the state as it is when it arrives.
import { useCallback, useEffect, useRef, useState } from "react";
import { open } from "@/api/native/dialog";
import { panelApi } from "@/api/panel";
import { EMPTY_SLOT, type ComposerContext, type ComposerSlot } from "../composer-slots";
import { shownMessage } from "../attachments/attachment-texts";
import { publishFolderCharacters } from "./folder-characters";
import {
  blocksSending,
  confirmedText,
  IDLE,
  previewCharacters,
  readEstimate,
  readFolderRead,
  readSummary,
  step,
  type FolderContextState,
  type FolderEvent,
  type FolderFailure,
  type FolderRequest,
} from "./folder-flow";
import { FolderPanel } from "./folder-panel";
import { FOLDER_BLOCK_REASON, INCLUDE_ALREADY_CHOSEN, INCLUDE_FOLDER, INCLUDE_WHILE_SENDING } from "./folder-texts";

const failureOf = (error: unknown): FolderFailure => ({ message: shownMessage(error) });

// Makes the request the flow asked for and hands its answer back with the request's token.
function perform(request: FolderRequest, threadId: string, send: (event: FolderEvent) => void) {
  const { token } = request;
  switch (request.kind) {
    case "scan":
      panelApi.chatFolderScan(request.path).then(readSummary).then(
        (preview) => send({ type: "scan-answered", token, preview }),
        (error) => send({ type: "scan-failed", token, error: failureOf(error) }),
      );
      return;
    case "estimate":
      panelApi
        .chatContextEstimate({ threadId, mode: request.mode, effort: request.effort, characters: request.characters })
        .then(readEstimate)
        .then(
          (estimate) => send({ type: "estimate-answered", token, estimate }),
          (error) => send({ type: "estimate-failed", token, error: failureOf(error) }),
        );
      return;
    case "read":
      panelApi.chatFolderRead(request.path).then(readFolderRead).then(
        (read) => send({ type: "read-answered", token, ...read }),
        (error) => send({ type: "read-failed", token, error: failureOf(error) }),
      );
      return;
  }
}

export function useFolderContextSlot({ threadId, agentEnabled, desktop, sending, mode, effort }: ComposerContext): ComposerSlot {
  const [state, setState] = useState<FolderContextState>(IDLE);
  const stateRef = useRef(state);
  const tokenRef = useRef(0);
  // What an estimate asks with is the choice when it is asked, not when the folder was picked.
  const askRef = useRef({ threadId, mode, effort });
  askRef.current = { threadId, mode, effort };

  const dispatch = useCallback((event: FolderEvent) => {
    const next = step(stateRef.current, event, () => ++tokenRef.current, askRef.current);
    if (next.state !== stateRef.current) {
      stateRef.current = next.state;
      setState(next.state);
    }
    if (next.request) perform(next.request, askRef.current.threadId, dispatch);
  }, []);

  // A changed model or effort asks for the cost again (a confirmed folder must be confirmed anew).
  useEffect(() => {
    dispatch({ type: "choice-changed", mode, effort });
  }, [dispatch, mode, effort, state]);

  const characters = previewCharacters(state);
  useEffect(() => {
    publishFolderCharacters(threadId, characters);
  }, [threadId, characters]);
  useEffect(() => () => publishFolderCharacters(threadId, 0), [threadId]);

  if (!desktop || !agentEnabled) return EMPTY_SLOT;

  const pick = async () => {
    try {
      const chosen = await open({ directory: true, multiple: false });
      const path = Array.isArray(chosen) ? chosen[0] : chosen;
      dispatch({ type: "picked", path: typeof path === "string" && path !== "" ? path : null });
    } catch (error) {
      dispatch({ type: "dialog-failed", error: failureOf(error) });
    }
  };

  const chosen = state.kind !== "idle";
  return {
    menuItems: [
      {
        label: INCLUDE_FOLDER,
        onSelect: () => void pick(),
        disabled: sending || chosen,
        reason: sending ? INCLUDE_WHILE_SENDING : chosen ? INCLUDE_ALREADY_CHOSEN : undefined,
      },
    ],
    below:
      state.kind === "idle" ? null : (
        <FolderPanel
          state={state}
          sending={sending}
          onConfirm={() => dispatch({ type: "confirm" })}
          onRecalculate={() => dispatch({ type: "recalculate" })}
          onRemove={() => dispatch({ type: "remove" })}
        />
      ),
    blocks: blocksSending(state),
    blockReason: blocksSending(state) ? FOLDER_BLOCK_REASON : null,
    sendFields: () => {
      const text = confirmedText(stateRef.current);
      return text === null ? {} : { folderContext: text };
    },
    onSendSettled: ({ ok, streamed }) => {
      if (ok && streamed) dispatch({ type: "sent" });
    },
  };
}
