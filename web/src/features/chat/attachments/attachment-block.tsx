// The attachment block above the composer's text box: the queue with its actions, the drop area,
// the block's lines and the credit reservation of the uploaded files.
import type { UseQueryResult } from "@tanstack/react-query";
import type { ReactNode, RefObject } from "react";
import { Button } from "@/ui/widgets/button";
import { cx } from "@/ui/widgets/class-names";
import { CHOOSER_TYPES, isLive, itemActions, itemBytes, itemName, liveBytes, liveItems, type AttachmentQueueItem, type Intake, type ItemAction } from "./attachment-queue";
import type { AttachmentEstimate } from "./attachment-queries";
import {
  DROP_HERE_TEXT,
  EMPTY_BLOCK_TEXT,
  ESTIMATE_FAILED_TEXT,
  ESTIMATE_LOADING_TEXT,
  ITEM_STATUS,
  kindLabel,
  reservationLines,
  sizeText,
  usedText,
  waitingText,
} from "./attachment-texts";

const ACTION_LABELS: Record<ItemAction, string> = { "retry-removal": "Tentar remover de novo", retry: "Tentar de novo", remove: "Remover" };

export function AttachmentWarning({ text, onRecheck }: { text: string; onRecheck?: () => void }) {
  return (
    <div role="alert" className="flex flex-wrap items-center gap-2 text-caption text-warning" data-attachment-warning="">
      <span>{text}</span>
      {onRecheck ? (
        <Button variant="secondary" size="sm" onClick={onRecheck}>
          Verificar de novo
        </Button>
      ) : null}
    </div>
  );
}

function ItemLine({ item, intake, onAction }: { item: AttachmentQueueItem; intake: Intake; onAction: (item: AttachmentQueueItem, action: ItemAction) => void }) {
  const name = itemName(item);
  const status = item.state === "error" ? item.message : ITEM_STATUS[item.state];
  return (
    <li className="flex flex-wrap items-center gap-x-3 gap-y-1 py-1" data-attachment-item={item.state}>
      <span className="min-w-0 truncate text-body text-ink">{name}</span>
      {item.state === "uploaded" ? <span className="text-caption text-muted">{kindLabel(item.attachment.mimeType)}</span> : null}
      <span className="font-mono text-caption text-muted">{sizeText(itemBytes(item))}</span>
      <span className={cx("text-caption", item.state === "error" ? "text-negative" : "text-muted")}>{status}</span>
      <span className="ml-auto flex gap-2">
        {itemActions(item, intake).map((action) => (
          <Button key={action} variant="ghost" size="sm" aria-label={`${ACTION_LABELS[action]} ${name}`} onClick={() => onAction(item, action)}>
            {ACTION_LABELS[action]}
          </Button>
        ))}
      </span>
    </li>
  );
}

function EstimateLines({ estimate }: { estimate: UseQueryResult<AttachmentEstimate> }) {
  if (estimate.isPending) return <p className="text-caption text-muted">{ESTIMATE_LOADING_TEXT}</p>;
  if (estimate.isError || !estimate.data) return <p className="text-caption text-warning">{ESTIMATE_FAILED_TEXT}</p>;
  const { credits, attachmentCredits, balance } = estimate.data;
  const lines = reservationLines({ credits, extra: attachmentCredits, balance }, "anexo");
  return (
    <div className="flex flex-col gap-1 text-caption" data-attachment-estimate="">
      <p className="text-ink">{lines.summary}</p>
      <p className="text-muted">{lines.note}</p>
      {lines.shortfall ? <p className="text-negative">{lines.shortfall}</p> : null}
    </div>
  );
}

export interface AttachmentBlockProps {
  items: readonly AttachmentQueueItem[];
  intake: Intake;
  notice: string | null;
  dragging: boolean;
  onDragging: (dragging: boolean) => void;
  onFiles: (files: File[]) => void;
  onAction: (item: AttachmentQueueItem, action: ItemAction) => void;
  inputRef: RefObject<HTMLInputElement | null>;
  estimate: UseQueryResult<AttachmentEstimate> | null;
  warning: ReactNode;
}

export function AttachmentBlock({ items, intake, notice, dragging, onDragging, onFiles, onAction, inputRef, estimate, warning }: AttachmentBlockProps) {
  const waiting = items.filter((item) => item.state === "queued").length;
  const hasLive = items.some(isLive);
  return (
    <div
      data-attachment-block=""
      data-dragging={dragging && intake.allowed ? "" : undefined}
      className={cx("flex flex-col gap-1 rounded-sm border border-dashed px-3 py-2", dragging && intake.allowed ? "border-accent bg-accent/10" : "border-line")}
      onDragEnter={(event) => {
        event.preventDefault();
        onDragging(true);
      }}
      onDragOver={(event) => event.preventDefault()}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) onDragging(false);
      }}
      onDrop={(event) => {
        event.preventDefault();
        onDragging(false);
        onFiles(Array.from(event.dataTransfer.files));
      }}
    >
      <input
        ref={inputRef}
        type="file"
        multiple
        accept={CHOOSER_TYPES}
        hidden
        aria-hidden="true"
        tabIndex={-1}
        data-attachment-input=""
        onChange={(event) => {
          onFiles(Array.from(event.currentTarget.files ?? []));
          event.currentTarget.value = "";
        }}
      />
      {items.length === 0 ? <p className="text-caption text-muted">{dragging ? DROP_HERE_TEXT : EMPTY_BLOCK_TEXT}</p> : null}
      {items.length > 0 ? (
        <ul aria-label="Anexos desta mensagem" className="flex flex-col divide-y divide-line">
          {items.map((item) => (
            <ItemLine key={item.clientId} item={item} intake={intake} onAction={onAction} />
          ))}
        </ul>
      ) : null}
      {waiting > 0 ? <p className="text-caption text-muted">{waitingText(waiting)}</p> : null}
      {notice ? (
        <p role="status" className="text-caption text-warning" data-attachment-notice="">
          {notice}
        </p>
      ) : null}
      {hasLive ? <p className="font-mono text-caption text-muted">{usedText(liveBytes(liveItems(items)))}</p> : null}
      {estimate ? <EstimateLines estimate={estimate} /> : null}
      {warning}
    </div>
  );
}
