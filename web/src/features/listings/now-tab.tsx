// "Agora": pending proposals, traffic, ads, channel, sibling listings and active promotions.
import { useQuery } from "@tanstack/react-query";
import { Link } from "react-router";
import { expiryText, expiryTooltip, kindSentence, RiskBadge, useNow } from "@/domain/proposals";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  conversionText,
  fundingBadge,
  logisticName,
  medianText,
  organisationBadge,
  pendingBadgeText,
  roasText,
  untranslated,
  UNTRANSLATED_OPERATION_TOOLTIP,
} from "./listings-rules";
import { detailPendingQuery, detailQuery, type ListingDetail } from "./listings-queries";
import { DetailSection, Figure, FIGURES, LoadingLine } from "./detail-parts";
import { NamedText, UntranslatedText } from "./untranslated-text";

function PendingProposals({ accountId, itemId }: { accountId: string; itemId: string }) {
  const pending = useQuery(detailPendingQuery(accountId, itemId));
  const now = useNow();
  const proposals = pending.data?.rows ?? [];
  const leftOut = pending.data?.leftOut ?? 0;
  if (proposals.length === 0 && leftOut === 0) return null;
  return (
    <DetailSection title={pendingBadgeText(proposals.length)} id="pending">
      <ul className="space-y-1">
        {proposals.map((p) => {
          const sentence = kindSentence(p.operationType);
          return (
            <li key={p.id} className="flex flex-wrap items-center gap-2 text-body" data-proposal={p.id}>
              <RiskBadge risk={p.riskLevel} />
              {sentence.known ? (
                <span className="text-ink">{sentence.text}</span>
              ) : (
                <UntranslatedText text={untranslated(sentence.key)} tooltip={UNTRANSLATED_OPERATION_TOOLTIP} />
              )}
              {p.expiresAt && (
                <span className="text-caption text-muted" title={expiryTooltip(p.expiresAt)}>
                  {expiryText(p.expiresAt, now)}
                </span>
              )}
            </li>
          );
        })}
      </ul>
      <LeftOutNote count={leftOut} />
      <Link to="/propostas" className="text-caption text-accent-ink underline">
        Ver na fila de Aprovações →
      </Link>
    </DetailSection>
  );
}

function Traffic({ traffic }: { traffic: ListingDetail["traffic"] }) {
  return (
    <DetailSection title="Visitas, vendas e conversão" id="traffic">
      <dl className={FIGURES}>
        <Figure label="Visitas no período" value={traffic.visitsMeasured ? formatCount(traffic.visits) : "sem leitura"} />
        <Figure label="Pedidos" value={formatCount(traffic.orders)} />
        <Figure label="Faturamento (bruto)" value={formatMoney(traffic.grossRevenue)} />
        <Figure
          label="Conversão estimada"
          value={conversionText(traffic.conversionRate, traffic.visitsMeasured)}
          note={medianText(traffic.accountMedianConversionRate, traffic.accountMedianItemsMeasured)}
        />
      </dl>
    </DetailSection>
  );
}

function Ads({ ads }: { ads: ListingDetail["ads"] }) {
  return (
    <DetailSection title="Ads" id="ads">
      {ads.dataAvailable ? (
        <dl className={FIGURES}>
          <Figure label="Investimento" value={formatMoney(ads.spend)} />
          <Figure label="Receita atribuída" value={formatMoney(ads.attributedRevenue)} />
          <Figure label="ROAS" value={roasText(ads.roas)} />
          <Figure label="Unidades atribuídas" value={formatCount(ads.attributedUnits)} />
        </dl>
      ) : (
        <p className="text-body text-muted">{ads.unavailableReason ?? "—"}</p>
      )}
    </DetailSection>
  );
}

function Channel({ channel }: { channel: ListingDetail["channel"] }) {
  const logistic = logisticName(channel.logisticType);
  const group = channel.groupLabel ?? "Não informado";
  return (
    <DetailSection title="Canal de envio" id="channel">
      <p className="flex flex-wrap items-center gap-2">
        <StatusBadge tone="neutral">{group}</StatusBadge>
        {logistic.text !== group && (
          <span className="text-body text-muted">
            <NamedText name={logistic} />
          </span>
        )}
      </p>
    </DetailSection>
  );
}

function Siblings({ siblings }: { siblings: ListingDetail["siblings"] }) {
  const rows = siblings.items.rows;
  return (
    <DetailSection title="Anúncios irmãos do mesmo SKU" id="siblings">
      {siblings.note && <p className="text-caption text-muted">{siblings.note}</p>}
      {!siblings.note && rows.length === 0 && <p className="text-body text-muted">Nenhum outro anúncio ativo com este SKU.</p>}
      {rows.length > 0 && (
        <table className="w-full text-body">
          <thead className="text-left text-caption text-muted">
            <tr>
              <th className="py-1 font-normal">Anúncio</th>
              <th className="py-1 text-right font-normal">Preço</th>
              <th className="py-1 text-right font-normal">Visitas</th>
              <th className="py-1 text-right font-normal">Pedidos</th>
              <th className="py-1 text-right font-normal">Conversão</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((s) => (
              <tr key={s.itemId} className="border-t border-line">
                <td className="py-1">
                  <span className="text-ink">{s.title ?? s.itemId}</span> <span className="font-mono text-caption text-muted">{s.itemId}</span>
                </td>
                <td className="py-1 text-right font-mono">{formatMoney(s.price)}</td>
                <td className="py-1 text-right font-mono">{s.visitsMeasured ? formatCount(s.visits) : "sem leitura"}</td>
                <td className="py-1 text-right font-mono">{formatCount(s.orders)}</td>
                <td className="py-1 text-right font-mono">{conversionText(s.conversionRate, true)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <LeftOutNote count={siblings.items.leftOut} />
    </DetailSection>
  );
}

function Promotions({ promotions }: { promotions: ListingDetail["promotions"] }) {
  return (
    <DetailSection title="Promoções ativas agora" id="promotions">
      {promotions.items.rows.length === 0 ? (
        <p className="text-body text-muted">Nenhuma promoção ativa encontrada na última leitura.</p>
      ) : (
        <ul className="space-y-1">
          {promotions.items.rows.map((p, i) => {
            const organisation = organisationBadge(p.organizedBy);
            const funding = fundingBadge(p.funding);
            return (
              <li key={i} className="flex flex-wrap items-center gap-2 text-body">
                <StatusBadge tone={organisation.tone}>{organisation.label}</StatusBadge>
                <StatusBadge tone={funding.tone}>{funding.label}</StatusBadge>
                <span className="text-ink">{p.label}</span>
                {p.name && <span className="text-muted">— {p.name}</span>}
              </li>
            );
          })}
        </ul>
      )}
      <LeftOutNote count={promotions.items.leftOut} />
      {promotions.collectionNote && <p className="text-caption text-muted">{promotions.collectionNote}</p>}
    </DetailSection>
  );
}

export function NowTab({ accountId, itemId }: { accountId: string; itemId: string }) {
  const detail = useQuery(detailQuery(accountId, itemId));
  return (
    <div className="space-y-5" data-now-tab={itemId}>
      <PendingProposals accountId={accountId} itemId={itemId} />
      {detail.isPending ? (
        <LoadingLine label="Carregando o detalhe do anúncio…" />
      ) : detail.isError ? (
        <LoadErrorCard error={detail.error} bare />
      ) : (
        <>
          <Traffic traffic={detail.data.traffic} />
          <Ads ads={detail.data.ads} />
          <Channel channel={detail.data.channel} />
          <Siblings siblings={detail.data.siblings} />
          <Promotions promotions={detail.data.promotions} />
        </>
      )}
    </div>
  );
}
