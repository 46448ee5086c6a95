// "Reposição Full": the latest replenishment plan for the listings in Full, the way to generate a
// new one (saved as a document, never executed) and a per-listing policy editor.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { BarChartFrame } from "@/ui/charts/bar-chart-frame";
import { PERIOD_STORAGE_KEYS } from "@/ui/charts/period";
import { PeriodBar } from "@/ui/charts/period-picker";
import { usePeriodSelection } from "@/ui/charts/use-period";
import { formatDateTime } from "@/ui/format/dates";
import { formatCount, formatMoney, formatNumber } from "@/ui/format/numbers";
import { DataTable, FiltersBar, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { SectionBoundary } from "@/ui/error-boundary";
import { Button } from "@/ui/widgets/button";
import { Card, CardLabel, CardMetric, LoadErrorCard, SectionCard } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonKpiRow } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  checkPolicy,
  coverageChartData,
  cutNotice,
  defaultPolicyNote,
  depotLine,
  EMPTY_POLICY,
  FULL_RISKS,
  GeneratedAnswer,
  FULL_ROW_CAP,
  filteredNotice,
  planCounters,
  policyLabel,
  type PolicyForm,
  type Recommendation,
  type TriState,
} from "./full-rules";
import { stockKeys } from "./keys";
import { ExportAllButton, StockScreen } from "./stock-frame";
import { logisticsLabel } from "./stock-rules";
import { planQuery } from "./stock-queries";

function PolicyEditor({ accountId, itemId, onClose }: { accountId: string; itemId: string; onClose: () => void }) {
  const client = useQueryClient();
  const [form, setForm] = useState<PolicyForm>(EMPTY_POLICY);
  const [errors, setErrors] = useState<string[]>([]);
  const save = useMutation({
    mutationFn: (body: Record<string, unknown>) => panelApi.updateInventoryPolicy(accountId, body),
    meta: { errorSubject: "Política de estoque" },
    onSuccess: () => client.invalidateQueries({ queryKey: stockKeys.plan(accountId) }),
  });
  const field = (key: "leadTimeDays" | "safetyStockDays" | "targetCoverageDays" | "minimumOrderQuantity", label: string) => (
    <label className="flex flex-col gap-1 text-caption text-muted">
      {label}
      <Input value={form[key]} onChange={(e) => setForm({ ...form, [key]: e.target.value })} className="w-40" />
    </label>
  );
  const choice = (key: "fullReplenishment" | "isEnabled", label: string, note: string) => (
    <label className="flex flex-col gap-1 text-caption text-muted">
      {label}
      <Select value={form[key]} onChange={(e) => setForm({ ...form, [key]: e.target.value as TriState })}>
        <option value="">Sem escolha</option>
        <option value="yes">Sim</option>
        <option value="no">Não</option>
      </Select>
      <span>{note}</span>
    </label>
  );
  return (
    <form
      className="flex flex-col gap-3"
      data-policy-editor={itemId}
      onSubmit={(e) => {
        e.preventDefault();
        const check = checkPolicy(itemId, form);
        if (!check.ok) {
          setErrors(check.errors);
          return;
        }
        setErrors([]);
        save.mutate(check.body);
      }}
    >
      <h3 className="text-heading text-ink">{`Política de estoque — ${itemId}`}</h3>
      <p className="text-caption text-muted">
        Salvar grava direto (não vira proposta). Os campos sempre abrem vazios porque a política salva não é lida de volta; os números entre parênteses são só
        sugestões de padrão.
      </p>
      <div className="flex flex-wrap gap-3">
        {field("leadTimeDays", "Lead time em dias (sugestão: 7)")}
        {field("safetyStockDays", "Estoque de segurança em dias (sugestão: 7)")}
        {field("targetCoverageDays", "Cobertura-alvo em dias (sugestão: 30)")}
        {field("minimumOrderQuantity", "Qtd. mínima de pedido (opcional, sugestão: 0)")}
      </div>
      <div className="flex flex-wrap gap-3">
        {choice("fullReplenishment", "Permitir reposição Full", "Sem escolha aqui, o backend mantém o default: Não.")}
        {choice("isEnabled", "Política ativa", "Sem escolha aqui, o backend mantém o default: Sim.")}
      </div>
      {errors.length > 0 && (
        <ul role="alert" className="text-caption text-negative" data-policy-errors="">
          {errors.map((e) => (
            <li key={e}>{e}</li>
          ))}
        </ul>
      )}
      {save.isSuccess && (
        <p role="status" className="text-caption text-positive">
          Política salva. Vai valer a partir do próximo plano Full gerado — esta tabela não muda até lá.
        </p>
      )}
      <div className="flex gap-2">
        <Button type="submit" size="sm" disabled={save.isPending}>
          {save.isPending ? "Salvando…" : "Salvar política"}
        </Button>
        <Button size="sm" variant="ghost" onClick={onClose}>
          Cancelar
        </Button>
      </div>
    </form>
  );
}

function Counters({ recs }: { recs: Recommendation[] }) {
  const c = planCounters(recs);
  const items: { key: string; label: string; value: number; className?: string }[] = [
    { key: "analysed", label: "Itens Full analisados", value: c.analysed },
    { key: "rupture", label: "Ruptura", value: c.rupture, className: c.rupture > 0 ? "text-negative" : undefined },
    { key: "critical", label: "Críticos", value: c.critical, className: c.critical > 0 ? "text-warning" : undefined },
    { key: "reorder", label: "Com reposição sugerida", value: c.withReorder },
  ];
  return (
    <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
      {items.map((i) => (
        <Card key={i.key} kind="grade" density="compact" data-counter={i.key}>
          <CardLabel>{i.label}</CardLabel>
          <CardMetric value={formatCount(i.value)} scope="secondary" className={i.className} />
        </Card>
      ))}
    </div>
  );
}

function PlanTable({ accountId, recs, range }: { accountId: string; recs: Recommendation[]; range: { dateFrom: string; dateTo: string } }) {
  const [risk, setRisk] = useState("");
  const [abc, setAbc] = useState("");
  const [editing, setEditing] = useState<string | null>(null);
  const filtered = recs.filter((r) => (risk === "" || r.risk === risk) && (abc === "" || (abc === "none" ? r.classification === null : r.classification === abc)));
  const drawn = filtered.slice(0, FULL_ROW_CAP);
  const filtering = risk !== "" || abc !== "";
  const columns: Column<Recommendation>[] = [
    { key: "abc", header: "ABC", cell: (r) => r.classification ?? "—", exportValue: (r) => r.classification ?? "" },
    {
      key: "product",
      header: "Produto",
      cell: (r) => <ListingIdentityCell itemId={r.item_id} title={r.title} sellerSku={r.seller_sku} thumbnailUrl={r.thumbnail_url} linkToListing />,
      exportValue: (r) => r.item_id,
    },
    { key: "logistics", header: "Logística", cell: (r) => logisticsLabel(r.fulfillment_mode), exportValue: (r) => logisticsLabel(r.fulfillment_mode) },
    {
      key: "risk",
      header: "Risco",
      cell: (r) => {
        const label = FULL_RISKS.find((k) => k.value === r.risk);
        return <StatusBadge tone={label?.tone ?? "neutral"}>{label?.label ?? r.risk ?? "—"}</StatusBadge>;
      },
      exportValue: (r) => FULL_RISKS.find((k) => k.value === r.risk)?.label ?? r.risk,
    },
    { key: "velocity", header: "Un./dia", align: "right", cell: (r) => formatNumber(r.daily_velocity, 2), exportValue: (r) => r.daily_velocity },
    {
      key: "available",
      header: "Estoque disp.",
      align: "right",
      cell: (r) => {
        const depot = depotLine(r);
        return (
          <span className="flex flex-col items-end">
            <span className="font-mono">{formatCount(r.available_quantity)}</span>
            {depot && <span className="text-caption text-muted">{depot}</span>}
          </span>
        );
      },
      exportValue: (r) => r.available_quantity,
    },
    {
      key: "coverage",
      header: "Cobertura",
      align: "right",
      cell: (r) => (r.coverage_days === null ? "sem venda no período" : `${formatNumber(r.coverage_days, 0)}d`),
      exportValue: (r) => r.coverage_days,
    },
    { key: "reorder", header: "Repor", align: "right", cell: (r) => formatCount(r.reorder_quantity), exportValue: (r) => r.reorder_quantity },
    { key: "revenue", header: "Receita em risco", align: "right", cell: (r) => formatMoney(r.estimated_revenue_at_risk), exportValue: (r) => r.estimated_revenue_at_risk },
    {
      key: "recommendation",
      header: "Recomendação",
      cell: (r) => (
        <span className="line-clamp-2 max-w-[28ch] text-caption" title={r.recommendation ?? undefined}>
          {r.recommendation ?? "—"}
        </span>
      ),
      exportValue: (r) => r.recommendation,
    },
    {
      key: "policy",
      header: "Política",
      cell: (r) => {
        const label = policyLabel(r.evidence.policy);
        return (
          <span className="flex flex-col items-start gap-1">
            <Button size="sm" variant="ghost" aria-label={`${editing === r.item_id ? "Fechar" : "Editar"} política de ${r.item_id}`} onClick={() => setEditing(editing === r.item_id ? null : r.item_id)}>
              {editing === r.item_id ? "Fechar" : "Editar"}
            </Button>
            {label && (
              <span tabIndex={0} title={label.hint} className="cursor-help text-caption text-muted">
                {label.label}
              </span>
            )}
          </span>
        );
      },
    },
  ];
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <FiltersBar
          filters={[
            { key: "risk", ariaLabel: "Risco", value: risk, onChange: setRisk, allLabel: "Todos os riscos", options: FULL_RISKS.map((r) => ({ value: r.value, label: r.label })) },
            {
              key: "abc",
              ariaLabel: "Classificação ABC",
              value: abc,
              onChange: setAbc,
              allLabel: "Todas",
              options: [
                { value: "A", label: "A" },
                { value: "B", label: "B" },
                { value: "C", label: "C" },
                { value: "none", label: "Não classificado" },
              ],
            },
          ]}
        />
        <ExportAllButton
          fileName={exportFileName(["recomendacoes-full", accountId, range.dateFrom, "a", range.dateTo])}
          columns={columns}
          rows={filtered}
          note={`A exportação leva todos os ${formatCount(filtered.length)} itens filtrados.`}
        />
      </div>
      {filtering && <p className="text-caption text-muted">{filteredNotice(filtered.length, recs.length)}</p>}
      {filtered.length > FULL_ROW_CAP && <p className="text-caption text-warning">{cutNotice(drawn.length, filtered.length, recs.length)}</p>}
      <DataTable
        columns={columns}
        rows={drawn}
        rowKey={(r) => r.item_id}
        density="compact"
        minWidthClassName="min-w-[1100px]"
        emptyState={{ title: "Nenhum item corresponde ao filtro", description: "Limpe o filtro de risco ou de classificação para ver o plano inteiro." }}
        isRowExpanded={(r) => r.item_id === editing}
        renderRowDetail={(r) => <PolicyEditor key={r.item_id} accountId={accountId} itemId={r.item_id} onClose={() => setEditing(null)} />}
      />
    </div>
  );
}

function FullBody({ accountId }: { accountId: string }) {
  const client = useQueryClient();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.inventory);
  const plan = useQuery(planQuery(accountId));
  const generate = useMutation({
    mutationFn: async () =>
      readAnswer(GeneratedAnswer, await panelApi.generateInventoryPlan(accountId, { dateFrom: period.range.dateFrom, dateTo: period.range.dateTo })),
    meta: { errorHandledLocally: true },
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: stockKeys.plan(accountId) }), client.invalidateQueries({ queryKey: stockKeys.artifacts() })]),
  });
  const generated = plan.data?.generatedAt ?? null;
  const document = generate.data;
  return (
    <>
      <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
      <Card kind="grade" density="compact">
        <StatusBadge tone="accent">Somente Full</StatusBadge>
        <p className="text-caption text-muted">
          Só entram os anúncios com logística Full. Estoque próprio, Flex, Mercado Envios 2 e disponibilidade praticamente ilimitada ficam fora de toda contagem.
        </p>
      </Card>
      <SectionCard
        title="Recomendações de reposição Full"
        action={
          <Button onClick={() => generate.mutate()} disabled={generate.isPending || plan.isPending}>
            {generated ? (generate.isPending ? "Recalculando…" : "Recalcular agora") : generate.isPending ? "Gerando…" : "Gerar plano Full"}
          </Button>
        }
      >
        <p className="text-body text-muted">Classificação de risco e sugestão de reposição por anúncio, calculadas no backend.</p>
        {generated && <p className="font-mono text-caption text-muted">{`Plano gerado em ${formatDateTime(generated)}.`}</p>}
        {generate.isSuccess && (
          <p role="status" className="mt-2 text-body text-positive" data-plan-generated="">
            Plano gerado e salvo em Documentos. Nada foi executado no Mercado Livre.{" "}
            {document?.artifactId && (
              <Link to={`/documentos/${encodeURIComponent(document.artifactId)}`} className="text-accent-ink underline">
                {`Abrir ${document.documentTitle ?? "documento"}`}
              </Link>
            )}
          </p>
        )}
        {generate.isError && <LoadErrorCard error={generate.error} bare />}
      </SectionCard>
      {plan.isPending ? (
        <SkeletonKpiRow count={4} />
      ) : plan.isError ? (
        <LoadErrorCard error={plan.error} />
      ) : (
        <SectionBoundary>
          <Counters recs={plan.data.recommendations} />
          <LeftOutNote count={plan.data.leftOut} />
          {plan.data.recommendations.length === 0 ? (
            <Card data-state="empty">
              <h2 className="text-heading text-ink">Nenhum item Full no plano mais recente.</h2>
              <p className="text-body text-muted">
                {generated
                  ? "A conta não tem anúncio com logística Full no plano mais recente."
                  : "Ainda não existe plano para esta conta. A geração automática roda uma vez por dia; “Gerar plano Full” mostra o plano agora."}
              </p>
            </Card>
          ) : (
            <>
              {plan.data.caution && <p className="text-caption text-warning">{plan.data.caution}</p>}
              <SectionCard title="Cobertura de estoque — itens em risco">
                <BarChartFrame
                  data={coverageChartData(plan.data.recommendations)}
                  categoryKey="label"
                  series={[{ dataKey: "coverage", label: "Cobertura", color: "var(--negative)" }]}
                  layout="horizontal"
                  labelEveryCategory
                  valueTickFormatter={(v) => `${v}d`}
                  tooltipValueFormatter={(v) => `${formatNumber(v, 0)}d`}
                  ariaLabel="Cobertura de estoque dos itens em risco, em dias"
                  emptyTitle="Nenhum item de risco com cobertura conhecida"
                  emptyDescription="Itens em ruptura/crítico aparecem aqui quando há venda registrada no período pra calcular cobertura."
                  animation="none"
                />
              </SectionCard>
              {defaultPolicyNote(plan.data.recommendations) && (
                <p className="text-caption text-muted" data-default-policy-note="">
                  {defaultPolicyNote(plan.data.recommendations)}
                </p>
              )}
              <SectionBoundary>
                <PlanTable accountId={accountId} recs={plan.data.recommendations} range={period.range} />
              </SectionBoundary>
            </>
          )}
        </SectionBoundary>
      )}
    </>
  );
}

export function FullScreen() {
  return (
    <StockScreen
      screen="inventory-full"
      title="Reposição Full"
      description="Classificação de risco e sugestão de reposição para os anúncios com logística Full."
      noAccountText="Conecte uma conta do Mercado Livre para ver a reposição Full."
    >
      {(accountId) => <FullBody accountId={accountId} />}
    </StockScreen>
  );
}
