// What the listing picker searches for and how it shows what it found.
import { id, listOf, num, object, readAnswer, text, v } from "@/api/answer";
import { formatMoney, isFiniteNumber } from "@/ui/format/numbers";

export const PICKER_MIN_CHARACTERS = 2;
export const PICKER_LIMIT = 20;
export const PICKER_QUIET_MS = 300;
export const PICKER_CLOSE_DELAY_MS = 150;

export interface PickerListing {
  itemId: string;
  title?: string | null;
  sellerSku?: string | null;
  thumbnailUrl?: string | null;
  status?: string | null;
  availableQuantity?: number | null;
  unitCost?: number | null;
}

export const LISTING_STATUS_LABELS: Readonly<Record<string, string>> = {
  active: "Ativo",
  paused: "Pausado",
  closed: "Encerrado",
  under_review: "Em revisão",
  inactive: "Inativo",
};

export const listingStatusLabel = (status: string | null | undefined) =>
  typeof status === "string" ? (Object.hasOwn(LISTING_STATUS_LABELS, status) ? LISTING_STATUS_LABELS[status] : status) : "—";

// The text to search for: trimmed, and only from two characters on.
export function pickerSearchText(text: string): string | null {
  const trimmed = text.trim();
  return [...trimmed].length >= PICKER_MIN_CHARACTERS ? trimmed : null;
}

export const pickerRowTitle = (listing: PickerListing) => listing.title?.trim() || listing.itemId;

export function pickerRowDetail(listing: PickerListing): string {
  const sku = listing.sellerSku?.trim();
  const quantity = isFiniteNumber(listing.availableQuantity) ? listing.availableQuantity : "—";
  const cost = isFiniteNumber(listing.unitCost) ? formatMoney(listing.unitCost) : "sem custo cadastrado";
  return `${listing.itemId} · ${sku ? `SKU ${sku}` : "sem SKU"} · ${listingStatusLabel(listing.status)} · ${quantity} un. · ${cost}`;
}

// A listing is picked by its id; one without it is not offered. The answer is the list itself or a
// record holding it; anything else fails the search.
const PickerRows = listOf(
  object({ itemId: id(), title: text(), sellerSku: text(), thumbnailUrl: text(), status: text(), availableQuantity: num(), unitCost: num() }),
);
export const PickerListingsAnswer = v.union([
  v.pipe(v.array(v.unknown()), PickerRows),
  v.pipe(
    object({ listings: PickerRows }),
    v.transform((a) => a.listings),
  ),
]);

export const readPickerListings = (answer: unknown): PickerListing[] => readAnswer(PickerListingsAnswer, answer);

export type PickerView =
  | { kind: "nothing" }
  | { kind: "searching" }
  | { kind: "error"; message: string }
  | { kind: "message"; text: string }
  | { kind: "rows"; rows: PickerListing[] };

export function pickerView(
  searchText: string | null,
  state: { pending: boolean; error: string | null; listings: PickerListing[] | undefined },
  excluded: readonly string[],
): PickerView {
  if (searchText === null) return { kind: "nothing" };
  if (state.error !== null) return { kind: "error", message: state.error };
  if (state.pending || state.listings === undefined) return { kind: "searching" };
  if (state.listings.length === 0) return { kind: "message", text: "Nenhum anúncio encontrado." };
  const rows = state.listings.filter((l) => !excluded.includes(l.itemId));
  if (rows.length === 0) return { kind: "message", text: "Todos os anúncios encontrados já foram escolhidos." };
  return { kind: "rows", rows };
}
