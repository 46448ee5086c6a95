// The request-cache entries of attachments: the files a thread still has on the server, the
// credit estimate of the uploaded ones and the content of a sent one.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import type { ChatAttachment } from "./attachment-queue";
import { attachmentContentLimiter } from "./fifo-limiter";

export const PROBE_STALE_MS = 30_000;

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const numberOr = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

// A record without an id or a name is not one the page can show or remove.
export function readAttachment(value: unknown): ChatAttachment | null {
  if (!isRecord(value) || typeof value.id !== "string" || value.id === "" || typeof value.filename !== "string") return null;
  return {
    id: value.id,
    filename: value.filename,
    mimeType: typeof value.mimeType === "string" ? value.mimeType : "application/octet-stream",
    sizeBytes: numberOr(value.sizeBytes, 0),
    ...(typeof value.origin === "string" ? { origin: value.origin } : {}),
  };
}

export function readAttachments(value: unknown): ChatAttachment[] {
  return Array.isArray(value) ? value.map(readAttachment).filter((a) => a !== null) : [];
}

export function pendingAttachmentsProbeQuery(threadId: string) {
  return queryOptions({
    queryKey: chatKeys.pendingAttachmentsProbe(threadId),
    queryFn: async () => {
      const answer = await panelApi.chatPendingAttachments(threadId);
      return readAttachments(isRecord(answer) ? answer.attachments : undefined);
    },
    staleTime: PROBE_STALE_MS,
  });
}

export interface AttachmentEstimate {
  credits: number;
  attachmentCredits: number;
  balance: number;
}

export function attachmentEstimateQuery(threadId: string, uploadedIds: readonly string[], mode: string, effort: string, characters: number) {
  return queryOptions({
    queryKey: chatKeys.attachmentEstimate(threadId, uploadedIds.join(","), mode, effort, characters),
    queryFn: async (): Promise<AttachmentEstimate> => {
      const answer = await panelApi.chatAttachmentEstimate(threadId, { characters, mode, effort });
      const record = isRecord(answer) ? answer : {};
      return { credits: numberOr(record.credits, 0), attachmentCredits: numberOr(record.attachmentCredits, 0), balance: numberOr(record.balance, 0) };
    },
  });
}

export interface AttachmentContent {
  mimeType: string;
  dataBase64: string;
}

// Every content request of the page waits its turn in the one limiter.
export function fetchAttachmentContent(threadId: string, attachmentId: string): Promise<AttachmentContent> {
  return attachmentContentLimiter.run(async () => {
    const answer = await panelApi.chatAttachmentContent(threadId, attachmentId);
    const record = isRecord(answer) ? answer : {};
    return { mimeType: typeof record.mimeType === "string" ? record.mimeType : "", dataBase64: typeof record.dataBase64 === "string" ? record.dataBase64 : "" };
  });
}

// An image preview: fetched once, and asked again only by its own "Tentar de novo".
export function attachmentContentQuery(threadId: string, attachmentId: string) {
  return queryOptions({
    queryKey: chatKeys.attachmentContent(threadId, attachmentId),
    queryFn: () => fetchAttachmentContent(threadId, attachmentId),
    staleTime: Infinity,
    retry: false,
  });
}
