// The listing's description as last captured, or why there is none.
import { useQuery } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { flag, label, object, reads, text } from "@/api/answer";
import { formatDateTime } from "@/ui/format/dates";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { pricingKeys } from "./keys";

const DescriptionAnswer = object({ coverage: text(), plainText: label(), note: label(), fetchedAt: label(), truncated: flag() });

export function DescriptionPanel({ accountId, itemId }: { accountId: string; itemId: string }) {
  const query = useQuery({
    queryKey: pricingKeys.description(accountId, itemId),
    queryFn: () => panelApi.listingDescription(accountId, itemId).then(reads(DescriptionAnswer)),
  });
  if (query.isPending) return <p role="status" className="text-caption text-muted">Buscando descrição…</p>;
  if (query.isError) return <LoadErrorCard error={query.error} bare />;
  const d = query.data;
  const note = d.note;
  if (d.coverage === "missing") return <EmptyState title="Descrição ainda não capturada" description={note ?? undefined} />;
  const text = d.plainText;
  if (text === null) {
    return <EmptyState title="Este anúncio não tem descrição" description="Confirmado na última captura: o anúncio está publicado sem texto de descrição." />;
  }
  const fetchedAt = d.fetchedAt;
  return (
    <div className="space-y-2" data-description-panel={itemId}>
      <div className="flex flex-wrap items-center gap-2">
        <StatusBadge tone="neutral">Descrição do anúncio</StatusBadge>
        {d.truncated === true && <StatusBadge tone="warning">Texto muito longo; exibindo o início</StatusBadge>}
        {fetchedAt && <span className="text-caption text-muted">Capturada em {formatDateTime(fetchedAt)}</span>}
      </div>
      <p className="whitespace-pre-line text-body text-ink">{text}</p>
      {note && <p className="text-caption text-muted">{note}</p>}
    </div>
  );
}
