// Listing status, the nature tags of a listing, and the page position lines of a listing table.
import { countText } from "./date-time";
import { isText, labelOf, type Label, type LabelTable } from "./tone";

export const LISTING_STATUS: LabelTable = {
  active: { label: "Ativo", tone: "positive" },
  paused: { label: "Pausado", tone: "warning" },
  closed: { label: "Encerrado", tone: "neutral" },
  under_review: { label: "Em revisão", tone: "accent" },
  inactive: { label: "Inativo", tone: "neutral" },
};

export const listingStatus = (status: string | null | undefined): Label =>
  isText(status) ? labelOf(LISTING_STATUS, status) : { label: "—", tone: "neutral" };

export interface ListingNature {
  fulfillment?: boolean | null;
  logisticType?: string | null;
  // true, false, or null when the server does not know.
  catalogListing?: boolean | null;
  catalogProductId?: string | null;
  variationsCount?: number | null;
}

const hint = (value: string | null | undefined) => (isText(value) ? { hint: value } : {});

export function listingTags(listing: ListingNature): Label[] {
  const tags: Label[] = [];
  if (listing.fulfillment === true) tags.push({ label: "Full", tone: "accent", ...hint(listing.logisticType) });
  if (listing.catalogListing === true) tags.push({ label: "Catálogo", tone: "accent", ...hint(listing.catalogProductId) });
  const variations = listing.variationsCount ?? 0;
  if (variations > 0) {
    tags.push({ label: variations === 1 ? "1 variação" : `${countText(variations)} variações`, tone: "neutral" });
  }
  const catalogKnown = listing.catalogListing === true || listing.catalogListing === false;
  if (tags.length === 0 && catalogKnown) tags.push({ label: "Normal", tone: "neutral" });
  return tags;
}

export interface PagePosition {
  offset: number;
  returned: number;
  total: number;
}

// "101–150 de 320"; none for an empty page or list.
export function pageRangeText({ offset, returned, total }: PagePosition): string | undefined {
  if (!total || !returned) return undefined;
  return `${countText(offset + 1)}–${countText(offset + returned)} de ${countText(total)}`;
}

export function remainingCount(total: number, shown: number): number | undefined {
  if (!total) return undefined;
  return Math.max(0, total - shown);
}

// Where a catalogue listing stands in the buy box; the listings' history and the promotion impact
// both show it.
const BUY_BOX_STATUS: LabelTable = {
  winning: { label: "Ganhando o buybox", tone: "positive" },
  sharing_first_place: { label: "Dividindo o primeiro lugar", tone: "accent" },
  competing: { label: "Competindo", tone: "warning" },
  listed: { label: "Listado no catálogo", tone: "neutral" },
  not_listed: { label: "Fora do catálogo", tone: "negative" },
};

export const buyBoxStatus = (status: string): Label => labelOf(BUY_BOX_STATUS, status);
