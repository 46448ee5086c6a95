// A listing as one line: thumbnail, title and "<itemId> · SKU <sku>".
import { ImageIcon } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";

export interface ListingTitleLineProps {
  itemId: string;
  title?: string | null;
  sellerSku?: string | null;
  thumbnailUrl?: string | null;
  linkToListing?: boolean;
}

// The listing's picture, the icon when there is none or it fails to load.
export function ListingThumbnail({ url, alt }: { url?: string | null; alt: string }) {
  const [failed, setFailed] = useState(false);
  const src = url?.trim() ?? "";
  if (src === "" || failed) {
    return (
      <span data-thumbnail="icon" className="grid size-14 shrink-0 place-items-center rounded-sm bg-surface-2 text-muted">
        <ImageIcon aria-hidden="true" className="size-5" />
      </span>
    );
  }
  return (
    <img
      data-thumbnail="image"
      src={src}
      alt={alt}
      loading="lazy"
      onError={() => setFailed(true)}
      className="size-14 shrink-0 rounded-sm bg-surface-2 object-cover"
    />
  );
}

export function listingIdLine(itemId: string, sellerSku?: string | null): string {
  const sku = sellerSku?.trim();
  return sku ? `${itemId} · SKU ${sku}` : itemId;
}

export function ListingTitleLine({ itemId, title, sellerSku, thumbnailUrl, linkToListing = false }: ListingTitleLineProps) {
  const name = title?.trim() ?? "";
  const sku = sellerSku?.trim();
  // The link holds only what its name says (the title, else the id), so a screen reader hears
  // what is shown; the id and SKU line stays beside it.
  const primary = name ? (
    <span className="line-clamp-2 text-body text-ink" title={name}>
      {name}
    </span>
  ) : (
    <span className="font-mono text-caption text-ink">{itemId}</span>
  );
  const linked = linkToListing ? (
    <Link
      to={{ pathname: "/anuncios", search: `?${new URLSearchParams({ itemId }).toString()}` }}
      aria-label={`Abrir ${name || itemId} em Anúncios`}
      className="hover:text-accent-ink"
    >
      {primary}
    </Link>
  ) : (
    primary
  );
  return (
    <div className="flex min-w-0 items-center gap-3" data-listing={itemId}>
      <ListingThumbnail url={thumbnailUrl?.trim() ?? ""} alt={name || itemId} />
      <div className="min-w-0">
        {name ? (
          <>
            {linked}
            <span className="block font-mono text-caption text-muted">{listingIdLine(itemId, sellerSku)}</span>
          </>
        ) : (
          <span className="block font-mono text-caption text-ink">
            {linked}
            {sku ? ` · SKU ${sku}` : null}
          </span>
        )}
      </div>
    </div>
  );
}
