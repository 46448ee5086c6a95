// The headline of the sales overview: the period's revenue and five compact figures, each with how
// it changed.
import { motion } from "motion/react";
import { staggeredRise } from "@/ui/motion";
import { Card, CardLabel, CardMetric } from "@/ui/widgets/card";
import { HoverCard } from "@/ui/widgets/hover-card";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { TONE_TEXT } from "@/ui/widgets/tone";
import type { ChangeText } from "@/domain/sales/change-text";
import { headlineFigures, salesState } from "./sales-rules";
import type { SalesOverview } from "./sales-queries";

function ChangeLine({ change }: { change: ChangeText }) {
  return (
    <p data-change={change.tone} className={`font-mono text-caption ${change.tone === "neutral" ? "text-muted" : TONE_TEXT[change.tone]}`}>
      {change.text}
    </p>
  );
}

export function Headline({ overview }: { overview: SalesOverview }) {
  const { main, cards } = headlineFigures({
    state: overview.state,
    previousExplicit: overview.period.previousExplicit,
    totals: overview.totals,
    checkedListings: overview.checkedListings,
    visitsNote: overview.visitsNote,
  });
  const badge = salesState(overview.state).badge;
  return (
    <section aria-label="Resumo do período" className="space-y-3" data-headline="">
      <motion.div {...staggeredRise(0)}>
        <Card kind="eleito" data-figure="revenue" className="space-y-1">
          <div className="flex flex-wrap items-center gap-3">
            <CardLabel>{main.label}</CardLabel>
            {badge && (
              <StatusBadge tone={badge.tone} className="ml-auto">
                {badge.label}
              </StatusBadge>
            )}
          </div>
          <CardMetric value={main.value} scope="answer" />
          <p className="text-caption text-muted">Inclui vendas canceladas, igual ao painel do Mercado Livre.</p>
          <ChangeLine change={main.change} />
          {overview.stateNote && <p className="text-body text-ink">{overview.stateNote}</p>}
        </Card>
      </motion.div>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-5">
        {cards.map((card, i) => (
          <motion.div key={card.id} {...staggeredRise(i + 1)}>
            <Card kind="grade" density="compact" data-figure={card.id} className="h-full space-y-1">
              {card.note !== undefined ? (
                <HoverCard title="Como é calculada" note={card.note}>
                  <span tabIndex={0} className="cursor-help text-label text-muted uppercase underline decoration-dotted">
                    {card.label}
                  </span>
                </HoverCard>
              ) : (
                <CardLabel>{card.label}</CardLabel>
              )}
              <CardMetric value={card.value} scope="secondary" />
              <ChangeLine change={card.change} />
            </Card>
          </motion.div>
        ))}
      </div>
    </section>
  );
}
