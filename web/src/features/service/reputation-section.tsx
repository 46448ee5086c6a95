// The account's reputation over the chosen period: its evolution and tier, the official tier and
// quality requirements with what is missing, the summary cards and the two claim charts.
import { useQuery } from "@tanstack/react-query";
import { motion } from "motion/react";
import { BarChartFrame, LineChartFrame, Sparkline, type ResolvedRange } from "@/ui/charts";
import { SectionBoundary } from "@/ui/error-boundary";
import { shortDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney, formatPercent, isFiniteNumber } from "@/ui/format/numbers";
import { staggeredRise } from "@/ui/motion";
import { QueryState } from "@/ui/query-state";
import { Card, CardDescription, CardLabel, CardMetric, SectionCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { ReputationOverview, TierRequirements } from "./service-answers";
import { reputationOverviewQuery } from "./service-queries";
import {
  accountStatusBadge,
  claimedProductLabel,
  evaluationWindowText,
  levelTone,
  QUALITY_CARDS,
  qualityNote,
  qualityStatus,
  REQUIREMENT_STATUS,
  SELLER_TIERS,
  thermometerText,
  tierBarPercent,
  tierBarText,
  tierIndex,
  tierProgress,
} from "./service-rules";

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <CardLabel>{label}</CardLabel>
      <p className="font-mono text-heading text-ink tabular-nums">{value}</p>
    </div>
  );
}

function Evolution({ overview }: { overview: ReputationOverview }) {
  const reputation = overview.reputation;
  const available = reputation?.available === true;
  const index = tierIndex(reputation?.powerSellerStatus);
  const status = accountStatusBadge(reputation?.accountStatus);
  const negative = reputation?.transactions?.ratings?.negative;
  return (
    <SectionCard title="Evolução de reputação">
      <div className="space-y-3" data-reputation-evolution="">
        <p className="text-body text-ink">{thermometerText(reputation)}</p>
        <div className="flex flex-wrap gap-3">
          {available && reputation?.levelLabel ? <StatusBadge tone={levelTone(reputation.levelId)}>{reputation.levelLabel}</StatusBadge> : null}
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        </div>
        {available ? (
          <div className="space-y-1">
            <div role="img" aria-label={tierBarText(index)} data-tier-bar={tierBarPercent(index)} className="h-2 w-full rounded-full bg-line">
              <div className="h-2 rounded-full bg-accent" style={{ width: `${tierBarPercent(index)}%` }} />
            </div>
            <ol className="grid grid-cols-4 text-caption">
              {SELLER_TIERS.map((tier, i) => (
                <li key={tier.key} data-reached={i <= index} className={cx(i <= index ? "font-semibold text-ink" : "text-muted")}>
                  {tier.label}
                </li>
              ))}
            </ol>
          </div>
        ) : (
          <p className="text-caption text-muted">Ressincronize o atendimento depois que a conta tiver sincronizado a reputação na MELI.</p>
        )}
        {reputation?.nextTier?.reason ? <p className="text-body text-muted">{reputation.nextTier.reason}</p> : null}
        <div className="flex flex-wrap gap-6">
          <Figure label="Reclamações no período" value={formatCount(overview.claims?.total)} />
          <Figure label="Mediações no período" value={formatCount(overview.mediations?.total)} />
          {available && reputation?.transactions ? (
            <Figure label="Avaliações negativas" value={formatCount(negative)} />
          ) : null}
        </div>
      </div>
    </SectionCard>
  );
}

function Requirements({ requirements }: { requirements: TierRequirements }) {
  const sales = requirements.accountSalesInWindow ?? {};
  const ceilings = requirements.qualityRequirements ?? {};
  const tiers = requirements.tiers;
  return (
    <>
      <SectionCard title="Requisitos oficiais de patamar (MELI)">
        <div className="space-y-3" data-tier-requirements="">
          <p className="text-body text-muted">{evaluationWindowText(requirements.evaluationWindow)}</p>
          <table className="w-full text-body">
            <thead>
              <tr className="border-b border-line text-left text-label text-muted uppercase">
                <th scope="col" className="py-2">Patamar</th>
                <th scope="col" className="py-2">Vendas exigidas</th>
                <th scope="col" className="py-2">Faturamento exigido</th>
                <th scope="col" className="py-2">Status</th>
              </tr>
            </thead>
            <tbody>
              {tierProgress(tiers.rows, sales).map(({ tier, status, salesGap, revenueGap }, index) => (
                <tr key={`${index}-${tier.key ?? ""}`} data-tier={tier.key} className="border-b border-line last:border-b-0">
                  <td className="py-2">{tier.label ?? "—"}</td>
                  <td className="py-2 font-mono tabular-nums">
                    {formatCount(tier.minSales)}
                    {status === "not_met" && salesGap > 0 ? ` (faltam ${formatCount(salesGap)})` : ""}
                  </td>
                  <td className="py-2 font-mono tabular-nums">
                    {formatMoney(tier.minRevenue)}
                    {status === "not_met" && revenueGap > 0 ? ` (faltam ${formatMoney(revenueGap)})` : ""}
                  </td>
                  <td className="py-2">
                    <StatusBadge tone={REQUIREMENT_STATUS[status].tone}>{REQUIREMENT_STATUS[status].label}</StatusBadge>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
          <LeftOutNote count={tiers.leftOut} />
          <p className="text-caption text-muted">
            {`Vendas no período: ${formatCount(sales.count)} · Volume na régua da MELI: ${formatMoney(sales.revenue)}. ${sales.note ?? ""}`.trim()}
          </p>
        </div>
      </SectionCard>
      <SectionCard title="Requisitos de qualidade (mesmo teto nos 3 patamares)">
        <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-4" data-quality-cards="">
          {QUALITY_CARDS.map((card) => {
            const reading = requirements.accountQuality?.[card.key];
            const max = ceilings[card.max];
            const status = qualityStatus(reading, max);
            const note = qualityNote(card.note, reading);
            const shown = reading?.available === true && isFiniteNumber(reading.value) ? formatPercent(reading.value, 2) : "—";
            return (
              <Card key={card.key} kind="grade" density="compact" data-quality={card.key} className="space-y-1">
                <CardLabel>{card.label}</CardLabel>
                <p className="font-mono text-heading text-ink tabular-nums">{shown}</p>
                <p className="text-caption text-muted">{`Exigido: menos de ${formatPercent(max, 1)}`}</p>
                <StatusBadge tone={REQUIREMENT_STATUS[status].tone}>{REQUIREMENT_STATUS[status].label}</StatusBadge>
                {note ? <p className="text-caption text-muted">{note}</p> : null}
              </Card>
            );
          })}
        </div>
        <p className="mt-3 text-caption text-muted">
          {`Idade da conta (mais de ${formatCount(ceilings.minAccountAgeMonths)} meses), documentos de identidade e contato e comprovação ` +
            "fiscal também são exigidos nos três patamares, mas não aparecem aqui como progresso."}
          {requirements.source ? ` ${requirements.source}` : ""}
        </p>
      </SectionCard>
    </>
  );
}

function SummaryCards({ overview }: { overview: ReputationOverview }) {
  const claimsByDay = overview.claims?.byDay.rows ?? [];
  const lateByDay = overview.lateShipments?.byDay;
  const cards = [
    {
      id: "claims",
      label: "Reclamações",
      total: overview.claims?.total,
      spark: <Sparkline rows={claimsByDay} dataKey="claims" color="var(--negative)" ariaLabel="Reclamações por dia" emptyLabel="Sem reclamação no período" />,
      note: "No período selecionado.",
    },
    {
      id: "mediations",
      label: "Mediações",
      total: overview.mediations?.total,
      spark: <Sparkline rows={claimsByDay} dataKey="mediations" color="var(--warning)" ariaLabel="Mediações por dia" emptyLabel="Sem mediação no período" />,
      note: "Reclamação escalada para mediação direta da Mercado Livre.",
    },
    {
      id: "late",
      label: "Envios atrasados (estado atual)",
      total: overview.lateShipments?.total,
      spark: (
        <Sparkline rows={lateByDay?.rows ?? []} dataKey="count" ariaLabel="Envios atrasados por dia" emptyLabel="Sem envio atrasado no período" />
      ),
      note: overview.lateShipments?.note,
      leftOut: lateByDay?.leftOut ?? 0,
    },
  ];
  return (
    <div className="grid gap-3 md:grid-cols-3" data-summary-cards="">
      {cards.map((card, index) => (
        <motion.div key={card.id} {...staggeredRise(index)}>
          <Card kind="grade" density="compact" data-summary={card.id} className="space-y-1">
            <CardLabel>{card.label}</CardLabel>
            <CardMetric value={formatCount(card.total)} />
            {card.spark}
            {card.note ? <CardDescription muted>{card.note}</CardDescription> : null}
            <LeftOutNote count={card.leftOut ?? 0} />
          </Card>
        </motion.div>
      ))}
    </div>
  );
}

function Charts({ overview }: { overview: ReputationOverview }) {
  const byDay = overview.claims?.byDay;
  const byProduct = overview.claims?.byProduct;
  const bars = (byProduct?.rows ?? []).map((p) => ({ label: claimedProductLabel(p.title, p.mlb), count: p.count ?? null }));
  return (
    <div className="grid gap-4 xl:grid-cols-2">
      <SectionCard title="Reclamações por dia">
        <LineChartFrame
          data={byDay?.rows ?? []}
          xKey="date"
          series={[
            { dataKey: "claims", label: "Reclamações", color: "var(--negative)" },
            { dataKey: "mediations", label: "Mediações", color: "var(--warning)" },
          ]}
          xTickFormatter={shortDayLabel}
          height={224}
          animation="once"
          ariaLabel="Reclamações e mediações por dia"
          emptyTitle="Sem reclamação no período"
          emptyDescription="Nenhuma reclamação sincronizada no período selecionado."
        />
        <LeftOutNote count={byDay?.leftOut ?? 0} />
      </SectionCard>
      <SectionCard title="Reclamações por produto">
        <BarChartFrame
          data={bars}
          categoryKey="label"
          layout="horizontal"
          series={[{ dataKey: "count", label: "Reclamações", color: "var(--negative)" }]}
          height={224}
          ariaLabel="Reclamações por produto"
          emptyTitle="Sem reclamação por produto"
        />
        <LeftOutNote count={byProduct?.leftOut ?? 0} />
      </SectionCard>
    </div>
  );
}

export function ReputationSection({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const overview = useQuery(reputationOverviewQuery(accountId, range));
  if (overview.isPending) return <SkeletonCardStack cards={3} />;
  return (
    <QueryState query={overview} emptyTitle="Reputação sem leitura">
      {(data) => (
        <div className="space-y-4" data-reputation="">
          <Evolution overview={data} />
          {data.reputation?.tierRequirements ? <Requirements requirements={data.reputation.tierRequirements} /> : null}
          <SectionBoundary>
            <SummaryCards overview={data} />
          </SectionBoundary>
          <Charts overview={data} />
        </div>
      )}
    </QueryState>
  );
}
