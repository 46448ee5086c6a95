// The attachments of a sent message: the consultant's first, then the agent's. A consultant's
// image is previewed; every other file is offered for download.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { saveBase64 } from "@/api/files";
import { Button } from "@/ui/widgets/button";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { MessageAttachmentsProps } from "../composer-slots";
import type { ChatAttachment } from "./attachment-queue";
import { attachmentContentQuery, fetchAttachmentContent, readAttachments } from "./attachment-queries";
import { AGENT_FILE_BADGE, agentKindLabel, DOWNLOAD_FAILED_TEXT, IMAGE_ALT, IMAGE_FAILED_TEXT, IMAGE_LOADING_TEXT, kindLabel, shownMessage, sizeText } from "./attachment-texts";
import { downloadFileName } from "./download-name";

const fromAgent = (a: ChatAttachment) => a.origin === "agent";

function ImagePreview({ threadId, attachment }: { threadId: string; attachment: ChatAttachment }) {
  const content = useQuery(attachmentContentQuery(threadId, attachment.id));
  if (content.isPending) return <p className="text-caption text-muted">{IMAGE_LOADING_TEXT}</p>;
  if (content.isError) {
    return (
      <p className="flex items-center gap-2 text-caption text-negative">
        {IMAGE_FAILED_TEXT}
        <Button variant="secondary" size="sm" onClick={() => void content.refetch()}>
          Tentar de novo
        </Button>
      </p>
    );
  }
  return <img src={`data:${attachment.mimeType};base64,${content.data.dataBase64}`} alt={IMAGE_ALT} className="max-h-64 max-w-full rounded-sm border border-line" />;
}

function DownloadableFile({ threadId, attachment }: { threadId: string; attachment: ChatAttachment }) {
  const [downloading, setDownloading] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const agent = fromAgent(attachment);

  const download = async () => {
    setDownloading(true);
    setFailure(null);
    try {
      const content = await fetchAttachmentContent(threadId, attachment.id);
      await saveBase64(downloadFileName(attachment.filename, attachment.mimeType), content.dataBase64);
    } catch (error) {
      setFailure(shownMessage(error) ?? DOWNLOAD_FAILED_TEXT);
    } finally {
      setDownloading(false);
    }
  };

  return (
    <div className="flex flex-col gap-1">
      <div className="flex flex-wrap items-center gap-x-3 gap-y-1">
        {agent ? <StatusBadge tone="accent">{AGENT_FILE_BADGE}</StatusBadge> : null}
        <span className="text-caption text-muted">{agent ? agentKindLabel(attachment.mimeType) : kindLabel(attachment.mimeType)}</span>
        <span className="min-w-0 truncate text-body text-ink">{attachment.filename}</span>
        <span className="font-mono text-caption text-muted">{attachment.sizeBytes === undefined ? "—" : sizeText(attachment.sizeBytes)}</span>
        <Button variant="secondary" size="sm" disabled={downloading} aria-label={`${downloading ? "Baixando…" : "Baixar"} ${attachment.filename}`} onClick={() => void download()}>
          {downloading ? "Baixando…" : "Baixar"}
        </Button>
      </div>
      {failure ? (
        <p role="alert" className="text-caption text-negative">
          {failure}
        </p>
      ) : null}
    </div>
  );
}

export function MessageAttachments({ threadId, attachments }: MessageAttachmentsProps) {
  const records = readAttachments(attachments);
  if (records.length === 0) return null;
  const ordered = [...records.filter((a) => !fromAgent(a)), ...records.filter(fromAgent)];
  return (
    <ul aria-label="Anexos da mensagem" className="flex flex-col gap-2" data-message-attachments="">
      {ordered.map((attachment) => (
        <li key={attachment.id} data-attachment-id={attachment.id}>
          {!fromAgent(attachment) && attachment.mimeType.startsWith("image/") ? (
            <ImagePreview threadId={threadId} attachment={attachment} />
          ) : (
            <DownloadableFile threadId={threadId} attachment={attachment} />
          )}
        </li>
      ))}
    </ul>
  );
}
