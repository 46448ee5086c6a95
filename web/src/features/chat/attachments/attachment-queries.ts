// The request-cache entries of attachments: the files a thread still has on the server, the
// credit estimate of the uploaded ones and the content of a sent one.
import { queryOptions } from "@tanstack/react-query";
import { id, listOf, num, object, readAnswer, rowsField, text, v, type Read } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import type { ChatAttachment } from "./attachment-queue";
import { attachmentContentLimiter } from "./fifo-limiter";

export const PROBE_STALE_MS = 30_000;

// A record without an id or a name is not one the page can show or remove.
const AttachmentShape = v.pipe(
  object({ id: id(), filename: v.string(), mimeType: text(), sizeBytes: num(), origin: text() }),
  v.transform(
    (record): ChatAttachment => ({
      id: record.id,
      filename: record.filename,
      mimeType: record.mimeType ?? "application/octet-stream",
      ...(record.sizeBytes !== undefined ? { sizeBytes: record.sizeBytes } : {}),
      ...(record.origin !== undefined ? { origin: record.origin } : {}),
    }),
  ),
);

export function readAttachment(value: unknown): ChatAttachment | null {
  const result = v.safeParse(AttachmentShape, value);
  return result.success ? result.output : null;
}

// A message's attachments, as its record carries them: the ones that cannot be read are left out.
export const readAttachments = (value: unknown): ChatAttachment[] => v.parse(listOf(AttachmentShape), value);

// The upload's answer: without a readable attachment the upload is that request's failure.
export const readUploaded = (answer: unknown): ChatAttachment => readAnswer(object({ attachment: AttachmentShape }), answer).attachment;

const ProbeShape = object({ attachments: rowsField(AttachmentShape) });
// The reservation is worded from the credits and the balance: without them the estimate is the
// request's failure (its own text says so); the extra for the attachment is said only when known.
const count = () => v.pipe(v.number(), v.finite());
const EstimateShape = v.pipe(
  object({ credits: count(), attachmentCredits: num(), balance: count() }),
  v.transform((estimate) => ({ ...estimate, attachmentCredits: estimate.attachmentCredits ?? 0 })),
);
// A content without its data cannot be shown or saved: that is the request's failure.
const ContentShape = v.pipe(
  object({ mimeType: text(), dataBase64: v.string() }),
  v.transform((content) => ({ mimeType: content.mimeType ?? "", dataBase64: content.dataBase64 })),
);

export function pendingAttachmentsProbeQuery(threadId: string) {
  return queryOptions({
    queryKey: chatKeys.pendingAttachmentsProbe(threadId),
    queryFn: async () => {
      const answer = readAnswer(ProbeShape, await panelApi.chatPendingAttachments(threadId));
      return answer.attachments.rows;
    },
    staleTime: PROBE_STALE_MS,
  });
}

export type AttachmentEstimate = Read<typeof EstimateShape>;

export function attachmentEstimateQuery(threadId: string, uploadedIds: readonly string[], mode: string, effort: string, characters: number) {
  return queryOptions({
    queryKey: chatKeys.attachmentEstimate(threadId, uploadedIds.join(","), mode, effort, characters),
    queryFn: async (): Promise<AttachmentEstimate> => {
      return readAnswer(EstimateShape, await panelApi.chatAttachmentEstimate(threadId, { characters, mode, effort }));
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
    return readAnswer(ContentShape, await panelApi.chatAttachmentContent(threadId, attachmentId));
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
