// The full cost of one listing: unit cost, packaging, handling, tax and whether it counts yet,
// with what it does to the selected period once the server recalculates.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useId, useRef, useState } from "react";
import { panelApi } from "@/api/panel";
import type { StoredCost } from "@/domain/listings/product-costs";
import { salesKeys } from "@/domain/sales/keys";
import { checkCost } from "@/domain/sales/cost-rules";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Input, Select } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { costErrors, costSourceLabel, NOT_APPLICABLE, totalUnitCostText } from "./financial-rules";
import { financeOverviewQuery, type OverviewProduct } from "./financial-queries";
import { financialKeys } from "./keys";

export interface CostEditorProps {
  accountId: string;
  range: ResolvedRange;
  itemId: string;
  listingCurrency: string | null;
  product: OverviewProduct | undefined;
  cost: StoredCost | undefined;
}

const text = (value: number | null | undefined) => (value === null || value === undefined ? "" : String(value).replace(".", ","));
const contributionText = (value: number | null | undefined) => (value === null || value === undefined ? "sem custo" : formatMoney(value));

function Field({ label, hint, value, onChange, itemId }: { label: string; hint: string; value: string; onChange: (v: string) => void; itemId: string }) {
  const id = useId();
  return (
    <div className="space-y-1">
      <label htmlFor={id} className="text-label text-ink">
        {label}
      </label>
      <Input id={id} inputMode="decimal" value={value} onChange={(event) => onChange(event.target.value)} className="h-8 w-32" data-cost-field={`${label} ${itemId}`} />
      <p className="text-caption text-muted">{hint}</p>
    </div>
  );
}

export function CostEditor({ accountId, range, itemId, listingCurrency, product, cost }: CostEditorProps) {
  const queryClient = useQueryClient();
  const currency = cost?.currencyId ?? listingCurrency ?? "BRL";
  const [form, setForm] = useState({
    unitCost: cost ? text(cost.unitCost) : text(product?.unitCost),
    taxRate: cost ? text(cost.taxRate) : "",
    packagingCost: cost ? text(cost.packagingCost) : "",
    handlingCost: cost ? text(cost.handlingCost) : "",
  });
  const [status, setStatus] = useState<"approved" | "draft">(cost?.status === "draft" ? "draft" : "approved");
  const [errors, setErrors] = useState<string[]>([]);
  const [saved, setSaved] = useState(false);
  // The contribution before the save, to say what the server recalculated.
  const before = useRef<{ value: number | null } | null>(null);
  const overview = useQuery(financeOverviewQuery(accountId, range));
  const current = overview.data?.products.find((p) => p.itemId === itemId);
  const [recalculated, setRecalculated] = useState<string | null>(null);

  const save = useMutation({
    mutationFn: (body: Record<string, unknown>) => panelApi.upsertProductCost(accountId, body),
    meta: { errorSubject: `Custo do ${itemId}` },
    onSuccess: async () => {
      setSaved(true);
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: salesKeys.financialOverviewOf(accountId) }),
        queryClient.invalidateQueries({ queryKey: financialKeys.productCosts(accountId) }),
      ]);
    },
  });

  useEffect(() => {
    if (before.current === null || overview.isFetching) return;
    const after = current?.contributionBeforeAds ?? null;
    if (after !== before.current.value) setRecalculated(`Recalculado pelo servidor: ${contributionText(before.current.value)} → ${contributionText(after)}`);
  }, [overview.isFetching, current?.contributionBeforeAds]);

  const edit = (key: keyof typeof form) => (value: string) => {
    setForm((f) => ({ ...f, [key]: value }));
    setSaved(false);
  };
  const submit = () => {
    const found = costErrors(form);
    setErrors(found);
    if (found.length > 0) return;
    const check = checkCost(itemId, form, currency);
    if (!check.ok) return;
    before.current = { value: current?.contributionBeforeAds ?? product?.contributionBeforeAds ?? null };
    setRecalculated(null);
    save.mutate({ ...check.record, status });
  };
  const shown = current ?? product;

  return (
    <form
      className="space-y-4"
      data-cost-editor={itemId}
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <div className="flex flex-wrap gap-4">
        <Field itemId={itemId} label="Custo unitário" hint={`Em ${currency}, por unidade.`} value={form.unitCost} onChange={edit("unitCost")} />
        <Field itemId={itemId} label="Embalagem" hint="Por unidade — entra na contribuição." value={form.packagingCost} onChange={edit("packagingCost")} />
        <Field itemId={itemId} label="Manuseio" hint="Por unidade — entra na contribuição." value={form.handlingCost} onChange={edit("handlingCost")} />
        <Field itemId={itemId} label="Imposto (%)" hint="Incide sobre a receita, não sobre o custo." value={form.taxRate} onChange={edit("taxRate")} />
      </div>
      <div className="flex flex-wrap gap-6">
        <div className="space-y-1">
          <label className="text-label text-ink" htmlFor={`status-${itemId}`}>
            Situação do custo
          </label>
          <Select
            id={`status-${itemId}`}
            value={status}
            onChange={(event) => {
              setStatus(event.target.value === "draft" ? "draft" : "approved");
              setSaved(false);
            }}
          >
            <option value="approved">Aprovado — entra no cálculo</option>
            <option value="draft">Rascunho — fica gravado, fora do cálculo</option>
          </Select>
          {status === "draft" && (
            <p className="text-caption text-warning">O custo em rascunho fica no histórico, mas fora da contribuição e da cobertura de custo.</p>
          )}
        </div>
        <div className="space-y-1">
          <p className="text-label text-ink">Moeda</p>
          <p className="font-mono text-body">{currency}</p>
          <p className="text-caption text-muted">A mesma do anúncio — não é editável aqui.</p>
        </div>
        <div className="space-y-1">
          <p className="text-label text-ink">Origem do valor atual</p>
          <p className="text-body">{cost?.source ? costSourceLabel(cost.source) : "Nenhum custo cadastrado ainda"}</p>
          <p className="text-caption text-muted">Salvar aqui grava a origem como digitada manualmente.</p>
        </div>
        <div className="space-y-1">
          <p className="text-label text-ink">Custo total por unidade</p>
          <p className="font-mono text-body" data-total-unit-cost="">
            {totalUnitCostText(form)}
          </p>
        </div>
      </div>
      <section className="space-y-1" data-period-effect="">
        <h4 className="text-label text-ink">Efeito no período selecionado</h4>
        {shown === undefined ? (
          <p className="text-caption text-muted">
            Este anúncio não teve venda no período — não se aplica. O custo fica gravado e passa a valer assim que houver venda.
          </p>
        ) : (
          <dl className="grid gap-1 text-body sm:grid-cols-2">
            <dt className="text-muted">Unidades vendidas</dt>
            <dd className="font-mono">{formatCount(shown.units)}</dd>
            <dt className="text-muted">Receita reconhecida</dt>
            <dd className="font-mono">{formatMoney(shown.recognizedRevenue)}</dd>
            <dt className="text-muted">Embalagem e manuseio no período</dt>
            <dd className="font-mono">{formatMoney(shown.packagingAndHandling)}</dd>
            <dt className="text-muted">Contribuição antes de Ads</dt>
            <dd className="font-mono">{shown.contributionBeforeAds === null ? NOT_APPLICABLE : formatMoney(shown.contributionBeforeAds)}</dd>
          </dl>
        )}
        {recalculated && (
          <p role="status" className="text-caption text-positive">
            {recalculated}
          </p>
        )}
      </section>
      <div className="flex flex-wrap items-center gap-3">
        <Button type="submit" size="sm" disabled={save.isPending}>
          {save.isPending ? "Salvando…" : "Salvar custo"}
        </Button>
        {saved && <StatusBadge tone="positive">Custo salvo</StatusBadge>}
        <span className="text-caption text-muted">Grava direto — não é uma proposta.</span>
      </div>
      {errors.length > 0 && (
        <ul role="alert" className="list-disc pl-5 text-caption text-negative">
          {errors.map((e) => (
            <li key={e}>{e}</li>
          ))}
        </ul>
      )}
    </form>
  );
}
