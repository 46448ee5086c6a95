// The attachments of the message being written, as one slot of the composer: the queue and its
// uploads, removals, the files an earlier visit left on the server, and the estimate. The queue is
// read and written through a reference updated at once, so an upload that ends after other edits
// applies to the queue as it is then.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { ApiError, DEFAULT_ERROR_MESSAGE, toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import type { ComposerContext, ComposerSlot } from "../composer-slots";
import { useFolderCharacters } from "../folder-context/folder-characters";
import { attachmentEstimateQuery, pendingAttachmentsProbeQuery, readUploaded } from "./attachment-queries";
import {
  addFiles,
  attachMenuItem,
  attachmentIntake,
  composerAttachmentState,
  dropItem,
  markUploading,
  rehydrate,
  removalFailed,
  removalResolved,
  retryUpload,
  travellingIds,
  unknownOnServer,
  uploadFailed,
  uploadSucceeded,
  uploadsToStart,
  type AttachmentQueueItem,
  type ChatAttachment,
  type ItemAction,
  type QueueChange,
  type QueueFile,
} from "./attachment-queue";
import { AttachmentBlock, AttachmentWarning } from "./attachment-block";
import { blobToBase64 } from "./base64";

export const ATTACHMENTS_BLOCK_REASON = "Aguarde o(s) anexo(s) terminar(em) de subir para enviar.";
export const ATTACH_FILE = "Anexar arquivo";

// Counted for the page's lifetime, so two items added in one millisecond differ.
let clientCounter = 0;
const nextClientId = () => `attachment-client-${Date.now()}-${++clientCounter}`;

const withId = (set: ReadonlySet<string>, ids: readonly string[]) => new Set([...set, ...ids]);
const withoutId = (set: ReadonlySet<string>, id: string) => {
  const next = new Set(set);
  next.delete(id);
  return next;
};

export function useAttachmentsSlot({ threadId, agentEnabled, sending, mode, effort }: ComposerContext): ComposerSlot {
  const queryClient = useQueryClient();
  const [items, setItems] = useState<AttachmentQueueItem[]>([]);
  const itemsRef = useRef(items);
  const [notice, setNotice] = useState<string | null>(null);
  const [resolved, setResolved] = useState<ReadonlySet<string>>(() => new Set());
  const [removing, setRemoving] = useState<ReadonlySet<string>>(() => new Set());
  const [dragging, setDragging] = useState(false);
  const inputRef = useRef<HTMLInputElement>(null);
  // The ids that went with the send in flight; a retry of that send carries the same ones.
  const sentIdsRef = useRef<string[] | null>(null);

  const intake = useMemo(() => attachmentIntake(agentEnabled, sending), [agentEnabled, sending]);
  const probeKey = chatKeys.pendingAttachmentsProbe(threadId);

  const apply = useCallback((change: (items: AttachmentQueueItem[]) => AttachmentQueueItem[]) => {
    itemsRef.current = change(itemsRef.current);
    setItems(itemsRef.current);
  }, []);

  const applyChange = (change: (items: AttachmentQueueItem[]) => QueueChange) => {
    const result = change(itemsRef.current);
    apply(() => result.items);
    setNotice(result.notice);
  };

  const upload = useCallback(
    async (clientId: string, file: QueueFile) => {
      try {
        if (!file.blob) throw new ApiError(DEFAULT_ERROR_MESSAGE);
        const dataBase64 = await blobToBase64(file.blob);
        const attachment = readUploaded(
          await panelApi.uploadChatAttachment(threadId, { filename: file.name, mimeType: file.blob.type || "application/octet-stream", dataBase64 }),
        );
        apply((list) => uploadSucceeded(list, clientId, attachment));
      } catch (error) {
        const failure = toApiError(error);
        apply((list) => uploadFailed(list, clientId, failure));
      }
    },
    [apply, threadId],
  );

  // Whenever the queue or the intake changes, queued items start while fewer than three upload.
  useEffect(() => {
    const start = uploadsToStart(itemsRef.current, intake);
    if (start.length === 0) return;
    const starting = itemsRef.current.filter((item) => start.includes(item.clientId));
    apply((list) => markUploading(list, start));
    for (const item of starting) if (item.state === "queued") void upload(item.clientId, item.file);
  }, [items, intake, apply, upload]);

  const probe = useQuery(pendingAttachmentsProbeQuery(threadId));
  const unknown = unknownOnServer(probe.data ?? [], items, resolved, removing);
  const unknownKey = unknown.map((a) => a.id).join(",");
  const unknownRef = useRef(unknown);
  unknownRef.current = unknown;

  // Files an earlier visit left on the server join the queue as far as slots allow.
  useEffect(() => {
    if (unknownKey === "") return;
    const change = rehydrate(itemsRef.current, unknownRef.current);
    apply(() => change.items);
    if (change.notice) setNotice(change.notice);
  }, [unknownKey, apply]);

  const removeOnServer = async (clientId: string, attachment: ChatAttachment) => {
    setRemoving((set) => withId(set, [attachment.id]));
    apply((list) => dropItem(list, clientId));
    try {
      await panelApi.removeChatAttachment(threadId, attachment.id);
      setResolved((set) => withId(set, [attachment.id]));
    } catch (error) {
      const failure = toApiError(error);
      if (removalResolved(failure)) setResolved((set) => withId(set, [attachment.id]));
      else apply((list) => removalFailed(list, clientId, attachment, failure.message));
    } finally {
      setRemoving((set) => withoutId(set, attachment.id));
      void queryClient.invalidateQueries({ queryKey: probeKey });
    }
  };

  const act = (item: AttachmentQueueItem, action: ItemAction) => {
    if (action === "retry") {
      applyChange((list) => retryUpload(list, item.clientId, intake));
    } else if (item.state === "uploaded") {
      void removeOnServer(item.clientId, item.attachment);
    } else if (item.state === "error" && item.failedRemoval) {
      void removeOnServer(item.clientId, item.failedRemoval);
    } else {
      apply((list) => dropItem(list, item.clientId));
    }
  };

  const takeFiles = (files: readonly File[]) => {
    const queued = files.map((blob): QueueFile => ({ name: blob.name, sizeBytes: blob.size, blob }));
    applyChange((list) => addFiles(list, queued, intake, nextClientId));
  };

  const derived = composerAttachmentState(agentEnabled, items, unknown.length, { failed: probe.isError, fetching: probe.isFetching });
  const recheck = () => void queryClient.invalidateQueries({ queryKey: probeKey });

  const uploadedIds = items.flatMap((item) => (item.state === "uploaded" ? [item.attachment.id] : []));
  const folderCharacters = useFolderCharacters(threadId);
  const estimate = useQuery({ ...attachmentEstimateQuery(threadId, uploadedIds, mode, effort, folderCharacters), enabled: agentEnabled && uploadedIds.length > 0 });

  const menu = attachMenuItem(intake, items);
  const warning = derived.warning ? <AttachmentWarning text={derived.warning} onRecheck={derived.offerRecheck ? recheck : undefined} /> : null;

  return {
    // Offered without the agent too, disabled with its reason, so the user learns why.
    menuItems: [{ label: ATTACH_FILE, onSelect: () => inputRef.current?.click(), disabled: !menu.enabled, reason: menu.reason }],
    above: derived.showBlock ? (
      <AttachmentBlock
        items={items}
        intake={intake}
        notice={notice}
        dragging={dragging}
        onDragging={setDragging}
        onFiles={takeFiles}
        onAction={act}
        inputRef={inputRef}
        estimate={agentEnabled && uploadedIds.length > 0 ? estimate : null}
        warning={warning}
      />
    ) : (
      warning
    ),
    blocks: derived.blocksSending,
    // Without the agent the block's warning says why.
    blockReason: derived.blocksSending && agentEnabled ? ATTACHMENTS_BLOCK_REASON : null,
    sendFields: () => {
      sentIdsRef.current = travellingIds(itemsRef.current, unknownRef.current);
      return {};
    },
    onSendSettled: ({ ok, streamed }) => {
      if (ok && streamed) {
        const sent = sentIdsRef.current ?? travellingIds(itemsRef.current, unknownRef.current);
        sentIdsRef.current = null;
        setResolved((set) => withId(set, sent));
        apply(() => []);
        setNotice(null);
      }
      void queryClient.invalidateQueries({ queryKey: probeKey });
    },
  };
}
