// The pending table's rows: proposals created together (one batchId) folded into one group row,
// which proposals can be selected, the check state of the header and of each group, and the texts
// that count a selection. Pure: time comes in as `now` (epoch milliseconds).
import { MISSING } from "@/ui/format/numbers";
import { isProposalExpired, proposalTitle, type Proposal } from "./proposal";
import { riskRank } from "./proposal-language";

export type PendingRow =
  | { kind: "single"; key: string; proposal: Proposal }
  | { kind: "group"; key: string; batchId: string; members: Proposal[] };

// A batch with more than one member in the list becomes one row where its first member stands;
// a batch of one and proposals without a batch stay single rows.
export function groupPending(proposals: readonly Proposal[]): PendingRow[] {
  const batches = new Map<string, Proposal[]>();
  for (const proposal of proposals) {
    if (!proposal.batchId) continue;
    const members = batches.get(proposal.batchId);
    if (members) members.push(proposal);
    else batches.set(proposal.batchId, [proposal]);
  }
  const rows: PendingRow[] = [];
  const placed = new Set<string>();
  for (const proposal of proposals) {
    const members = proposal.batchId ? batches.get(proposal.batchId) : undefined;
    if (!members || members.length < 2) {
      rows.push({ kind: "single", key: proposal.id, proposal });
    } else if (!placed.has(proposal.batchId!)) {
      placed.add(proposal.batchId!);
      rows.push({ kind: "group", key: `batch:${proposal.batchId}`, batchId: proposal.batchId!, members });
    }
  }
  return rows;
}

export const rowMembers = (row: PendingRow): Proposal[] => (row.kind === "single" ? [row.proposal] : row.members);
export const rowLead = (row: PendingRow): Proposal => rowMembers(row)[0];

// The highest risk among the members (the first of them on a tie).
export function rowRisk(row: PendingRow): string | undefined {
  return rowMembers(row).reduce((top, p) => (riskRank(p.riskLevel) > riskRank(top) ? p.riskLevel : top), rowLead(row).riskLevel);
}

export const rowExpired = (row: PendingRow, now: number) => rowMembers(row).some((p) => isProposalExpired(p, now));

// The earliest expiry; readable ones before unreadable.
export function rowExpiresAt(row: PendingRow): string | undefined {
  const times = rowMembers(row).map((p) => ({ at: Date.parse(p.expiresAt ?? ""), text: p.expiresAt }));
  const readable = times.filter((t) => Number.isFinite(t.at)).sort((a, b) => a.at - b.at);
  return (readable[0] ?? times[0]).text;
}

export const rowEngaged = (row: PendingRow, engaged: ReadonlySet<string>) => rowMembers(row).some((p) => engaged.has(p.id));

// "<f> fiscal · <h> de risco alto", a part whose count is zero left out.
export function riskSummary(proposals: readonly Pick<Proposal, "riskLevel">[]): string {
  const fiscal = proposals.filter((p) => p.riskLevel === "fiscal").length;
  const high = proposals.filter((p) => p.riskLevel === "high").length;
  const parts: string[] = [];
  if (fiscal > 0) parts.push(`${fiscal} fiscal`);
  if (high > 0) parts.push(`${high} de risco alto`);
  return parts.join(" · ");
}

// ---- Selection ----------------------------------------------------------------------------------

export const isSelectable = (proposal: Proposal, engaged: ReadonlySet<string>, now: number) =>
  !engaged.has(proposal.id) && !isProposalExpired(proposal, now);

export function selectableIds(proposals: readonly Proposal[], engaged: ReadonlySet<string>, now: number): string[] {
  return proposals.filter((p) => isSelectable(p, engaged, now)).map((p) => p.id);
}

export interface CheckState {
  checked: boolean;
  indeterminate: boolean;
  disabled: boolean;
}

// Over the selectable ids of a group or of the whole list: checked when all are selected,
// indeterminate when some, disabled when there is none to select.
export function checkState(ids: readonly string[], selected: ReadonlySet<string>): CheckState {
  const count = ids.filter((id) => selected.has(id)).length;
  return { checked: ids.length > 0 && count === ids.length, indeterminate: count > 0 && count < ids.length, disabled: ids.length === 0 };
}

// Selects all of the ids unless all already are; then clears them.
export function toggleIds(selected: ReadonlySet<string>, ids: readonly string[]): Set<string> {
  const next = new Set(selected);
  const all = ids.length > 0 && ids.every((id) => selected.has(id));
  for (const id of ids) {
    if (all) next.delete(id);
    else next.add(id);
  }
  return next;
}

// Only proposals still selectable count as selected, in list order.
export function selectedProposals(
  proposals: readonly Proposal[],
  selected: ReadonlySet<string>,
  engaged: ReadonlySet<string>,
  now: number,
): Proposal[] {
  return proposals.filter((p) => selected.has(p.id) && isSelectable(p, engaged, now));
}

// ---- Texts --------------------------------------------------------------------------------------

export const selectionCountText = (n: number) => (n === 1 ? "1 proposta selecionada" : `${n} propostas selecionadas`);
export const approveSelectedButtonText = (n: number) => `Aprovar selecionadas (${n})`;

export function selectProposalLabel(proposal: Proposal): string {
  return `Selecionar proposta de ${proposal.accountName ?? MISSING} — ${proposalTitle(proposal)}`;
}

export const groupCheckLabel = (n: number, allSelected: boolean) =>
  allSelected ? `Desmarcar as ${n} propostas do lote` : `Selecionar as ${n} propostas do lote de uma vez`;

export const allCheckLabel = (allSelected: boolean) =>
  allSelected ? "Desmarcar todas as propostas selecionáveis" : "Selecionar todas as propostas selecionáveis";

export const moreInBatchText = (n: number) => `+${n} no lote`;
export const batchTooltip = (title: string, m: number) => `${title} — lote de ${m} propostas`;
export const batchListingsText = (m: number) => `${m} anúncios`;

export const PENDING_EMPTY = {
  title: "Nenhuma proposta pendente",
  description: "Tudo em dia. Quando uma ação de Ads, Promoções ou Estoque criar uma proposta, ela aparece aqui para aprovação.",
};

// ---- The approve-selected dialog's texts ----------------------------------------------------------

export const APPROVE_SELECTED_TITLE = "Aprovar propostas selecionadas";
export const APPROVE_SELECTED_DESCRIPTION =
  "Aprova só as propostas marcadas na tabela. Aprovar não executa — a execução continua manual, na seção de aprovadas.";

export const approveSelectedIntro = (n: number) => `Serão aprovadas ${selectionCountText(n)} desta seleção.`;
export const approveSelectedQuestion = (n: number) => `Confirma aprovar ${selectionCountText(n)} agora?`;
export const confirmApproveSelectedText = (n: number) => (n === 1 ? "Confirmar aprovação de 1 proposta" : `Confirmar aprovação de ${n} propostas`);

export const changesPriceOrPromotion = (kind: string | undefined) =>
  kind !== undefined && (kind === "listing.price.update" || kind.startsWith("promotion."));

// None when no selected proposal touches price or promotion.
export function priceOrPromotionNote(proposals: readonly Pick<Proposal, "operationType">[]): string | undefined {
  const p = proposals.filter((proposal) => changesPriceOrPromotion(proposal.operationType)).length;
  if (p === 0) return undefined;
  return `${p} destas propostas ${p > 1 ? "alteram" : "altera"} preço ou promoção — revise a lista abaixo antes de confirmar.`;
}

// None when the selection holds neither fiscal nor high-risk proposals.
export function batchRiskNote(proposals: readonly Pick<Proposal, "riskLevel">[]): string | undefined {
  const summary = riskSummary(proposals);
  return summary === "" ? undefined : `Risco do lote: ${summary} — confira cada uma na lista abaixo antes de confirmar.`;
}
