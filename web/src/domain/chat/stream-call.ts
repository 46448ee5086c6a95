// The answer stream of one message. The thread id goes into the stream's address in a browser and
// as it is onto the companion's command line on the desktop, past the request layer's own check,
// so an id that could name another path is refused here before anything is sent.
import { ApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { INVALID_IDENTIFIER_MESSAGE } from "@/api/panel/request";
import type { ChatEffort, ChatMode } from "./chat-preferences";

// ".", "..", or any of / \ ? # or a control character.
const UNSAFE_CHARACTER = /[/\\?#\u0000-\u001f\u007f]/;

export const isSafeThreadId = (threadId: string) => threadId !== "." && threadId !== ".." && threadId !== "" && !UNSAFE_CHARACTER.test(threadId);

export interface StreamRequest {
  requestId: string;
  message: string;
  mode: ChatMode;
  effort: ChatEffort;
  folderContext?: string;
}

export async function streamChatMessage(threadId: string, request: StreamRequest, onEvent: (event: unknown) => void): Promise<void> {
  if (!isSafeThreadId(threadId)) throw new ApiError(INVALID_IDENTIFIER_MESSAGE);
  const body: StreamRequest = { requestId: request.requestId, message: request.message, mode: request.mode, effort: request.effort };
  if (request.folderContext !== undefined && request.folderContext !== "") body.folderContext = request.folderContext;
  await panelApi.streamChat(threadId, body, onEvent);
}
