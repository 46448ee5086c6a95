// The columns every listing table of the sales screens starts with: the box that chooses the row
// for the chat, and the listing itself linking to its screen.
import type { Column } from "@/ui/table/data-table";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { handOverToChat, listingsHandOverText, type HandOverAccount } from "./hand-over";
import { selectableIds } from "./row-selection";
import { HeaderCheck, RowCheck } from "./selection-bar";
import type { RowSelection } from "./use-row-selection";

export interface ListingRow {
  itemId: string | null;
  title: string | null;
  sellerSku?: string | null;
  thumbnailUrl: string | null;
}

export const listingRowLabel = (row: ListingRow) => row.title ?? row.itemId ?? "anúncio sem código";

export const listingRowKey = (row: ListingRow) => row.itemId ?? listingRowLabel(row);

// The header box works on the rows shown, the page.
export function selectionColumn<Row extends ListingRow>(pageRows: readonly Row[], selection: RowSelection): Column<Row> {
  const pageIds = selectableIds(pageRows.map((row) => ({ id: row.itemId, label: listingRowLabel(row) })));
  return {
    key: "select",
    header: <HeaderCheck pageIds={pageIds} selection={selection} />,
    cell: (row) => <RowCheck row={{ id: row.itemId, label: listingRowLabel(row) }} selection={selection} />,
  };
}

export function listingColumn<Row extends ListingRow>(): Column<Row> {
  return {
    key: "listing",
    header: "Anúncio",
    cell: (row) =>
      row.itemId ? (
        <ListingIdentityCell itemId={row.itemId} title={row.title} sellerSku={row.sellerSku} thumbnailUrl={row.thumbnailUrl} linkToListing />
      ) : (
        <span className="text-muted">{listingRowLabel(row)}</span>
      ),
    exportValue: (row) => row.itemId,
  };
}

// The chosen listings to the chat; nothing happens without any.
export function analyseListings(selection: RowSelection, account: HandOverAccount | null, screen: string, navigate: (path: string) => void): void {
  const ids = [...selection.selected];
  if (ids.length === 0) return;
  handOverToChat(listingsHandOverText(ids, account, screen), navigate);
}
