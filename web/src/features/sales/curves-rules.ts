// The curves table's rows: search and tag applied in the page, largest 90-day revenue first.
import { listingClassificationTags } from "@/domain/labels/classification";
import type { ClassifiedListingRow } from "@/domain/sales/records";

export const CURVES_PAGE_SIZE = 20;

export function curvesRows(listings: readonly ClassifiedListingRow[], search: string, tag: string): ClassifiedListingRow[] {
  const needle = search.trim().toLowerCase();
  return listings
    .filter((row) => needle === "" || `${row.itemId ?? ""} ${row.title ?? ""}`.toLowerCase().includes(needle))
    .filter((row) => tag === "" || listingClassificationTags(row).some((t) => t.value === tag))
    .sort((a, b) => (b.revenue90d ?? -Infinity) - (a.revenue90d ?? -Infinity));
}
