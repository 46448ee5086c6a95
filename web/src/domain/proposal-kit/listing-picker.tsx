// A text field that finds the account's listings by MLB, SKU or name as one types, after a short
// quiet, and offers them in a list under the field.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { Input } from "@/ui/widgets/fields";
import { ListingThumbnail } from "@/ui/widgets/listing-title";
import { proposalKitKeys } from "./keys";
import {
  PICKER_CLOSE_DELAY_MS,
  PICKER_LIMIT,
  PICKER_QUIET_MS,
  pickerRowDetail,
  pickerRowTitle,
  pickerSearchText,
  pickerView,
  readPickerListings,
  type PickerListing,
} from "./listing-picker-rules";

export function listingSearchQuery(accountId: string, text: string) {
  return queryOptions({
    queryKey: proposalKitKeys.pickerSearch(accountId, text),
    queryFn: async () => readPickerListings(await panelApi.searchListings(accountId, text, PICKER_LIMIT)),
  });
}

export interface ListingPickerProps {
  accountId: string;
  value: string;
  onChange: (value: string) => void;
  // The field's accessible name (the form's label for it).
  id?: string;
  ariaLabel?: string;
  placeholder?: string;
  // With it, a picked listing is handed over and the field cleared; without, the value becomes its id.
  onPick?: (listing: PickerListing) => void;
  excludeIds?: readonly string[];
}

export function ListingPicker({ accountId, value, onChange, id, ariaLabel, placeholder = "Buscar por MLB, SKU ou nome…", onPick, excludeIds = [] }: ListingPickerProps) {
  const [focused, setFocused] = useState(false);
  const [open, setOpen] = useState(false);
  const [searchText, setSearchText] = useState<string | null>(null);
  const closing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  // Each keystroke restarts the wait.
  useEffect(() => {
    const timer = setTimeout(() => setSearchText(pickerSearchText(value)), PICKER_QUIET_MS);
    return () => clearTimeout(timer);
  }, [value]);
  useEffect(() => () => clearTimeout(closing.current), []);

  const search = useQuery({ ...listingSearchQuery(accountId, searchText ?? ""), enabled: focused && searchText !== null });
  const view = pickerView(
    searchText,
    { pending: search.isPending, error: search.error ? toApiError(search.error).message : null, listings: search.data },
    excludeIds,
  );

  const pick = (listing: PickerListing) => {
    if (onPick) {
      onPick(listing);
      onChange("");
    } else {
      onChange(listing.itemId);
    }
    setOpen(false);
  };

  return (
    <div className="relative" data-listing-picker="">
      <Input
        id={id}
        aria-label={ariaLabel}
        value={value}
        placeholder={placeholder}
        autoComplete="off"
        onChange={(event) => {
          onChange(event.target.value);
          setOpen(true);
        }}
        onFocus={() => {
          clearTimeout(closing.current);
          setFocused(true);
          setOpen(true);
        }}
        onBlur={() => {
          setFocused(false);
          closing.current = setTimeout(() => setOpen(false), PICKER_CLOSE_DELAY_MS);
        }}
      />
      {open && view.kind !== "nothing" && (
        <div data-picker-list="" className="absolute z-20 mt-1 max-h-80 w-full overflow-y-auto rounded-sm border border-line bg-surface shadow-elevacao-1">
          {view.kind === "searching" && <p className="p-3 text-caption text-muted">Buscando…</p>}
          {view.kind === "error" && (
            <p role="alert" className="p-3 text-caption text-negative">
              {view.message}
            </p>
          )}
          {view.kind === "message" && <p className="p-3 text-caption text-muted">{view.text}</p>}
          {view.kind === "rows" && (
            <ul className="divide-y divide-line">
              {view.rows.map((listing) => (
                <li key={listing.itemId}>
                  <button
                    type="button"
                    data-picker-row={listing.itemId}
                    // Pressing keeps the focus in the field, so the list is still there on release.
                    onMouseDown={(event) => event.preventDefault()}
                    onClick={() => pick(listing)}
                    className="flex w-full items-center gap-3 p-2 text-left hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
                  >
                    <ListingThumbnail url={listing.thumbnailUrl} alt={pickerRowTitle(listing)} />
                    <span className="min-w-0">
                      <span className="block truncate text-body text-ink">{pickerRowTitle(listing)}</span>
                      <span className="block font-mono text-caption text-muted">{pickerRowDetail(listing)}</span>
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
