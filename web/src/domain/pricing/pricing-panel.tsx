// The price simulation of one listing: today's margin, the cost and fee it comes from, and the
// price that would keep a target margin. A simulation only: the real price changes through a
// proposal with human approval.
import { useQuery } from "@tanstack/react-query";
import { useId, useState, type ReactNode } from "react";
import { Link } from "react-router";
import { panelApi } from "@/api/panel";
import { formatMoney, formatPercent } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { LoadErrorCard } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { pricingKeys } from "./keys";
import { feeBadge, pricingBlocker, readPricing, readTargetMargin, suggestedPrice, taxAtCurrentPrice, type PricedListing } from "./pricing-rules";

export interface PricingPanelProps {
  accountId: string;
  itemId: string;
  // In the finance centre the cost editor opens in place; elsewhere a link leads there.
  onOpenCostEditor?: () => void;
}

function Line({ label, value, hint }: { label: string; value: string; hint?: string }) {
  return (
    <div className="flex justify-between gap-4 text-body">
      <dt className="text-muted">
        {label}
        {hint && <span className="ml-1 text-caption">({hint})</span>}
      </dt>
      <dd className="font-mono text-ink">{value}</dd>
    </div>
  );
}

function Group({ title, children, badge, note }: { title: string; children: ReactNode; badge?: ReactNode; note?: string }) {
  return (
    <section className="space-y-1 rounded-md border border-line p-3">
      <div className="flex flex-wrap items-center gap-2">
        <h4 className="text-label text-ink">{title}</h4>
        {badge}
      </div>
      <dl className="space-y-1">{children}</dl>
      {note && <p className="text-caption text-muted">{note}</p>}
    </section>
  );
}

function SuggestedPrice({ itemId, pricing }: { itemId: string; pricing: PricedListing }) {
  const fieldId = useId();
  const [margin, setMargin] = useState(pricing.desiredMarginRatePercent === null ? "" : String(pricing.desiredMarginRatePercent));
  const target = readTargetMargin(margin);
  const result = target.ok ? suggestedPrice(pricing, target.value) : null;
  const problem = !target.ok ? target.error : result && !result.ok ? result.reason : null;
  return (
    <section className="space-y-2 rounded-md border border-line p-3" data-suggested-price="">
      <h4 className="text-label text-ink">Preço sugerido para a margem alvo</h4>
      <div className="flex flex-wrap items-center gap-2">
        <label htmlFor={fieldId} className="text-caption text-muted">
          Margem alvo (%)
        </label>
        <Input id={fieldId} aria-label={`Margem alvo para ${itemId}`} inputMode="decimal" value={margin} onChange={(event) => setMargin(event.target.value)} className="h-8 w-24" />
      </div>
      {result?.ok && target.ok && (
        <p className="text-body text-ink">
          <span className="font-mono text-heading" data-price="">
            {formatMoney(result.price)}
          </span>{" "}
          para manter {formatPercent(target.value, 1)} de margem, com a comissão e o imposto de hoje.
        </p>
      )}
      {problem && (
        <p role="alert" className="rounded-md border border-negative p-2 text-body text-negative">
          {problem}
        </p>
      )}
    </section>
  );
}

function Priced({ itemId, pricing }: { itemId: string; pricing: PricedListing }) {
  const fee = feeBadge(pricing.feeSource, pricing.feeFetchedAt);
  const left =
    pricing.currentMarginAmount === null
      ? "não calculável"
      : `${formatMoney(pricing.currentMarginAmount)}${pricing.currentMarginPercent === null ? "" : ` (${formatPercent(pricing.currentMarginPercent, 1)})`}`;
  const total = pricing.totalUnitCost ?? pricing.unitCost + pricing.packagingCost + pricing.handlingCost;
  return (
    <div className="space-y-3">
      <p className="text-caption text-muted">
        Simulação — nenhum valor aqui é enviado à MELI. Para mudar o preço de verdade, use a proposta de alteração de preço existente, com aprovação humana.
      </p>
      <dl className="grid gap-1 sm:grid-cols-2">
        <Line label="Preço atual" value={formatMoney(pricing.currentPrice)} />
        <Line label="Quanto sobra hoje" value={left} />
      </dl>
      <div className="grid gap-3 lg:grid-cols-2">
        <Group title="Custo aberto por unidade">
          <Line label="Produto" value={formatMoney(pricing.unitCost)} />
          <Line label="Embalagem" value={formatMoney(pricing.packagingCost)} />
          <Line label="Manuseio" value={formatMoney(pricing.handlingCost)} />
          <Line label="Custo total por unidade (sem imposto)" value={formatMoney(total)} />
        </Group>
        <Group
          title="Comissão do Mercado Livre"
          note={
            pricing.commissionFixedFee > 0
              ? `Inclui taxa fixa de ${formatMoney(pricing.commissionFixedFee)} neste preço — a MELI cobra taxa fixa adicional em itens de preço baixo.`
              : "Sem taxa fixa neste preço."
          }
          badge={
            <span title={fee.tooltip}>
              <StatusBadge tone="accent">{fee.text}</StatusBadge>
            </span>
          }
        >
          <Line label="Percentual" value={formatPercent(pricing.commissionPercent, 1)} />
          <Line label="Valor no preço atual" value={formatMoney(pricing.commissionAmountAtCurrentPrice)} />
        </Group>
        <Group title="Imposto sobre o preço atual">
          <Line label="Percentual" hint={pricing.taxRateSource === "product" ? "do produto" : "padrão da conta"} value={formatPercent(pricing.taxRatePercent, 1)} />
          <Line label="Valor no preço atual" value={formatMoney(taxAtCurrentPrice(pricing))} />
        </Group>
        <Group title="Markup atual">
          <Line
            label="Markup"
            value={
              pricing.markupPercent === null ? "não calculável (custo total é zero)" : `${formatPercent(pricing.markupPercent, 1)} · ${formatMoney(pricing.markupAmount)}`
            }
          />
        </Group>
      </div>
      <SuggestedPrice itemId={itemId} pricing={pricing} />
    </div>
  );
}

export function PricingPanel({ accountId, itemId, onOpenCostEditor }: PricingPanelProps) {
  const query = useQuery({
    queryKey: pricingKeys.pricing(accountId, itemId),
    queryFn: async () => readPricing(await panelApi.pricing(accountId, itemId)),
  });
  if (query.isPending) return <p role="status" className="text-caption text-muted">Calculando preço…</p>;
  if (query.isError) return <LoadErrorCard error={query.error} bare />;
  const pricing = query.data;
  return (
    <div data-pricing-panel={itemId} className="space-y-3">
      {pricing.priced ? (
        <Priced itemId={itemId} pricing={pricing} />
      ) : (
        <>
          <p className="text-body text-ink">Este anúncio ainda não pode ser precificado.</p>
          {pricing.missing.map((reason) => {
            const blocker = pricingBlocker(reason);
            return (
              <div key={reason} className="rounded-md border border-warning p-3" data-blocker={reason}>
                <p className="text-label text-warning">{blocker.title}</p>
                {blocker.description && <p className="text-caption text-ink">{blocker.description}</p>}
              </div>
            );
          })}
          {pricing.missing.includes("product_cost") &&
            (onOpenCostEditor ? (
              <Button size="sm" onClick={onOpenCostEditor}>
                Definir custo
              </Button>
            ) : (
              <Link to="/financial" className="text-body text-accent-ink underline">
                Definir custo no Financeiro →
              </Link>
            ))}
        </>
      )}
    </div>
  );
}
