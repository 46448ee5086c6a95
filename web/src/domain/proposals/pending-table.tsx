// The pending proposals as a table: batches folded into one row, selection of what can still be
// approved, each row opening into its card(s), and the bar that hands the selection on.
import { useState } from "react";
import { MISSING } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { NARROW_WINDOW_QUERY, useMediaQuery } from "@/ui/table/use-media-query";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  allCheckLabel,
  approveSelectedButtonText,
  batchListingsText,
  batchTooltip,
  checkState,
  groupCheckLabel,
  groupPending,
  isSelectable,
  moreInBatchText,
  PENDING_EMPTY,
  riskSummary,
  rowEngaged,
  rowExpired,
  rowExpiresAt,
  rowLead,
  rowMembers,
  rowRisk,
  selectableIds,
  selectedProposals,
  selectionCountText,
  selectProposalLabel,
  toggleIds,
  type PendingRow,
} from "./batches";
import { proposalTitle, type Proposal } from "./proposal";
import { ProposalCard } from "./proposal-card";
import { dateTimeText, expiryText, riskRank } from "./proposal-language";
import { CompactChangeCell, KindSentence, ListingTarget, RiskBadge } from "./proposal-views";
import { TriCheckbox } from "./tri-checkbox";
import { useNow } from "./use-now";

export interface PendingProposalsTableProps {
  proposals: readonly Proposal[];
  engagedIds: ReadonlySet<string>;
  onEngage?: (proposal: Proposal) => void;
  onSettled?: () => void;
  onDismiss?: (proposalId: string) => void;
  // Receives the selected proposals that are still selectable, in list order.
  onRequestApproveSelected: (proposals: Proposal[]) => void;
  now?: number;
}

export const ENGAGED_BADGE = "Ação registrada";

interface RowContext {
  now: number;
  engaged: ReadonlySet<string>;
  selected: ReadonlySet<string>;
  expanded: ReadonlySet<string>;
  toggleSelect: (ids: string[]) => void;
  toggleExpanded: (key: string) => void;
}

function SelectCell({ row, ctx }: { row: PendingRow; ctx: RowContext }) {
  if (row.kind === "single") {
    const selectable = isSelectable(row.proposal, ctx.engaged, ctx.now);
    return (
      <TriCheckbox
        checked={selectable && ctx.selected.has(row.proposal.id)}
        disabled={!selectable}
        label={selectProposalLabel(row.proposal)}
        onChange={() => ctx.toggleSelect([row.proposal.id])}
      />
    );
  }
  const ids = selectableIds(row.members, ctx.engaged, ctx.now);
  const state = checkState(ids, ctx.selected);
  return (
    <TriCheckbox
      {...state}
      label={groupCheckLabel(ids.length > 0 ? ids.length : row.members.length, state.checked)}
      onChange={() => ctx.toggleSelect(ids)}
    />
  );
}

function ListingCell({ row }: { row: PendingRow }) {
  const lead = rowLead(row);
  return (
    <div data-pending-row={row.key} data-row-kind={row.kind} className="min-w-0 space-y-1">
      <ListingTarget targetId={lead.targetId} title={lead.targetTitle} thumbnailUrl={lead.targetThumbnailUrl} link />
      {row.kind === "group" && (
        <span className="font-mono text-caption text-muted" title={batchTooltip(proposalTitle(lead), row.members.length)} data-batch-more="">
          {moreInBatchText(row.members.length - 1)}
        </span>
      )}
    </div>
  );
}

function ChangeCell({ row }: { row: PendingRow }) {
  const lead = rowLead(row);
  if (row.kind === "single") {
    return <CompactChangeCell kind={lead.operationType} requestedChange={lead.requestedChange} previousValues={lead.previousValues} />;
  }
  return (
    <div className="text-caption">
      <KindSentence kind={lead.operationType} className="block text-caption text-ink" />
      <span className="text-muted">{batchListingsText(row.members.length)}</span>
    </div>
  );
}

function RationaleCell({ row }: { row: PendingRow }) {
  const { rationale } = rowLead(row);
  return (
    <p className="max-w-[24ch] truncate text-caption text-muted" title={rationale}>
      {rationale}
    </p>
  );
}

function RiskCell({ row, now }: { row: PendingRow; now: number }) {
  const summary = row.kind === "group" ? riskSummary(row.members) : "";
  return (
    <div className="space-y-1">
      <RiskBadge risk={rowRisk(row)} expired={rowExpired(row, now)} />
      {summary !== "" && (
        <p className="font-mono text-caption text-muted" data-risk-summary="">
          {summary}
        </p>
      )}
    </div>
  );
}

function ExpiryCell({ row, now }: { row: PendingRow; now: number }) {
  const at = rowExpiresAt(row);
  return (
    <span title={dateTimeText(at)} className={cx("text-caption whitespace-nowrap", rowExpired(row, now) ? "text-negative" : "text-ink")}>
      {expiryText(at, now)}
    </span>
  );
}

function ActionsCell({ row, ctx }: { row: PendingRow; ctx: RowContext }) {
  const open = ctx.expanded.has(row.key);
  return (
    <div className="flex items-center justify-end gap-3">
      {rowEngaged(row, ctx.engaged) && <StatusBadge tone="accent">{ENGAGED_BADGE}</StatusBadge>}
      <Button size="sm" variant="unselected" aria-expanded={open} onClick={() => ctx.toggleExpanded(row.key)}>
        {open ? "Fechar" : "Revisar"}
      </Button>
    </div>
  );
}

function columns(ctx: RowContext, header: { checked: boolean; indeterminate: boolean; disabled: boolean; toggle: () => void }): Column<PendingRow>[] {
  return [
    {
      key: "select",
      header: (
        <TriCheckbox
          checked={header.checked}
          indeterminate={header.indeterminate}
          disabled={header.disabled}
          label={allCheckLabel(header.checked)}
          onChange={header.toggle}
        />
      ),
      cell: (row) => <SelectCell row={row} ctx={ctx} />,
      headerClassName: "w-10",
    },
    { key: "listing", header: "Anúncio", cell: (row) => <ListingCell row={row} />, sort: (row) => proposalTitle(rowLead(row)) },
    {
      key: "account",
      header: "Conta",
      cell: (row) => <span className="text-caption text-ink">{rowLead(row).accountName ?? MISSING}</span>,
      sort: (row) => rowLead(row).accountName ?? null,
    },
    { key: "change", header: "Mudança", cell: (row) => <ChangeCell row={row} /> },
    { key: "rationale", header: "Justificativa", cell: (row) => <RationaleCell row={row} /> },
    { key: "risk", header: "Risco", cell: (row) => <RiskCell row={row} now={ctx.now} />, sort: (row) => riskRank(rowRisk(row)) },
    {
      key: "expires",
      header: "Expira",
      cell: (row) => <ExpiryCell row={row} now={ctx.now} />,
      sort: (row) => {
        const at = Date.parse(rowExpiresAt(row) ?? "");
        return Number.isFinite(at) ? at : null;
      },
    },
    { key: "actions", header: "", cell: (row) => <ActionsCell row={row} ctx={ctx} />, align: "right" },
  ];
}

// The cards read the table's clock, so a row and its cards agree on what expired.
function RowCards({ row, props, now }: { row: PendingRow; props: PendingProposalsTableProps; now: number }) {
  return (
    <div data-row-cards={row.key} className="space-y-3">
      {rowMembers(row).map((proposal) => (
        <ProposalCard
          key={proposal.id}
          proposal={proposal}
          onEngage={props.onEngage}
          onSettled={props.onSettled}
          onDismiss={props.onDismiss}
          now={now}
        />
      ))}
    </div>
  );
}

// The narrow layout: the same parts, stacked, with the cards under their row.
function StackedRow({ row, ctx, props }: { row: PendingRow; ctx: RowContext; props: PendingProposalsTableProps }) {
  return (
    <div data-stacked-row={row.key} className="space-y-2">
      <div className="flex items-start gap-3">
        <div className="pt-4">
          <SelectCell row={row} ctx={ctx} />
        </div>
        <div className="min-w-0 flex-1">
          <ListingCell row={row} />
        </div>
      </div>
      <p className="text-caption text-ink">{rowLead(row).accountName ?? MISSING}</p>
      <ChangeCell row={row} />
      <RationaleCell row={row} />
      <div className="flex flex-wrap items-start justify-between gap-3">
        <RiskCell row={row} now={ctx.now} />
        <ExpiryCell row={row} now={ctx.now} />
      </div>
      <ActionsCell row={row} ctx={ctx} />
      {ctx.expanded.has(row.key) && <RowCards row={row} props={props} now={ctx.now} />}
    </div>
  );
}

export function PendingProposalsTable(props: PendingProposalsTableProps) {
  const { proposals, engagedIds, onRequestApproveSelected } = props;
  const now = useNow(props.now);
  const narrow = useMediaQuery(NARROW_WINDOW_QUERY);
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());

  const rows = groupPending(proposals);
  const selectable = selectableIds(proposals, engagedIds, now);
  const chosen = selectedProposals(proposals, selected, engagedIds, now);
  const all = checkState(selectable, selected);

  const ctx: RowContext = {
    now,
    engaged: engagedIds,
    selected,
    expanded,
    toggleSelect: (ids) => setSelected((current) => toggleIds(current, ids)),
    toggleExpanded: (key) =>
      setExpanded((current) => {
        const next = new Set(current);
        if (!next.delete(key)) next.add(key);
        return next;
      }),
  };

  return (
    <div data-pending-table="" className="space-y-3">
      {chosen.length > 0 && (
        <Card kind="grade" density="compact" data-selection-bar="" className="flex flex-wrap items-center justify-between gap-3">
          <span className="text-body text-ink" role="status">
            {selectionCountText(chosen.length)}
          </span>
          <div className="flex flex-wrap gap-3">
            <Button variant="ghost" size="sm" onClick={() => setSelected(new Set())}>
              Limpar seleção
            </Button>
            <Button size="sm" onClick={() => onRequestApproveSelected(chosen)}>
              {approveSelectedButtonText(chosen.length)}
            </Button>
          </div>
        </Card>
      )}
      <DataTable
        columns={columns(ctx, { ...all, toggle: () => setSelected((current) => toggleIds(current, selectable)) })}
        rows={rows}
        rowKey={(row) => row.key}
        minWidthClassName="min-w-[860px]"
        emptyState={PENDING_EMPTY}
        initialSort={{ key: "risk", direction: "desc" }}
        renderRowDetail={narrow ? undefined : (row) => <RowCards row={row} props={props} now={now} />}
        isRowExpanded={(row) => expanded.has(row.key)}
        mobileRow={(row) => <StackedRow row={row} ctx={ctx} props={props} />}
      />
    </div>
  );
}
