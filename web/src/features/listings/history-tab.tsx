// "Histórico": the listing's daily history, the buy box of a catalogue listing, and the live
// inspection of what the marketplace allows on it now (a read: nothing changes, nothing is proposed).
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { coverageSentence, hasCoveredDay } from "@/domain/listings/coverage";
import { buyBoxStatus } from "@/domain/labels/listings";
import { LineChartFrame } from "@/ui/charts/line-chart-frame";
import { formatDateTime, longDayLabel, shortDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { EmptyState, LoadErrorCard, UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { buyBoxDifference, dayMonthTime, inspectionHeadline, inventoryModeName, operationName, untranslated } from "./listings-rules";
import { buyBoxQuery, historyQuery, operationsQuery, type BuyBoxPoint } from "./listings-queries";
import { DetailSection, Figure, FIGURES, LoadingLine } from "./detail-parts";
import { NamedText, UntranslatedText } from "./untranslated-text";

const money = (value: number) => formatMoney(value);
const whole = (value: number) => formatCount(value);

// Uncovered days carry null, so each line breaks there.
const DAILY_CHARTS = [
  { key: "price", label: "Preço", color: "var(--data-1)", format: money },
  { key: "availableQty", label: "Estoque disponível", color: "var(--data-2)", format: whole },
] as const;

function DailyHistory({ meliUserId, itemId }: { meliUserId: string; itemId: string }) {
  const history = useQuery(historyQuery(meliUserId, itemId));
  if (history.isPending) return <LoadingLine label="Carregando o histórico diário do anúncio…" />;
  if (history.isError) return <LoadErrorCard error={history.error} bare />;
  const h = history.data;
  const sentence = coverageSentence(h);
  if (!hasCoveredDay(h.series)) {
    return (
      <>
        <UnmeasuredState title="Sem captura diária neste período" reason={sentence} />
        <LeftOutNote count={h.leftOut} />
      </>
    );
  }
  const last = h.series.filter((day) => day.covered).at(-1)!;
  return (
    <div className="space-y-3">
      <p className="text-body text-ink" data-coverage-line="">
        {longDayLabel(h.dateFrom)} a {longDayLabel(h.dateTo)} — {sentence}
      </p>
      <dl className={FIGURES}>
        <Figure label="Última leitura" value={longDayLabel(last.date)} />
        <Figure label="Preço" value={formatMoney(last.price)} />
        <Figure label="Estoque" value={formatCount(last.availableQty)} />
        <Figure label="Vendas acumuladas" value={formatCount(last.soldQtyTotal)} />
      </dl>
      <div className="grid gap-4 lg:grid-cols-2">
        {DAILY_CHARTS.map((chart) => (
          <LineChartFrame
            key={chart.key}
            data={h.series.map((d) => ({ date: d.date, [chart.key]: d[chart.key] }))}
            xKey="date"
            series={[{ dataKey: chart.key, label: chart.label, color: chart.color }]}
            xTickFormatter={shortDayLabel}
            yTickFormatter={chart.format}
            tooltipValueFormatter={chart.format}
            height={180}
            hideLegend
            animation="once"
            ariaLabel={chart.label}
          />
        ))}
      </div>
      <LeftOutNote count={h.leftOut} />
    </div>
  );
}

// The latest capture, whatever order the points came in.
function lastPoint(points: readonly BuyBoxPoint[]): BuyBoxPoint {
  return points.reduce((last, point) => (Date.parse(point.capturedAt) >= Date.parse(last.capturedAt) ? point : last), points[0]);
}

function BuyBoxStatusBadge({ status }: { status: string | null }) {
  if (status === null) return <StatusBadge tone="neutral">Status não informado na última captura</StatusBadge>;
  const label = buyBoxStatus(status);
  // The table shows an unknown code as itself: mark it.
  if (label.label === status) return <UntranslatedText text={untranslated(status)} />;
  return <StatusBadge tone={label.tone}>{label.label}</StatusBadge>;
}

function BuyBox({ meliUserId, itemId }: { meliUserId: string; itemId: string }) {
  const buyBox = useQuery(buyBoxQuery(meliUserId, itemId));
  if (buyBox.isPending) return <LoadingLine label="Carregando o histórico de buybox…" />;
  if (buyBox.isError) return <LoadErrorCard error={buyBox.error} bare />;
  const { coverage } = buyBox.data;
  const { rows: points, leftOut } = buyBox.data.points;
  if (coverage === "missing") {
    return (
      <UnmeasuredState
        title="Nenhuma captura de buybox para este anúncio"
        reason="A captura periódica tem um teto de itens por conta, então nem todo anúncio de catálogo é lido a cada ciclo. Isso não quer dizer que o anúncio saiu do catálogo."
      />
    );
  }
  if (points.length === 0) {
    return (
      <>
        <EmptyState title="Houve captura, mas nenhuma no período escolhido" description="Amplie o período para alcançar as capturas anteriores." />
        <LeftOutNote count={leftOut} />
      </>
    );
  }
  const last = lastPoint(points);
  const priced = points.filter((p) => p.currentPrice !== null || p.priceToWin !== null);
  return (
    <div className="space-y-3">
      <p className="flex flex-wrap items-center gap-2" data-buybox-last="">
        <BuyBoxStatusBadge status={last.status} />
        <span className="text-caption text-muted">em {dayMonthTime(last.capturedAt)}</span>
      </p>
      <dl className={FIGURES}>
        <Figure label="Preço atual" value={formatMoney(last.currentPrice)} />
        <Figure label="Preço para ganhar" value={formatMoney(last.priceToWin)} />
        <Figure label="Diferença" value={buyBoxDifference(last.currentPrice, last.priceToWin)} />
        <Figure label="Dividindo o 1º lugar com" value={formatCount(last.competitorsSharingFirstPlace)} />
      </dl>
      <LineChartFrame
        data={priced.map((p) => ({ capturedAt: p.capturedAt, currentPrice: p.currentPrice, priceToWin: p.priceToWin }))}
        xKey="capturedAt"
        series={[
          { dataKey: "currentPrice", label: "Preço atual", color: "var(--data-1)" },
          { dataKey: "priceToWin", label: "Preço para ganhar", color: "var(--data-2)" },
        ]}
        xTickFormatter={dayMonthTime}
        yTickFormatter={money}
        tooltipValueFormatter={money}
        height={200}
        animation="once"
        ariaLabel="Preço atual e preço para ganhar"
        emptyTitle="Nenhuma captura trouxe preço"
        emptyDescription="As capturas do período registraram só o status, sem preço atual nem preço para ganhar."
      />
      <LeftOutNote count={leftOut} />
    </div>
  );
}

function OperationBadge({ operation }: { operation: string }) {
  const name = operationName(operation);
  return name.known ? <StatusBadge tone="neutral">{name.text}</StatusBadge> : <NamedText name={name} />;
}

function LiveInspection({ accountId, itemId }: { accountId: string; itemId: string }) {
  const [started, setStarted] = useState(false);
  const operations = useQuery(operationsQuery(accountId, itemId, started));
  const o = operations.data;
  return (
    <div className="space-y-3">
      <p className="text-caption text-muted">Uma leitura ao vivo do anúncio, do perfil do vendedor e do estoque: não muda nada e não cria proposta.</p>
      <Button size="sm" variant="secondary" onClick={() => (started ? void operations.refetch() : setStarted(true))} disabled={operations.isFetching}>
        Inspecionar no Mercado Livre
      </Button>
      {started && operations.isPending && <LoadingLine label="Consultando o Mercado Livre…" />}
      {operations.isError && <LoadErrorCard error={operations.error} bare />}
      {o && (
        <div className="space-y-3" data-inspection="">
          <p className="flex flex-wrap items-center gap-2">
            <StatusBadge tone={o.writable ? "positive" : "warning"}>{o.writable ? "Estoque editável" : "Estoque travado"}</StatusBadge>
            <span className="text-body text-ink">{inspectionHeadline(o.writable, o.blockers.length)}</span>
          </p>
          {!o.writable && o.blockers.length > 0 && (
            <ul className="list-disc space-y-1 pl-5 text-body text-ink">
              {o.blockers.map((blocker, i) => (
                <li key={i}>{blocker}</li>
              ))}
            </ul>
          )}
          <dl className={FIGURES}>
            <Figure label="Modo de estoque" value={<NamedText name={inventoryModeName(o.mode)} />} />
            <Figure label="Situação do anúncio" value={o.status ?? "—"} />
            <Figure label="Quantidade ao vivo" value={formatCount(o.availableQuantity)} />
            <Figure label="Última atualização" value={o.lastUpdated ? formatDateTime(o.lastUpdated) : "não informada"} />
          </dl>
          {o.reason && <p className="text-caption text-muted">{o.reason}</p>}
          <div className="space-y-1">
            <h4 className="text-caption text-muted">Locais de estoque</h4>
            <ul className="space-y-1">
              {o.locations.map((l, i) => (
                <li key={i} className="flex flex-wrap items-center gap-2 text-body">
                  <StatusBadge tone="neutral">{l.type || "—"}</StatusBadge>
                  <span className="font-mono">{formatCount(l.quantity)}</span>
                  {l.storeId && <span className="text-muted">loja {l.storeId}</span>}
                  {l.networkNodeId && <span className="text-muted">nó {l.networkNodeId}</span>}
                </li>
              ))}
            </ul>
          </div>
          <div className="space-y-1">
            <h4 className="text-caption text-muted">Operações suportadas</h4>
            <p className="flex flex-wrap gap-2">
              {o.supportedOperations.map((op) => (
                <OperationBadge key={op} operation={op} />
              ))}
            </p>
          </div>
        </div>
      )}
    </div>
  );
}

export interface HistoryTabProps {
  accountId: string;
  itemId: string;
  meliUserId: string | null;
  catalogListing: boolean | null;
}

export function HistoryTab({ accountId, itemId, meliUserId, catalogListing }: HistoryTabProps) {
  return (
    <div className="space-y-6" data-history-tab={itemId}>
      {meliUserId === null ? (
        <UnmeasuredState
          title="Histórico indisponível para esta conta"
          reason="O histórico diário é consultado pelo identificador da conta no Mercado Livre, que não veio na lista de contas."
        />
      ) : (
        <>
          <DetailSection title="Histórico diário" id="daily">
            <DailyHistory meliUserId={meliUserId} itemId={itemId} />
          </DetailSection>
          {catalogListing === true && (
            <DetailSection title="Buybox do catálogo" id="buybox">
              <BuyBox meliUserId={meliUserId} itemId={itemId} />
            </DetailSection>
          )}
        </>
      )}
      <DetailSection title="O que é possível fazer neste anúncio" id="inspection">
        <LiveInspection accountId={accountId} itemId={itemId} />
      </DetailSection>
    </div>
  );
}
