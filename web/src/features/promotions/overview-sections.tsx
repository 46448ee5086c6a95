// The sections of "Promoções" that read the account's campaigns: the opportunities, the available
// campaigns, the campaigns list with its impact and removal, and the management overview.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { useProposalSubmit } from "@/domain/proposal-kit/submit";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { exportFileName, extractionStamp } from "@/ui/table/export-name";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, CardMetric, EmptyState } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { HoverCard } from "@/ui/widgets/hover-card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { ImpactPanel } from "./impact-panel";
import { promotionKeys } from "./keys";
import { availableCampaignPath, campaignPath } from "./paths";
import { DeleteCampaignForm } from "./promotion-forms";
import { managementQuery, opportunitiesQuery, refetchPending, sendItemProposal } from "./promotions-queries";
import {
  availableCampaigns,
  availableCampaignTitle,
  campaignStatus,
  campaignTitle,
  campaignTypes,
  changeText,
  deadlineText,
  filterByType,
  opportunityKind,
  periodText,
  sortOpportunities,
  toneClass,
  typeLongLabel,
  typeShortLabel,
  typeText,
  type TypeFilter,
} from "./promotions-rules";
import { renewedText } from "./policy-rules";
import { RenewedAnswer, type Campaign, type CampaignsOverview, type Management, type Opportunity } from "./promotions-types";

function Heading({ id, children }: { id: string; children: string }) {
  return (
    <h2 id={id} className="text-heading text-ink">
      {children}
    </h2>
  );
}

function Note({ text }: { text: string | null }) {
  return text === null ? null : <p className="text-caption text-muted">{text}</p>;
}

// ---- Opportunities

function useAfterAction(accountId: string) {
  const client = useQueryClient();
  return () =>
    Promise.all([
      client.invalidateQueries({ queryKey: promotionKeys.opportunities(accountId) }),
      refetchPending(client),
      client.invalidateQueries({ queryKey: promotionKeys.campaignsOverview(accountId) }),
    ]);
}

function RenewAction({ accountId, policyId, opportunity }: { accountId: string; policyId: string; opportunity: Opportunity }) {
  const after = useAfterAction(accountId);
  const renew = useMutation({
    mutationFn: async () => readAnswer(RenewedAnswer, await panelApi.renewPromotionPolicyNow(policyId)),
    meta: { errorSubject: `Renovar política ${opportunity.policyName ?? ""}`.trim() },
    onSuccess: () => void after(),
  });
  if (renew.data) {
    return (
      <p className="text-body text-positive" data-opportunity-result="">
        {renewedText(renew.data.runId ?? "—", renew.data.proposalId ?? "—")}
      </p>
    );
  }
  return (
    <Button size="sm" disabled={renew.isPending} onClick={() => renew.mutate()}>
      {renew.isPending ? "Propondo…" : "Propor renovação"}
    </Button>
  );
}

function IndicateAction({ accountId, itemId, promotionId, opportunity }: { accountId: string; itemId: string; promotionId: string; opportunity: Opportunity }) {
  const after = useAfterAction(accountId);
  const { dealPrice, rationale } = opportunity.action;
  const sender = useProposalSubmit({ send: sendItemProposal(accountId), errorSubject: `Proposta de promoção para ${itemId}`, onCreated: () => void after() });
  if (sender.created) {
    return (
      <p className="text-body text-positive" data-opportunity-result="">
        {sender.created.nextStep === null ? `Proposta ${sender.created.id} criada` : `Proposta ${sender.created.id} criada — ${sender.created.nextStep}`}
      </p>
    );
  }
  const propose = () =>
    sender.submit(
      { operationType: "promotion.item.indicate", change: { itemId, promotionId, dealPrice }, rationale: rationale ?? "" },
      "promotion-opportunity-indicate",
      `${itemId}:${opportunity.policyId ?? ""}`,
    );
  return (
    <Button size="sm" disabled={sender.pending} onClick={propose}>
      {sender.pending ? "Propondo…" : "Criar proposta"}
    </Button>
  );
}

// The action, when the opportunity names what it acts on; none otherwise.
function OpportunityAction({ accountId, opportunity }: { accountId: string; opportunity: Opportunity }) {
  const { type, itemId, promotionId } = opportunity.action;
  if (type === "renew_policy") return opportunity.policyId === null ? null : <RenewAction accountId={accountId} policyId={opportunity.policyId} opportunity={opportunity} />;
  if (itemId === null || promotionId === null) return null;
  return <IndicateAction accountId={accountId} itemId={itemId} promotionId={promotionId} opportunity={opportunity} />;
}

function OpportunityCard({ accountId, opportunity }: { accountId: string; opportunity: Opportunity }) {
  const kind = opportunityKind(opportunity.kind);
  return (
    <Card kind="grade" density="compact" className="space-y-2" data-opportunity={opportunity.kind ?? ""}>
      <div className="flex flex-wrap items-center gap-2">
        <StatusBadge tone={kind.tone}>{kind.label}</StatusBadge>
        {opportunity.policyName !== null && <span className="text-body font-semibold text-ink">{opportunity.policyName}</span>}
      </div>
      {opportunity.message !== null && <p className="text-body text-ink">{opportunity.message}</p>}
      <OpportunityAction accountId={accountId} opportunity={opportunity} />
    </Card>
  );
}

export function OpportunitiesSection({ accountId }: { accountId: string }) {
  const query = useQuery(opportunitiesQuery(accountId));
  const [shown, setShown] = useState(true);
  return (
    <section aria-labelledby="oportunidades" className="space-y-3" data-opportunities="">
      <h2 id="oportunidades" className="sr-only">
        Oportunidades
      </h2>
      <QueryState query={query} emptyTitle="Sem oportunidades">
        {(answer) => {
          const c = answer.counters;
          const list = sortOpportunities(answer.opportunities);
          return (
            <div className="space-y-4">
              <LinhaDeKpis
                items={[
                  { id: "activeCampaigns", label: "Campanhas ativas", value: formatCount(c.activeCampaigns) },
                  { id: "pendingProposals", label: "Propostas aguardando aprovação", value: formatCount(c.pendingProposals) },
                  {
                    id: "itemsInPromotion",
                    label: "Itens em promoção",
                    value: formatCount(c.itemsInPromotion),
                    description: `${formatCount(c.preApprovedCandidates)} pré-aprovados esperando seu aceite`,
                  },
                  { id: "detectedOpportunities", label: "Oportunidades detectadas", value: formatCount(c.detectedOpportunities) },
                ]}
              />
              <div className="space-y-3" data-ai-opportunities="">
                <div className="flex flex-wrap items-center justify-between gap-3">
                  <h3 className="text-heading text-ink">Oportunidades de IA</h3>
                  {list.length > 0 && (
                    <Button size="sm" variant="secondary" aria-expanded={shown} onClick={() => setShown((s) => !s)}>
                      {shown ? "Ocultar" : "Mostrar"}
                    </Button>
                  )}
                </div>
                <p className="text-caption text-muted">
                  Três tipos: desconto fora da política, renovação de política vencendo e item elegível fora da campanha. Cada ação cria uma proposta que espera aprovação humana.
                </p>
                {list.length === 0 ? (
                  <EmptyState
                    title="Nenhuma oportunidade detectada agora."
                    description="Sem política ativa vencendo, item elegível fora da campanha ou desconto divergente no momento."
                  />
                ) : (
                  shown && (
                    <div className="grid gap-3 lg:grid-cols-3">
                      {list.map((o, i) => (
                        <OpportunityCard key={`${o.kind}-${o.policyId}-${o.action.itemId}-${i}`} accountId={accountId} opportunity={o} />
                      ))}
                    </div>
                  )
                )}
                <LeftOutNote count={answer.leftOut} />
              </div>
              <Note text={answer.note} />
            </div>
          );
        }}
      </QueryState>
    </section>
  );
}

// ---- Available campaigns

export function AvailableCampaignsSection({ overview }: { overview: CampaignsOverview }) {
  const rows = availableCampaigns(overview.campaigns);
  const columns: Column<Campaign>[] = [
    {
      key: "campaign",
      header: "Campanha",
      cell: (c) => (
        <Link to={availableCampaignPath(c.promotionId)} className="text-ink hover:text-accent-ink">
          {availableCampaignTitle(c)}
        </Link>
      ),
      sort: availableCampaignTitle,
    },
    { key: "type", header: "Tipo", cell: (c) => typeLongLabel(c.promotionType), sort: (c) => typeLongLabel(c.promotionType) },
    { key: "deadline", header: "Prazo", cell: (c) => deadlineText(c.daysUntilFinish), sort: (c) => c.daysUntilFinish, exportValue: (c) => deadlineText(c.daysUntilFinish) },
    { key: "inside", header: "Já dentro", cell: (c) => formatCount(c.itemCount), sort: (c) => c.itemCount, align: "right" },
    {
      key: "candidates",
      header: "Pré-aprovados",
      cell: (c) => <StatusBadge tone="accent">{formatCount(c.candidateItemCount)}</StatusBadge>,
      sort: (c) => c.candidateItemCount,
      align: "right",
    },
  ];
  return (
    <section aria-labelledby="campanhas-disponiveis" className="space-y-3" data-available-campaigns="">
      <Heading id="campanhas-disponiveis">Campanhas disponíveis</Heading>
      <p className="text-body text-muted">Campanhas do Mercado Livre com item já pré-aprovado, esperando você decidir.</p>
      <DataTable
        columns={columns}
        rows={rows}
        rowKey={(c) => c.promotionId}
        minWidthClassName="min-w-[720px]"
        initialSort={{ key: "deadline", direction: "asc" }}
        emptyState={{ title: "Nenhuma campanha disponível agora", description: "Sem campanha ativa com item pré-aprovado esperando decisão nesta conta no momento." }}
        exportFilename={exportFileName(["campanhas-disponiveis", overview.accountName, extractionStamp()])}
      />
      <LeftOutNote count={overview.leftOut} />
    </section>
  );
}

// ---- The campaigns list

function AboutList({ note }: { note: string | null }) {
  if (note === null) return null;
  return (
    <HoverCard title="Sobre esta lista" note={note}>
      <button
        type="button"
        data-about-list=""
        className="grid size-6 place-items-center rounded-full border border-line text-caption text-muted hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
      >
        <span aria-hidden="true">?</span>
        <span className="sr-only">Sobre esta lista</span>
      </button>
    </HoverCard>
  );
}

function TypeFilterBar({ types, filter, onChange }: { types: (string | null)[]; filter: TypeFilter; onChange: (filter: TypeFilter) => void }) {
  if (types.length === 0) return null;
  const pressed = (f: TypeFilter) => (f.kind === "all" ? filter.kind === "all" : filter.kind === "type" && filter.type === f.type);
  const choices: { label: string; filter: TypeFilter }[] = [
    { label: "Todas", filter: { kind: "all" } },
    ...types.map((type) => ({ label: typeShortLabel(type), filter: { kind: "type", type } as TypeFilter })),
  ];
  return (
    <div role="group" aria-label="Filtrar por tipo" className="flex flex-wrap gap-2" data-type-filter="">
      {choices.map((choice) => (
        <Button
          key={choice.label}
          size="sm"
          variant={pressed(choice.filter) ? "selected" : "unselected"}
          aria-pressed={pressed(choice.filter)}
          onClick={() => onChange(choice.filter)}
        >
          {choice.label}
        </Button>
      ))}
    </div>
  );
}

interface RowOpen {
  impact: boolean;
  remove: boolean;
}

export function CampaignsSection({ accountId, overview }: { accountId: string; overview: CampaignsOverview }) {
  const [filter, setFilter] = useState<TypeFilter>({ kind: "all" });
  const [open, setOpen] = useState<Record<string, RowOpen>>({});
  const types = campaignTypes(overview.campaigns);
  const rows = filterByType(overview.campaigns, types.length === 0 ? { kind: "all" } : filter);
  const isOpen = (id: string) => open[id] ?? { impact: false, remove: false };
  const flip = (id: string, part: keyof RowOpen) => setOpen((current) => ({ ...current, [id]: { ...isOpen(id), [part]: !isOpen(id)[part] } }));
  const columns: Column<Campaign>[] = [
    {
      key: "name",
      header: "Nome",
      cell: (c) => (
        <Link to={campaignPath(c.promotionId)} className="text-ink hover:text-accent-ink">
          {campaignTitle(c)}
        </Link>
      ),
    },
    { key: "type", header: "Tipo/subtipo", cell: (c) => <span className="font-mono text-caption">{typeText(c.promotionType, c.subType)}</span> },
    {
      key: "status",
      header: "Status",
      cell: (c) => {
        const status = campaignStatus(c.status);
        return <StatusBadge tone={status.tone}>{status.label}</StatusBadge>;
      },
    },
    { key: "period", header: "Período", cell: (c) => periodText(c.startDate, c.finishDate) },
    { key: "items", header: "Qtd. de itens", cell: (c) => formatCount(c.itemCount), align: "right" },
    {
      key: "impact",
      header: <span className="sr-only">Impacto</span>,
      cell: (c) => (
        <Button size="sm" variant="ghost" aria-expanded={isOpen(c.promotionId).impact} onClick={() => flip(c.promotionId, "impact")}>
          {isOpen(c.promotionId).impact ? "Ocultar impacto" : "Ver impacto"}
        </Button>
      ),
    },
    {
      key: "remove",
      header: <span className="sr-only">Exclusão</span>,
      cell: (c) => (
        <Button size="sm" variant="ghost" aria-expanded={isOpen(c.promotionId).remove} onClick={() => flip(c.promotionId, "remove")}>
          {isOpen(c.promotionId).remove ? "Fechar exclusão" : "Excluir campanha"}
        </Button>
      ),
    },
  ];
  return (
    <section aria-labelledby="campanhas" className="space-y-3" data-campaigns="">
      <div className="flex flex-wrap items-center gap-3">
        <Heading id="campanhas">Campanhas</Heading>
        <AboutList note={overview.note} />
      </div>
      <TypeFilterBar types={types} filter={filter} onChange={setFilter} />
      {overview.campaigns.length === 0 ? (
        <EmptyState title="Nenhuma campanha encontrada para esta conta." />
      ) : (
        <DataTable
          columns={columns}
          rows={rows}
          rowKey={(c) => c.promotionId}
          minWidthClassName="min-w-[960px]"
          emptyState={{ title: "Nenhuma campanha deste tipo.", description: "Troque o filtro acima para ver as demais campanhas desta conta." }}
          isRowExpanded={(c) => isOpen(c.promotionId).impact || isOpen(c.promotionId).remove}
          renderRowDetail={(c) => (
            <div className="space-y-4" data-campaign-detail={c.promotionId}>
              {isOpen(c.promotionId).impact && <ImpactPanel accountId={accountId} promotionId={c.promotionId} />}
              {isOpen(c.promotionId).remove && (
                <DeleteCampaignForm
                  accountId={accountId}
                  promotionId={c.promotionId}
                  name={campaignTitle(c)}
                  onClose={() => setOpen((current) => ({ ...current, [c.promotionId]: { ...isOpen(c.promotionId), remove: false } }))}
                />
              )}
            </div>
          )}
        />
      )}
      <LeftOutNote count={overview.leftOut} />
    </section>
  );
}

// ---- Management

function ChangeLine({ percent }: { percent: number | null }) {
  const change = changeText(percent);
  return <span className={cx("font-mono text-caption", toneClass[change.tone])}>{change.text} vs. janela anterior</span>;
}

function ManagementBody({ management }: { management: Management }) {
  const { suggestions, ongoingCampaigns: ongoing, totals } = management;
  const columns: Column<Management["ongoingCampaigns"][number]>[] = [
    {
      key: "campaign",
      header: "Campanha",
      cell: (c) => (
        <Link to={campaignPath(c.promotionId)} className="text-ink hover:text-accent-ink">
          {c.name ?? c.promotionId}
        </Link>
      ),
    },
    { key: "period", header: "Período", cell: (c) => periodText(c.startDate, c.finishDate) },
    { key: "revenue", header: "Receita durante", cell: (c) => formatMoney(c.revenueDuring), align: "right" },
    {
      key: "change",
      header: "Variação",
      cell: (c) => {
        const change = changeText(c.revenueChangePercent);
        return <span className={cx("font-mono", toneClass[change.tone])}>{change.text}</span>;
      },
      align: "right",
    },
  ];
  return (
    <div className="space-y-3">
      {suggestions.length > 0 ? (
        <div className="grid gap-3 lg:grid-cols-2">
          {suggestions.map((s) => (
            <Card key={s.promotionId} kind="grade" density="compact" className="space-y-1" data-suggestion={s.promotionId}>
              <StatusBadge tone="warning">Sugestão</StatusBadge>
              <Link to={campaignPath(s.promotionId)} className="block text-body font-semibold text-ink hover:text-accent-ink">
                {s.promotionName ?? s.promotionId}
              </Link>
              {s.message !== null && <p className="text-body text-ink">{s.message}</p>}
            </Card>
          ))}
        </div>
      ) : (
        ongoing.length > 0 && <p className="text-body text-muted">Nenhuma campanha em curso está abaixo do esperado.</p>
      )}
      {ongoing.length === 0 ? (
        <EmptyState title="Nenhuma campanha em curso hoje." />
      ) : (
        <>
          <div className="grid gap-3 md:grid-cols-2">
            <Card kind="grade" density="compact" data-management-total="revenue">
              <CardLabel>Receita durante · campanhas em curso</CardLabel>
              <CardMetric value={formatMoney(totals.revenueDuring)} />
              <ChangeLine percent={totals.revenueChangePercent} />
            </Card>
            <Card kind="grade" density="compact" data-management-total="units">
              <CardLabel>Unidades durante · campanhas em curso</CardLabel>
              <CardMetric value={formatCount(totals.unitsDuring)} />
              <ChangeLine percent={totals.unitsChangePercent} />
            </Card>
          </div>
          <DataTable columns={columns} rows={ongoing} rowKey={(c) => c.promotionId} emptyState={{ title: "Nenhuma campanha em curso hoje." }} />
        </>
      )}
      <LeftOutNote count={management.leftOut} />
      <Note text={management.note} />
    </div>
  );
}

export function ManagementSection({ accountId }: { accountId: string }) {
  const query = useQuery(managementQuery(accountId));
  return (
    <section aria-labelledby="gestao-de-promocoes" className="space-y-3" data-management="">
      <Heading id="gestao-de-promocoes">Gestão de promoções</Heading>
      <QueryState query={query} emptyTitle="Nenhuma campanha em curso hoje.">
        {(management) => <ManagementBody management={management} />}
      </QueryState>
    </section>
  );
}
