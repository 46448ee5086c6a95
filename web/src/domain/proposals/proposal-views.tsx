// The small pieces every proposal view shares: the kind's label and sentence, the change as lines
// or as a compact cell, the risk badge and the listing the proposal acts on.
import { MISSING } from "@/ui/format/numbers";
import { cx } from "@/ui/widgets/class-names";
import { ListingThumbnail, ListingTitleLine } from "@/ui/widgets/listing-title";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  changeLines,
  compactChange,
  EXPIRED_BADGE,
  kindSentence,
  kindShortLabel,
  riskLabel,
  UNTRANSLATED_FIELD_TOOLTIP,
  UNTRANSLATED_KIND_TOOLTIP,
  untranslatedFieldText,
  untranslatedKindCompact,
  untranslatedKindOnCard,
  visibleLines,
  type ChangeLine,
} from "./proposal-language";

export function KindLabel({ kind, className }: { kind: string | undefined; className?: string }) {
  return (
    <span data-kind={kind} className={className}>
      {kindShortLabel(kind)}
    </span>
  );
}

// "compact" in tables and lists, "card" on the proposal card.
export type KindSentenceVariant = "compact" | "card";

export interface KindSentenceProps {
  kind: string | undefined;
  variant?: KindSentenceVariant;
  className?: string;
}

export function KindSentence({ kind, variant = "compact", className }: KindSentenceProps) {
  const sentence = kindSentence(kind);
  if (sentence.known) {
    return (
      <span data-kind={kind} className={className}>
        {sentence.text}
      </span>
    );
  }
  if (variant === "card") {
    return (
      <span data-kind={kind} data-untranslated="" className={cx("text-warning", className)}>
        {untranslatedKindOnCard(sentence.key)}
      </span>
    );
  }
  return (
    <span data-kind={kind} data-untranslated="" title={UNTRANSLATED_KIND_TOOLTIP} className={cx("text-warning", className)}>
      {untranslatedKindCompact(sentence.key)}
    </span>
  );
}

// Screen readers hear "de <before> para <after>"; the arrow is for the eye.
export function BeforeAfter({ before, after, label }: { before?: string; after: string; label?: string }) {
  return (
    <span data-change-value="" title={label} className="inline-flex flex-wrap items-baseline gap-1">
      {before !== undefined && (
        <>
          <span className="sr-only">de </span>
          <span data-before="" className="text-muted">
            {before}
          </span>
          <span aria-hidden="true" className="text-muted">
            →
          </span>
          <span className="sr-only"> para </span>
        </>
      )}
      <span data-after="" className="font-bold text-ink">
        {after}
      </span>
    </span>
  );
}

export interface ChangeProps {
  kind: string | undefined;
  requestedChange: Readonly<Record<string, unknown>> | null | undefined;
  previousValues?: Readonly<Record<string, unknown>> | null;
}

// The table's cell: the sentence, then one field as before → after or the count of fields.
export function CompactChangeCell({ kind, requestedChange, previousValues }: ChangeProps) {
  const compact = compactChange(changeLines(requestedChange, previousValues));
  return (
    <div data-compact-change={compact.kind} className="min-w-0 text-caption">
      <KindSentence kind={kind} className="block text-caption text-ink" />
      {compact.kind === "single" && <BeforeAfter before={compact.line.before} after={compact.line.after} label={compact.line.label} />}
      {compact.kind === "count" && <span className="text-muted">{compact.text}</span>}
    </div>
  );
}

function LineValue({ line }: { line: ChangeLine }) {
  if (line.kind === "untranslated") {
    return (
      <>
        <dt className="text-caption text-warning" title={UNTRANSLATED_FIELD_TOOLTIP}>
          {untranslatedFieldText(line.field)}
        </dt>
        <dd className="font-mono text-caption break-all text-ink">{line.raw}</dd>
      </>
    );
  }
  return (
    <>
      <dt className="text-caption text-muted">{line.label}</dt>
      <dd className="text-body">
        {line.subLines ? (
          <span className="flex flex-wrap gap-x-3">
            {line.subLines.map((sub) => (
              <span key={sub.label} data-sub-line="">
                <span className="text-muted">{sub.label}</span> <span className="font-mono text-ink">{sub.value}</span>
              </span>
            ))}
          </span>
        ) : (
          <BeforeAfter before={line.before} after={line.after} />
        )}
      </dd>
    </>
  );
}

// The card's change: one plain field beside the sentence, else every visible field under it.
export function ChangeLines({ kind, requestedChange, previousValues }: ChangeProps) {
  const lines = changeLines(requestedChange, previousValues);
  const compact = compactChange(lines);
  const visible = visibleLines(lines);
  return (
    <div data-change-lines={compact.kind} className="space-y-2">
      <p className="flex flex-wrap items-baseline gap-x-2 text-body text-ink">
        <KindSentence kind={kind} variant="card" />
        {compact.kind === "single" && <BeforeAfter before={compact.line.before} after={compact.line.after} label={compact.line.label} />}
      </p>
      {compact.kind === "count" && (
        <dl className="grid grid-cols-[minmax(8rem,auto)_1fr] gap-x-4 gap-y-1">
          {visible.map((line) => (
            <LineValue key={line.field} line={line} />
          ))}
        </dl>
      )}
    </div>
  );
}

export function RiskBadge({ risk, expired = false }: { risk: string | null | undefined; expired?: boolean }) {
  const { label, tone } = riskLabel(risk);
  return (
    <span data-risk={risk ?? "normal"} className="inline-flex flex-wrap items-center gap-2">
      <StatusBadge tone={tone}>{label}</StatusBadge>
      {expired && (
        <span data-expired="">
          <StatusBadge tone="negative">{EXPIRED_BADGE}</StatusBadge>
        </span>
      )}
    </span>
  );
}

export interface ListingTargetProps {
  // Absent when the proposal did not say it: drawn as the dash, with no link.
  targetId: string | undefined;
  title?: string | null;
  thumbnailUrl?: string | null;
  sku?: string | null;
  // A link to the listings screen, searching for this listing.
  link?: boolean;
}

export function ListingTarget({ targetId, title, thumbnailUrl, sku, link = false }: ListingTargetProps) {
  const known = targetId !== undefined && targetId.trim() !== "";
  return (
    <ListingTitleLine itemId={known ? targetId : MISSING} title={title} thumbnailUrl={thumbnailUrl} sellerSku={sku} linkToListing={link && known} />
  );
}

// The card header's picture.
export const ProposalThumbnail = ListingThumbnail;
