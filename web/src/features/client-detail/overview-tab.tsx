// The overview tab: health and bottleneck, API consumption, growth, leading products, goals,
// waves and the screens that hold the detailed figures.
import { useQuery } from "@tanstack/react-query";
import { Link } from "react-router";
import type { Account } from "@/domain/accounts/vocabulary";
import { LineChartFrame, type ResolvedRange } from "@/ui/charts";
import { formatMoney, MISSING, shortDayLabel } from "@/ui/format";
import { SectionBoundary } from "@/ui/error-boundary";
import { QueryState } from "@/ui/query-state";
import { Card, CardLabel, CardTitle, SectionCard } from "@/ui/widgets/card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { bottleneckSourceLabel, clampScore, healthStatus, SCORE_COMPONENTS, scoreBand, severityTone } from "./client-detail-labels";
import { managementQuery } from "./client-detail-queries";
import {
  adsLinkText,
  changeBadge,
  componentText,
  coverageLines,
  GROWTH_TILES,
  manualScoreText,
  periodsText,
  scoreText,
  staleDataWarning,
} from "./client-detail-rules";
import { ApiUsageSection, GoalsSection, TopProductsSection, WavesSection } from "./overview-sections";
import type { Management } from "./management";

function HealthCard({ data }: { data: Management }) {
  const { success, health } = data;
  const score = success.score === undefined ? undefined : clampScore(success.score);
  const band = score === undefined ? undefined : scoreBand(score);
  const status = health.status === undefined ? undefined : healthStatus(health.status);
  const manual = manualScoreText(success.manualScore, success.notes);
  const coverage = coverageLines(health.coverage);
  const signals = health.signals;
  return (
    <Card kind="grade" data-health="">
      <CardTitle>Saúde da conta</CardTitle>
      <div className="mt-3 flex flex-wrap items-baseline gap-3">
        <p className="font-mono text-numeric-lg text-ink" data-score="">
          {scoreText(score)}
          <span className="text-body text-muted">/100</span>
        </p>
        {band && <StatusBadge tone={band.tone}>{band.label}</StatusBadge>}
        {status && <StatusBadge tone={status.tone}>{status.label}</StatusBadge>}
      </div>
      {manual && <p className="mt-2 text-body text-ink">{manual}</p>}
      <dl className="mt-3 grid grid-cols-[1fr_auto] gap-x-4 gap-y-1 text-body">
        {SCORE_COMPONENTS.map((c) => (
          <div key={c.key} className="contents" data-component={c.key}>
            <dt className="text-muted">{c.label}</dt>
            <dd className="font-mono text-ink tabular-nums">{componentText(success.components[c.key], c.max)}</dd>
          </div>
        ))}
      </dl>
      <h3 className="mt-4 text-label text-muted uppercase">Reputação e bloqueios</h3>
      {signals.length > 0 ? (
        <ul className="mt-1 space-y-1" data-health-signals="">
          {signals.map((signal, i) => (
            <li key={`${signal.type}-${i}`} className="flex items-baseline gap-2 text-body">
              {signal.severity && <StatusBadge tone={severityTone(signal.severity)}>{signal.severity}</StatusBadge>}
              <span>{signal.message ?? MISSING}</span>
            </li>
          ))}
        </ul>
      ) : (
        <p className="mt-1 text-body text-ink">{health.note ?? MISSING}</p>
      )}
      {coverage.length > 0 && (
        <>
          <h3 className="mt-4 text-label text-muted uppercase">Cobertura de dados</h3>
          <ul className="mt-1 space-y-1 text-body" data-coverage="">
            {coverage.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
        </>
      )}
    </Card>
  );
}

function BottleneckCard({ data }: { data: Management }) {
  const { bottleneck } = data;
  return (
    <Card kind="grade" data-bottleneck="">
      <CardTitle>Gargalo principal</CardTitle>
      {bottleneck.source !== undefined && (
        <div className="mt-2">
          <StatusBadge tone={bottleneck.source === "manual" ? "accent" : "neutral"}>{bottleneckSourceLabel(bottleneck.source)}</StatusBadge>
        </div>
      )}
      <p className="mt-2 text-body font-semibold text-ink">{bottleneck.title ?? MISSING}</p>
      <CardLabel className="mt-3">Evidência</CardLabel>
      <p className="text-body text-ink">{bottleneck.evidence ?? MISSING}</p>
      <CardLabel className="mt-3">Próximo passo recomendado</CardLabel>
      <p className="text-body text-ink">{bottleneck.recommendedNextStep ?? MISSING}</p>
    </Card>
  );
}

const CHART_SERIES = [
  { dataKey: "revenue", label: "Receita", color: "var(--accent)" },
  { dataKey: "movingAverageRevenue", label: "Média móvel (7d)", color: "var(--muted)" },
];

function GrowthSection({ data }: { data: Management }) {
  const { growth } = data;
  const { title, recommendation } = growth.summary;
  return (
    <SectionCard title="Crescimento vs. período anterior">
      <p className="font-mono text-caption text-muted">{periodsText(data.period, growth.previousPeriod)}</p>
      <LineChartFrame
        data={data.charts.salesDaily}
        variant="area"
        xKey="date"
        series={CHART_SERIES}
        xTickFormatter={shortDayLabel}
        yTickFormatter={formatMoney}
        tooltipValueFormatter={formatMoney}
        ariaLabel="Gráfico de evolução diária da receita reconhecida no período, com média móvel de 7 dias"
        emptyTitle="Sem venda no período selecionado"
      />
      <div className="mt-4 grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6" data-growth-tiles="">
        {GROWTH_TILES.map((tile) => {
          const metric = growth.metrics[tile.key];
          const badge = changeBadge(metric);
          return (
            <Card key={tile.key} kind="grade" density="compact" data-tile={tile.key}>
              <CardLabel>{tile.label}</CardLabel>
              <p className="font-mono text-numeric-lg text-ink tabular-nums">{tile.format(metric?.current)}</p>
              <p className="text-caption text-muted">{`anterior: ${tile.format(metric?.previous)}`}</p>
              <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>
            </Card>
          );
        })}
      </div>
      {(title || recommendation) && (
        <p className="mt-4 text-body text-ink" data-growth-summary="">
          {title && <strong>{`${title}.`}</strong>} {recommendation}
        </p>
      )}
    </SectionCard>
  );
}

function LinkedScreens({ data, account }: { data: Management; account: Account }) {
  const links = [
    { to: "/ads", title: "Product Ads", text: adsLinkText(data.adsCoverage) },
    { to: "/financial", title: "Financeiro", text: "Margem, TACOS, receita reconhecida e cobertura de custos." },
    { to: "/inventory", title: "Estoque", text: "Ruptura e cobertura — somente anúncios Full entram na consolidação." },
    { to: `/sinais?${new URLSearchParams({ accountId: account.id })}`, title: "Sinais", text: "Avisos e sinais abertos desta conta, já filtrados." },
    { to: "/propostas", title: "Aprovações", text: "Ações aguardando aprovação desta e das demais contas (tela própria)." },
  ];
  return (
    <SectionCard title="Métricas detalhadas em cada tela">
      <p className="text-body text-muted">
        Estas métricas não são reimplementadas aqui — cada tela é a fonte única de verdade, já com esta conta selecionada.
      </p>
      <ul className="mt-3 grid gap-3 md:grid-cols-2 xl:grid-cols-3">
        {links.map((link) => (
          <li key={link.title}>
            <Link to={link.to} className="block rounded-md border border-line p-3 hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent">
              <span className="block text-body font-semibold text-ink">{link.title}</span>
              <span className="block text-caption text-muted">{link.text}</span>
            </Link>
          </li>
        ))}
      </ul>
    </SectionCard>
  );
}

export function OverviewTab({ account, range }: { account: Account; range: ResolvedRange }) {
  const management = useQuery(managementQuery(account.id, range.dateFrom, range.dateTo));
  return (
    <div className="flex flex-col gap-6" data-overview="">
      <QueryState query={management} loadingLabel="Carregando o Raio X…" emptyTitle="Sem dados para esta conta">
        {(data) => {
          const stale = staleDataWarning(data.dataFreshness);
          return (
            <>
              {stale && (
                <p role="status" data-stale-warning="" className="rounded-md border border-warning px-4 py-2 text-body text-warning">
                  {stale}
                </p>
              )}
              <div className="grid gap-4 lg:grid-cols-2">
                <SectionBoundary>
                  <HealthCard data={data} />
                </SectionBoundary>
                <SectionBoundary>
                  <BottleneckCard data={data} />
                </SectionBoundary>
              </div>
              <ApiUsageSection accountId={account.id} />
              <GrowthSection data={data} />
              <TopProductsSection data={data} />
              <GoalsSection goals={data.goals} />
              <WavesSection waves={data.waves} />
              <LinkedScreens data={data} account={account} />
            </>
          );
        }}
      </QueryState>
    </div>
  );
}
