// "Visão geral": the portfolio right now (state strip), what needs the user, what the executed
// changes did, the rail, and one block per client account, all from one overview of the period.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { identityQuery } from "@/core/identity-queries";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { casePath } from "@/domain/cases/case-path";
import { caseAssigneeName, casePriorityLabel } from "@/domain/cases/case-labels";
import { ApproveSelectedDialog } from "@/domain/proposals/approve-selected-dialog";
import { useEngagedProposals } from "@/domain/proposals/engaged-proposals";
import { PendingProposalsTable } from "@/domain/proposals/pending-table";
import type { Proposal } from "@/domain/proposals/proposal";
import { pendingProposalsQuery } from "@/domain/proposals/proposal-queries";
import { PeriodPicker } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { SectionBoundary } from "@/ui/error-boundary";
import { shortDayLabel } from "@/ui/format/dates";
import { MISSING } from "@/ui/format/numbers";
import { prefersReducedMotion } from "@/ui/motion";
import { MeasuredValueCell } from "@/ui/table/value-cells";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState, LoadErrorCard, type CardSignal } from "@/ui/widgets/card";
import { HoverCard } from "@/ui/widgets/hover-card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCard, SkeletonCardStack, SkeletonLine, SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Tone } from "@/ui/widgets/tone";
import type { StripCard, StripSection } from "./overview-model";
import { ClientBlocks, Rail } from "./overview-portfolio";
import { consultancyOverviewQuery, openCasesWithoutProposalQuery, type OpenCase } from "./overview-queries";
import { RankingSection } from "./overview-ranking";
import {
  caseAgeText,
  headerDescription,
  periodText,
  sortAccounts,
  stripActionLabel,
  stripNote,
  stripPressed,
  stripValue,
  type SortOrder,
  type StripView,
} from "./overview-rules";

const PROPOSALS_EMPTY =
  "Nenhuma proposta esperando julgamento. O motor executa mudanças sem passar por esta fila — o que ele executou no período está no cartão “Mudanças executadas no período”, acima.";

function scrollToSection(section: StripSection) {
  document.getElementById(`secao-${section}`)?.scrollIntoView({ behavior: prefersReducedMotion() ? "auto" : "smooth", block: "start" });
}

function StripCardView({ card, view, onAct }: { card: StripCard; view: StripView; onAct: (card: StripCard) => void }) {
  const pressed = stripPressed(card, view);
  const value = stripValue(card);
  const action = stripActionLabel(card, view);
  const label = card.rotulo ?? MISSING;
  return (
    <Card kind="grade" density="compact" className="flex flex-col gap-2" data-strip-card={card.id}>
      <HoverCard title={label} note={stripNote(card)}>
        <button type="button" className="self-start text-left text-label text-muted underline decoration-dotted">
          {label}
        </button>
      </HoverCard>
      {value ? (
        <MeasuredValueCell measure={value.measure} format={value.format} />
      ) : (
        <span data-measure="" className="font-mono text-numeric text-ink">
          {MISSING}
        </span>
      )}
      {card.legendas.map((line) => (
        <p key={line} className="text-caption text-muted">
          {line}
        </p>
      ))}
      {value && value.measure.tipo !== "exato" && value.measure.motivo !== "" && (
        <p className="text-caption text-unmeasured-ink italic">{value.measure.motivo}</p>
      )}
      {action !== undefined && (
        <div className="mt-auto pt-1">
          <Button size="sm" variant={pressed ? "selected" : "secondary"} aria-pressed={pressed} onClick={() => onAct(card)}>
            {action}
          </Button>
        </div>
      )}
    </Card>
  );
}

const PRIORITY_SIGNAL: Partial<Record<Tone, CardSignal>> = { negative: "exigeAcaoAgora", warning: "vaiExigirAcao" };

function CaseItem({ item, first, now }: { item: OpenCase; first: boolean; now: number }) {
  const priority = item.priority ? casePriorityLabel(item.priority) : undefined;
  const age = caseAgeText(item.createdAt, now);
  const line = [item.accountName || MISSING, age, caseAssigneeName(item)].filter((part) => part !== undefined).join(" · ");
  return (
    <Card
      kind={first ? "eleito" : "grade"}
      density="compact"
      signal={priority && PRIORITY_SIGNAL[priority.tone]}
      as="article"
      className="flex flex-col gap-1"
      data-case={item.id}
    >
      <div className="flex items-start justify-between gap-2">
        <h4 className="text-body font-semibold text-ink">{item.title ?? MISSING}</h4>
        {priority && <StatusBadge tone={priority.tone}>{priority.label}</StatusBadge>}
      </div>
      <p className="text-caption text-muted">{line}</p>
      {item.summary && <p className="text-caption text-ink">{item.summary}</p>}
      <div>
        <Link to={casePath(item.id)} className="text-caption text-accent-ink underline">
          Abrir a tratativa
        </Link>
      </div>
    </Card>
  );
}

function NeedsYou({ signedIn, onlyCritical, onShowAll }: { signedIn: boolean; onlyCritical: boolean; onShowAll: () => void }) {
  const pending = useQuery({ ...pendingProposalsQuery(), enabled: signedIn });
  const cases = useQuery({ ...openCasesWithoutProposalQuery(onlyCritical), enabled: signedIn });
  const engaged = useEngagedProposals();
  const [toApprove, setToApprove] = useState<Proposal[] | null>(null);
  const shown = pending.data ? engaged.merge(pending.data) : [];
  const now = Date.now();
  return (
    <section id="secao-precisa-de-voce" aria-labelledby="precisa-titulo" className="flex scroll-mt-4 flex-col gap-4" data-section="precisa-de-voce">
      <div className="flex flex-wrap items-center gap-3">
        <h2 id="precisa-titulo" className="text-heading text-ink">
          Precisa de você
        </h2>
        {onlyCritical && (
          <Button size="sm" variant="secondary" onClick={onShowAll}>
            mostrando só os críticos · ver todos
          </Button>
        )}
      </div>
      <div className="flex flex-col gap-2" data-needs="proposals">
        {pending.isPending ? (
          <SkeletonTable rows={3} columns={4} />
        ) : pending.isError ? (
          <LoadErrorCard error={pending.error} />
        ) : shown.length === 0 ? (
          <p className="text-body text-muted">{PROPOSALS_EMPTY}</p>
        ) : (
          <SectionBoundary>
            <PendingProposalsTable
              proposals={shown}
              engagedIds={engaged.engagedIds}
              onEngage={engaged.onEngage}
              onSettled={engaged.onSettled}
              onDismiss={engaged.onDismiss}
              onRequestApproveSelected={setToApprove}
            />
            <Link to="/propostas" className="text-caption text-accent-ink underline">
              ver a fila de aprovações →
            </Link>
          </SectionBoundary>
        )}
      </div>
      <div className="flex flex-col gap-2" data-needs="cases">
        {cases.isPending ? (
          <SkeletonCardStack cards={2} />
        ) : cases.isError ? (
          <LoadErrorCard error={cases.error} />
        ) : (
          <SectionBoundary>
            {cases.data.rows.length === 0 ? (
              <p className="text-body text-muted">{onlyCritical ? "Nenhuma tratativa crítica aberta sem proposta agora." : "Nenhuma tratativa aberta sem proposta agora."}</p>
            ) : (
              <>
                {cases.data.rows.map((item, i) => (
                  <CaseItem key={item.id} item={item} first={i === 0} now={now} />
                ))}
                <Link to="/sinais" className="text-caption text-accent-ink underline">
                  ver a fila inteira de tratativas →
                </Link>
              </>
            )}
            <LeftOutNote count={cases.data.leftOut} />
          </SectionBoundary>
        )}
      </div>
      {toApprove ? <ApproveSelectedDialog proposals={toApprove} onClose={() => setToApprove(null)} /> : null}
    </section>
  );
}

export function OverviewScreen() {
  const identity = useQuery(identityQuery());
  const period = usePeriodSelection(STORAGE_KEYS.overviewPeriod);
  const { dateFrom, dateTo } = period.range;
  const overview = useQuery(consultancyOverviewQuery(dateFrom, dateTo));
  const [onlyCritical, setOnlyCritical] = useState(false);
  const [order, setOrder] = useState<SortOrder>("porFaturamento");
  const view: StripView = { onlyCritical, order };
  const data = overview.data;
  const portfolioPeriod = data && periodText(data.period, shortDayLabel);
  const now = Date.now();

  const act = (card: StripCard) => {
    const filter = card.destino.filtro;
    if (filter === "critico") setOnlyCritical((on) => !on);
    else if (filter === "porFaturamento" || filter === "porRoas") setOrder(filter);
    if (card.destino.secao !== undefined) scrollToSection(card.destino.secao);
  };

  return (
    <div className="flex flex-col gap-6" data-screen="visao-geral">
      <PageHeader
        title={`Olá, ${identity.data?.user?.displayName ?? ""}`}
        description={headerDescription(identity.data?.consultancy.name ?? "", data?.coverage)}
        helpTopic="hoje"
        actions={<PeriodPicker selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} fromLabel="De" toLabel="Até" />}
      />
      <section aria-label="Faixa de estado" className="flex flex-col gap-2" data-strip="">
        {overview.isPending ? (
          <>
            <p role="status" className="text-caption text-muted">
              Carregando os números da carteira…
            </p>
            <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
              {[0, 1, 2, 3].map((i) => (
                <SkeletonCard key={i} />
              ))}
            </div>
          </>
        ) : overview.isError ? (
          <LoadErrorCard error={overview.error} />
        ) : (
          <SectionBoundary>
            <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
              {data!.faixa.cartoes.rows.map((card) => (
                <StripCardView key={card.id} card={card} view={view} onAct={act} />
              ))}
            </div>
            <LeftOutNote count={data!.faixa.cartoes.leftOut} />
            {data!.faixa.cobertura && <p className="text-caption text-muted">{data!.faixa.cobertura}</p>}
          </SectionBoundary>
        )}
      </section>
      <div className="grid gap-6 xl:grid-cols-[minmax(0,1fr)_20rem]">
        <div className="flex min-w-0 flex-col gap-8">
          <NeedsYou signedIn={identity.isSuccess} onlyCritical={onlyCritical} onShowAll={() => setOnlyCritical(false)} />
          {data && (
            <SectionBoundary>
              <RankingSection ranking={data.ranking} />
            </SectionBoundary>
          )}
        </div>
        {overview.isPending ? (
          <div className="flex flex-col gap-4">
            <SkeletonCard />
            <SkeletonCard />
          </div>
        ) : data && data.accounts.rows.length > 0 ? (
          <SectionBoundary>
            <Rail overview={data} />
          </SectionBoundary>
        ) : null}
      </div>
      <section id="secao-carteira" aria-labelledby="carteira-titulo" className="flex scroll-mt-4 flex-col gap-3" data-section="carteira">
        <div className="flex flex-wrap items-baseline gap-3">
          <h2 id="carteira-titulo" className="text-heading text-ink">
            Carteira
          </h2>
          {portfolioPeriod && <span className="font-mono text-caption text-muted">{portfolioPeriod}</span>}
          {order === "porRoas" && (
            <Button size="sm" variant="secondary" onClick={() => setOrder("porFaturamento")}>
              ordenada por ROAS · voltar para faturamento
            </Button>
          )}
        </div>
        {overview.isPending ? (
          <>
            <p role="status" className="text-caption text-muted">
              Carregando a carteira…
            </p>
            <SkeletonLine width="40%" />
            <SkeletonCardStack cards={2} lines={3} />
          </>
        ) : overview.isError ? null : data!.accounts.rows.length === 0 ? (
          <>
            <EmptyState
              title="Nenhuma conta conectada ainda"
              description="Assim que o primeiro cliente do Mercado Livre estiver conectado, o faturamento da carteira e o bloco de cada cliente aparecem aqui. Comece pela tela de Clientes."
              action={
                <Link to="/clientes" className="inline-flex h-10 items-center rounded-sm bg-accent px-4 text-body text-on-accent">
                  Ir para Clientes
                </Link>
              }
            />
            <LeftOutNote count={data!.accounts.leftOut} />
          </>
        ) : (
          <SectionBoundary>
            <ClientBlocks accounts={sortAccounts(data!.accounts.rows, order)} limitations={data!.limitations} now={now} />
            <LeftOutNote count={data!.accounts.leftOut} />
          </SectionBoundary>
        )}
      </section>
    </div>
  );
}
