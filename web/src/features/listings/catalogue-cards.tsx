// The two cards over the catalogue: the fee warm-up (how many listings have a margin, and the
// button that fetches the missing fees) and the channel occupancy bar.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { Link } from "react-router";
import { panelApi } from "@/api/panel";
import { readAnswer } from "@/api/answer";
import { formatCount } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, LoadErrorCard } from "@/ui/widgets/card";
import { listingsKeys } from "./keys";
import { feeCoverageText, occupancy, warmUpText, type LogisticGroups } from "./listings-rules";
import { WarmUpAnswer, type FeeCoverage } from "./listings-answers";

export function FeeWarmUpCard({ accountId, coverage }: { accountId: string; coverage: FeeCoverage }) {
  const client = useQueryClient();
  const warm = useMutation({
    mutationFn: async () => {
      const a = readAnswer(WarmUpAnswer, await panelApi.warmCategoryFees(accountId));
      return warmUpText(a.fetchedLive, a.alreadyCached, a.failed);
    },
    onSuccess: () => client.invalidateQueries({ queryKey: listingsKeys.feeCoverage(accountId) }),
    meta: { errorSubject: "Aquecimento de tarifas" },
  });
  return (
    <Card kind="pagina" data-fee-warm-up="">
      <CardTitle>{feeCoverageText(coverage.listingsWithFee, coverage.listingsTotal)}</CardTitle>
      <CardDescription muted>
        A margem precisa do preço do anúncio, de um custo cadastrado (no <Link to="/financial" className="text-accent-ink underline">Financeiro</Link>) e da
        tarifa do Mercado Livre para a categoria e o tipo de anúncio.
      </CardDescription>
      <div className="mt-3 flex flex-wrap items-center gap-3">
        <Button size="sm" variant="secondary" onClick={() => warm.mutate()} disabled={warm.isPending}>
          {warm.isPending ? "Consultando o Mercado Livre…" : "Buscar tarifas que faltam"}
        </Button>
        {warm.isSuccess && (
          <p role="status" className="text-caption text-positive">
            {warm.data}
          </p>
        )}
      </div>
      {warm.isError && <LoadErrorCard error={warm.error} bare className="mt-3" />}
    </Card>
  );
}

const SEGMENT_COLOUR = { positive: "bg-positive", accent: "bg-accent", warning: "bg-warning", negative: "bg-negative", neutral: "bg-muted", muted: "bg-muted" } as const;

export function OccupancyCard({ groups }: { groups: LogisticGroups }) {
  const o = occupancy(groups);
  return (
    <Card kind="pagina" data-occupancy="">
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <CardTitle>Ocupação por canal</CardTitle>
        <span className="text-caption text-muted">{formatCount(o.total)} anúncios da conta</span>
      </div>
      {o.total === 0 ? (
        <p className="mt-2 text-body text-muted">Nenhum anúncio sincronizado ainda.</p>
      ) : (
        <>
          <div role="img" aria-label={o.accessibleText} className="mt-3 flex h-3 w-full overflow-hidden rounded-full bg-surface-2" data-occupancy-bar="">
            {o.segments.map((segment) => (
              <span
                key={segment.key}
                title={segment.tooltip}
                data-segment={segment.key}
                className={SEGMENT_COLOUR[segment.tone]}
                style={{ width: `${segment.percent}%` }}
              />
            ))}
          </div>
          <ul className="mt-2 flex flex-wrap gap-4 text-caption text-ink">
            {o.groups.map((group) => (
              <li key={group.key} className="flex items-center gap-1.5" data-legend={group.key}>
                <span aria-hidden="true" className={`size-2 rounded-full ${SEGMENT_COLOUR[group.tone]}`} />
                {group.label}
                <span className="font-mono text-muted">{formatCount(group.count)}</span>
              </li>
            ))}
          </ul>
        </>
      )}
      {groups.note && <p className="mt-2 text-caption text-muted">{groups.note}</p>}
    </Card>
  );
}
