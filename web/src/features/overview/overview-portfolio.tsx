// The rail (health bands and data coverage) and the portfolio: one block per client account.
import { Link } from "react-router";
import { useSelectedAccount } from "@/core/selected-account";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatCount, formatMoney, formatPercent, formatRatio, MISSING } from "@/ui/format/numbers";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { HoverCard } from "@/ui/widgets/hover-card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { TONE_TEXT } from "@/ui/widgets/tone";
import type { AccountSummary, Overview } from "./overview-model";
import {
  accountLine,
  bandCounts,
  campaignsText,
  coverageFill,
  coverageText,
  evaluatedText,
  freshnessText,
  growthText,
  healthBadgeText,
  healthBand,
  healthTooltipTitle,
  narrativeDateText,
  stateBadge,
  sumOf,
  waitingText,
} from "./overview-rules";

function CoverageBar({ label, covered, visible, name }: { label: string; covered: number | undefined; visible: number | undefined; name: string }) {
  const fill = coverageFill(covered, visible);
  return (
    <div className="flex flex-col gap-1" data-coverage={name}>
      <div className="flex justify-between text-caption">
        <span className="text-ink">{label}</span>
        <span className="font-mono text-muted">{coverageText(covered, visible)}</span>
      </div>
      <div className="h-1 rounded-full bg-surface-2">
        <div className="h-1 rounded-full bg-accent" data-fill={Math.round(fill)} style={{ width: `${fill}%` }} />
      </div>
    </div>
  );
}

export function Rail({ overview }: { overview: Overview }) {
  const counts = bandCounts(overview.accounts.rows);
  const evaluated = counts.reduce((sum, c) => sum + c.count, 0);
  const c = overview.coverage;
  return (
    <aside className="flex flex-col gap-4" data-rail="">
      <Card kind="grade" density="compact" className="flex flex-col gap-2" data-rail-card="avaliacao">
        <h2 className="text-label text-muted uppercase">Avaliação das contas</h2>
        <ul className="flex flex-col gap-1">
          {counts.map(({ band, count }) => {
            const label = healthBand(band);
            return (
              <li key={band} data-band={band} className="flex justify-between text-caption">
                <span className={TONE_TEXT[label.tone]}>{label.label}</span>
                <span className="font-mono text-ink">{count}</span>
              </li>
            );
          })}
        </ul>
        <p className="text-caption text-muted">{evaluatedText(evaluated)}</p>
      </Card>
      <Card kind="grade" density="compact" className="flex flex-col gap-3" data-rail-card="cobertura">
        <h2 className="text-label text-muted uppercase">Cobertura de dados</h2>
        <CoverageBar name="pedidos" label="Com dados de pedidos" covered={c.accountsInTotals} visible={c.accountsVisible} />
        <CoverageBar name="ads" label="Com dados de Ads" covered={c.accountsWithAds} visible={c.accountsVisible} />
      </Card>
    </aside>
  );
}

function Value({ label, value, children }: { label: string; value: React.ReactNode; children?: React.ReactNode }) {
  return (
    <div className="flex min-w-0 flex-col gap-0.5">
      <span className="text-label text-muted uppercase">{label}</span>
      <span className="font-mono text-numeric text-ink">{value}</span>
      {children}
    </div>
  );
}

function ClientBlock({ account, now }: { account: AccountSummary; now: number }) {
  const { selectAccount } = useSelectedAccount();
  const health = account.healthScore;
  const band = healthBand(health?.band);
  const state = stateBadge(account.state);
  const growth = growthText(account.revenueGrowth);
  const fresh = freshnessText(account.adsFreshness, now);
  const covered = account.coverage?.ads?.covered === true;
  const path = `/clientes/${encodeURIComponent(account.accountId)}`;
  const causes = health?.causes ?? [];
  const listings = account.listings;
  const narrative = account.healthNarrative?.text ? account.healthNarrative : undefined;
  return (
    <Card kind="grade" as="article" signal={health && band.signal} className="flex flex-col gap-4" data-client-block={account.accountId}>
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="text-heading text-ink">
            <Link to={path} className="hover:underline">
              {account.name ?? MISSING}
            </Link>
          </h3>
          <p className="text-caption text-muted">{accountLine(account)}</p>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          {health && (
            <HoverCard
              title={healthTooltipTitle(health)}
              figures={
                causes.length > 0
                  ? causes.map((c) => ({ label: c.label ?? MISSING, value: c.points === undefined ? MISSING : String(c.points) }))
                  : [{ label: "Sem causa negativa detectada", value: MISSING }]
              }
            >
              <button type="button" data-health="">
                <StatusBadge tone={band.tone}>{healthBadgeText(health)}</StatusBadge>
              </button>
            </HoverCard>
          )}
          {state && <StatusBadge tone={state.tone}>{state.label}</StatusBadge>}
          <Link to={path} className="text-caption text-accent-ink underline">
            Raio X
          </Link>
        </div>
      </header>
      <div className="grid grid-cols-2 gap-4 md:grid-cols-4" data-row="1">
        <Value label="Faturamento" value={formatMoney(account.revenue)}>
          <span className="text-caption text-muted">líquida, sem canceladas</span>
          {growth && <span className={cx("text-caption", TONE_TEXT[growth.tone])}>{growth.text}</span>}
        </Value>
        <Value label="ROAS" value={formatRatio(account.roas)}>
          <span className="text-caption text-muted">
            {covered ? `investimento ${formatMoney(account.adsInvestment)}` : "sem dados de Ads"}
            {fresh && (
              <>
                {" · "}
                <span className={fresh.warning ? "text-warning" : undefined}>{fresh.text}</span>
              </>
            )}
          </span>
        </Value>
        <Value label="TACoS" value={formatPercent(account.tacosPercent)}>
          <span className="text-caption text-muted">{covered ? "sobre a receita do período" : "sem dados de Ads"}</span>
        </Value>
        <Value
          label="Esperando você"
          value={
            <Link to={{ pathname: "/sinais", search: `?accountId=${encodeURIComponent(account.accountId)}` }} className="underline">
              {formatCount(sumOf(account.openSignals, account.pendingProposals))}
            </Link>
          }
        >
          <span className="text-caption text-muted">{waitingText(account.openSignals, account.pendingProposals)}</span>
        </Value>
      </div>
      <div className="grid grid-cols-2 gap-4 md:grid-cols-4" data-row="2">
        <Value label="Vendas hoje" value={formatCount(account.ordersToday)}>
          <span className="text-caption text-muted">{account.paidOrders === undefined ? "sem dados" : `${formatCount(account.paidOrders)} no período`}</span>
        </Value>
        <Value label="Conversão" value={formatPercent(account.conversionRate)}>
          <span className="text-caption text-muted">visitas → vendas, no período</span>
        </Value>
        <Value
          label="Anúncios"
          value={
            <Link to="/anuncios" onClick={() => selectAccount(account.accountId)} className="underline">
              {listings ? formatCount(listings.active) : "—"}
            </Link>
          }
        >
          {listings ? (
            <HoverCard
              title="Anúncios por estado"
              figures={[
                { label: "Ativos", value: formatCount(listings.active) },
                { label: "Pausados", value: formatCount(listings.paused) },
                { label: "Em risco", value: formatCount(listings.atRisk) },
              ]}
            >
              <button type="button" className={cx("text-left text-caption", (listings.atRisk ?? 0) > 0 ? "text-warning" : "text-muted")}>
                {`${formatCount(listings.paused)} pausados · ${formatCount(listings.atRisk)} em risco`}
              </button>
            </HoverCard>
          ) : (
            <span className="text-caption text-muted">sem dados</span>
          )}
        </Value>
        <Value
          label="Campanhas vigentes"
          value={
            <Link to="/promotions" onClick={() => selectAccount(account.accountId)} className="underline">
              {formatCount(sumOf(account.campaigns?.promotionsActive, account.campaigns?.adsActive))}
            </Link>
          }
        >
          <span className="text-caption text-muted">{campaignsText(account.campaigns)}</span>
        </Value>
      </div>
      {narrative && (
        <div className="flex flex-col gap-1 border-t border-line pt-3 text-caption">
          <p className="text-ink">{narrative.text}</p>
          <p className="text-muted">{narrativeDateText(narrative.generatedAt)}</p>
        </div>
      )}
      {account.stateNote && <p className="text-caption text-muted">{account.stateNote}</p>}
    </Card>
  );
}

export function ClientBlocks({ accounts, limitations, now }: { accounts: AccountSummary[]; limitations: string[]; now: number }) {
  return (
    <div className="flex flex-col gap-4">
      <h3 className="sr-only">Clientes</h3>
      {accounts.map((account) => (
        <SectionBoundary key={account.accountId}>
          <ClientBlock account={account} now={now} />
        </SectionBoundary>
      ))}
      {limitations.length > 0 && (
        <Card kind="pagina" data-limitations="">
          <h3 className="text-heading text-ink">O que estes números não cobrem</h3>
          <ul className="mt-2 list-disc pl-5 text-caption text-ink">
            {limitations.map((l) => (
              <li key={l}>{l}</li>
            ))}
          </ul>
        </Card>
      )}
    </div>
  );
}
