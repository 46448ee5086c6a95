// The attachments of the message being written: what may enter the queue, when an upload starts,
// what a removal leaves, which files the server still keeps from an earlier visit, and what the
// composer makes of all of it. Every function takes the queue as it is now and answers a new one.

export const MAX_ATTACHMENTS = 5;
export const MAX_ATTACHMENT_BYTES = 20_971_520;
export const MAX_PARALLEL_UPLOADS = 3;
export const CHOOSER_TYPES = "image/png,image/jpeg,image/webp,image/gif,application/pdf";
export const ATTACHMENT_NOT_FOUND = "ai_chat_attachment_not_found";

// The panel's record of a file, as uploads, the pending probe and messages return it.
export interface ChatAttachment {
  id: string;
  filename: string;
  mimeType: string;
  // Absent when the server's size could not be read; it counts as nothing toward the limit.
  sizeBytes?: number;
  origin?: string;
}

export interface QueueFile {
  name: string;
  sizeBytes: number;
  // Null for an item that stands for a server record the page never had the bytes of.
  blob: Blob | null;
}

export type AttachmentQueueItem =
  | { state: "queued"; clientId: string; file: QueueFile }
  | { state: "uploading"; clientId: string; file: QueueFile }
  | { state: "uploaded"; clientId: string; attachment: ChatAttachment }
  | { state: "error"; clientId: string; file: QueueFile; message: string; retryable: boolean; failedRemoval?: ChatAttachment };

export type Intake = { allowed: true } | { allowed: false; reason: string };

export const INTAKE_WHILE_SENDING = "Espere esta mensagem terminar de enviar para anexar outro arquivo.";
export const INTAKE_WITHOUT_AGENT =
  "Este workspace está sem os modos com anexo agora — não dá para anexar arquivo novo. O que já está na lista continua podendo ser removido.";
export const ATTACHMENT_CEILING_REACHED = "Teto de 5 anexos por mensagem atingido — remova algum para anexar outro.";

export function attachmentIntake(agentEnabled: boolean, sending: boolean): Intake {
  if (!agentEnabled) return { allowed: false, reason: INTAKE_WITHOUT_AGENT };
  if (sending) return { allowed: false, reason: INTAKE_WHILE_SENDING };
  return { allowed: true };
}

export const isLive = (item: AttachmentQueueItem) => item.state !== "error";

export function liveItems(items: readonly AttachmentQueueItem[]): AttachmentQueueItem[] {
  return items.filter(isLive);
}

export function itemBytes(item: AttachmentQueueItem): number {
  return item.state === "uploaded" ? (item.attachment.sizeBytes ?? 0) : item.file.sizeBytes;
}

export function liveBytes(items: readonly AttachmentQueueItem[]): number {
  return liveItems(items).reduce((sum, item) => sum + itemBytes(item), 0);
}

export function itemName(item: AttachmentQueueItem): string {
  return item.state === "uploaded" ? item.attachment.filename : item.file.name;
}

// "Anexar arquivo" in the composer's "+" menu.
export function attachMenuItem(intake: Intake, items: readonly AttachmentQueueItem[]): { enabled: boolean; reason?: string } {
  if (!intake.allowed) return { enabled: false, reason: intake.reason };
  if (liveItems(items).length >= MAX_ATTACHMENTS) return { enabled: false, reason: ATTACHMENT_CEILING_REACHED };
  return { enabled: true };
}

export const tooLargeText = (name: string) => `"${name}" tem mais de 20 MB e não vai ser aceito. Envie um arquivo menor.`;
export const countOverflowText = (n: number) => `${n} arquivo(s) não coube(ram): limite de 5 por mensagem.`;
export const byteOverflowText = (n: number) =>
  `${n} arquivo(s) não coube(ram): os anexos desta mensagem já somam perto do teto de 20,0 MB. Remova algum anexo ou envie um arquivo menor.`;

export interface QueueChange {
  items: AttachmentQueueItem[];
  // What the block says about the change, or null for nothing to say.
  notice: string | null;
}

// Files in the order they were chosen or dropped. A file too large on its own becomes an error
// item, which takes neither a slot nor bytes.
export function addFiles(items: readonly AttachmentQueueItem[], files: readonly QueueFile[], intake: Intake, nextClientId: () => string): QueueChange {
  if (!intake.allowed) return { items: [...items], notice: intake.reason };
  let slots = MAX_ATTACHMENTS - liveItems(items).length;
  let total = liveBytes(items);
  let countOverflow = 0;
  let byteOverflow = 0;
  const added: AttachmentQueueItem[] = [];
  for (const file of files) {
    if (file.sizeBytes > MAX_ATTACHMENT_BYTES) {
      added.push({ state: "error", clientId: nextClientId(), file, message: tooLargeText(file.name), retryable: false });
    } else if (total + file.sizeBytes > MAX_ATTACHMENT_BYTES) {
      byteOverflow++;
    } else if (slots <= 0) {
      countOverflow++;
    } else {
      added.push({ state: "queued", clientId: nextClientId(), file });
      slots--;
      total += file.sizeBytes;
    }
  }
  const notices = [countOverflow > 0 ? countOverflowText(countOverflow) : null, byteOverflow > 0 ? byteOverflowText(byteOverflow) : null];
  const notice = notices.filter((n) => n !== null).join(" ");
  return { items: [...items, ...added], notice: notice === "" ? null : notice };
}

// The client ids whose upload starts now: queued items in order, while fewer than three upload.
export function uploadsToStart(items: readonly AttachmentQueueItem[], intake: Intake): string[] {
  if (!intake.allowed) return [];
  const free = MAX_PARALLEL_UPLOADS - items.filter((item) => item.state === "uploading").length;
  if (free <= 0) return [];
  return items
    .filter((item) => item.state === "queued")
    .slice(0, free)
    .map((item) => item.clientId);
}

export function markUploading(items: readonly AttachmentQueueItem[], clientIds: readonly string[]): AttachmentQueueItem[] {
  return items.map((item) => (item.state === "queued" && clientIds.includes(item.clientId) ? { state: "uploading", clientId: item.clientId, file: item.file } : item));
}

// An answer for an item that was removed meanwhile changes nothing. A probe that ran while the
// answer was on its way may have taken the same record in already: then that item stands for it.
export function uploadSucceeded(items: readonly AttachmentQueueItem[], clientId: string, attachment: ChatAttachment): AttachmentQueueItem[] {
  if (knownAttachmentIds(items).includes(attachment.id)) return dropItem(items, clientId);
  return items.map((item) => (item.clientId === clientId && item.state !== "error" ? { state: "uploaded", clientId, attachment } : item));
}

export function uploadFailed(items: readonly AttachmentQueueItem[], clientId: string, failure: { message: string; status?: number }): AttachmentQueueItem[] {
  const retryable = failure.status === 429 || failure.status === 503;
  return items.map((item) =>
    item.clientId === clientId && item.state !== "uploaded" && item.state !== "error"
      ? { state: "error", clientId, file: item.file, message: failure.message, retryable }
      : item,
  );
}

export type ItemAction = "retry-removal" | "retry" | "remove";

export function itemActions(item: AttachmentQueueItem, intake: Intake): ItemAction[] {
  if (item.state === "error" && item.failedRemoval) return ["retry-removal"];
  if (item.state === "error" && item.retryable && intake.allowed) return ["retry", "remove"];
  return ["remove"];
}

export function retryUpload(items: readonly AttachmentQueueItem[], clientId: string, intake: Intake): QueueChange {
  if (!intake.allowed) return { items: [...items], notice: intake.reason };
  return {
    items: items.map((item) => (item.clientId === clientId && item.state === "error" && !item.failedRemoval ? { state: "queued", clientId, file: item.file } : item)),
    notice: null,
  };
}

export function dropItem(items: readonly AttachmentQueueItem[], clientId: string): AttachmentQueueItem[] {
  return items.filter((item) => item.clientId !== clientId);
}

// A removal that failed comes back as an error item that offers only another removal.
export function removalFailed(items: readonly AttachmentQueueItem[], clientId: string, attachment: ChatAttachment, message: string): AttachmentQueueItem[] {
  if (items.some((item) => item.clientId === clientId)) return [...items];
  return [
    ...items,
    {
      state: "error",
      clientId,
      file: { name: attachment.filename, sizeBytes: attachment.sizeBytes ?? 0, blob: null },
      message: `Não foi possível remover "${attachment.filename}": ${message}`,
      retryable: true,
      failedRemoval: attachment,
    },
  ];
}

// A file the server no longer has is as removed as one it just removed.
export function removalResolved(failure: { status?: number; code?: string }): boolean {
  return failure.status === 404 && failure.code === ATTACHMENT_NOT_FOUND;
}

// The server records that the queue already stands for.
export function knownAttachmentIds(items: readonly AttachmentQueueItem[]): string[] {
  const ids: string[] = [];
  for (const item of items) {
    if (item.state === "uploaded") ids.push(item.attachment.id);
    else if (item.state === "error" && item.failedRemoval) ids.push(item.failedRemoval.id);
  }
  return ids;
}

export function unknownOnServer(
  probe: readonly ChatAttachment[],
  items: readonly AttachmentQueueItem[],
  resolved: ReadonlySet<string>,
  removing: ReadonlySet<string>,
): ChatAttachment[] {
  const known = new Set(knownAttachmentIds(items));
  return probe.filter((a) => !known.has(a.id) && !resolved.has(a.id) && !removing.has(a.id));
}

export const rehydratedClientId = (attachmentId: string) => `rehydrated-${attachmentId}`;
export const rehydrationOverflowText = (n: number) =>
  `${n} anexo(s) pendente(s) de uma sessão anterior não coube(ram) junto com o que você já anexou agora: limite de 5 por mensagem.`;

// Files left on the server by an earlier visit join the queue as uploaded, as far as slots allow.
export function rehydrate(items: readonly AttachmentQueueItem[], unknown: readonly ChatAttachment[]): QueueChange {
  const slots = Math.max(0, MAX_ATTACHMENTS - liveItems(items).length);
  const taken = unknown.slice(0, slots).map((attachment): AttachmentQueueItem => ({ state: "uploaded", clientId: rehydratedClientId(attachment.id), attachment }));
  const left = unknown.length - taken.length;
  return { items: [...items, ...taken], notice: left > 0 ? rehydrationOverflowText(left) : null };
}

// The ids that go with the next message.
export function travellingIds(items: readonly AttachmentQueueItem[], unknown: readonly ChatAttachment[]): string[] {
  return [...knownAttachmentIds(items), ...unknown.map((a) => a.id)];
}

export const PROBE_FAILED_TEXT =
  "Não foi possível verificar se esta conversa tem anexo(s) pendente(s). Se houver algum, ele não aparece na lista acima e vai acompanhar a próxima mensagem que você mandar.";
export const QUEUE_WITHOUT_AGENT_TEXT =
  "Este workspace está sem os modos com anexo disponíveis agora. Remova o(s) anexo(s) pendente(s) acima para poder enviar esta mensagem.";
export const unknownWithoutAgentText = (n: number) =>
  `Esta conversa tem ${n} anexo(s) pendente(s) no servidor que ainda não apareceram na lista acima. Verifique de novo para poder removê-los e enviar esta mensagem.`;

export interface ComposerAttachmentState {
  showBlock: boolean;
  blocksSending: boolean;
  warning: string | null;
  // "Verificar de novo" beside the warning.
  offerRecheck: boolean;
}

export interface ProbeView {
  failed: boolean;
  fetching: boolean;
}

export function composerAttachmentState(agentEnabled: boolean, items: readonly AttachmentQueueItem[], unknownCount: number, probe: ProbeView): ComposerAttachmentState {
  const probeWarning = probe.failed ? PROBE_FAILED_TEXT : null;
  if (agentEnabled) {
    return {
      showBlock: true,
      blocksSending: items.some((item) => item.state === "queued" || item.state === "uploading"),
      warning: probeWarning,
      offerRecheck: probeWarning !== null && !probe.fetching,
    };
  }
  const queueHolds = liveItems(items).length > 0 || items.some((item) => item.state === "error" && item.failedRemoval);
  if (queueHolds || unknownCount > 0) {
    return {
      showBlock: true,
      blocksSending: true,
      warning: queueHolds ? QUEUE_WITHOUT_AGENT_TEXT : unknownWithoutAgentText(unknownCount),
      offerRecheck: !probe.fetching,
    };
  }
  return { showBlock: false, blocksSending: false, warning: probeWarning, offerRecheck: probeWarning !== null && !probe.fetching };
}
