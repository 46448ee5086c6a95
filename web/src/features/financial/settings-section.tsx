// "Configurações financeiras": the account's defaults for tax, margin and per-unit costs.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { salesKeys } from "@/domain/sales/keys";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, LoadErrorCard } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { checkSettings, settingsText, type SettingsInput } from "./financial-rules";
import { settingsQuery } from "./financial-queries";
import { financialKeys } from "./keys";

const FIELDS: { key: keyof SettingsInput; label: string; placeholder?: string }[] = [
  { key: "defaultTaxRate", label: "Alíquota de imposto padrão (%)", placeholder: "não configurado" },
  { key: "desiredMarginRate", label: "Margem desejada (%)", placeholder: "não configurado" },
  { key: "defaultPackagingCost", label: "Custo de embalagem padrão (R$)" },
  { key: "defaultHandlingCost", label: "Custo de manuseio padrão (R$)" },
  { key: "fixedOrderCost", label: "Custo fixo por pedido (R$)" },
];

function SettingsForm({ accountId, initial }: { accountId: string; initial: SettingsInput }) {
  const queryClient = useQueryClient();
  const [form, setForm] = useState(initial);
  const [errors, setErrors] = useState<string[]>([]);
  const [saved, setSaved] = useState(false);
  const save = useMutation({
    mutationFn: (body: Record<string, unknown>) => panelApi.updateFinancialSettings(accountId, body),
    meta: { errorSubject: "Configurações financeiras" },
    onSuccess: async () => {
      setSaved(true);
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: salesKeys.financialOverviewOf(accountId) }),
        queryClient.invalidateQueries({ queryKey: financialKeys.settings(accountId) }),
      ]);
    },
  });
  return (
    <form
      className="mt-3 space-y-3"
      data-financial-settings=""
      onSubmit={(event) => {
        event.preventDefault();
        const check = checkSettings(form);
        setErrors(check.ok ? [] : check.errors);
        if (check.ok) save.mutate({ ...check.value });
      }}
    >
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
        {FIELDS.map((field) => (
          <label key={field.key} className="space-y-1 text-label text-ink">
            <span className="block">{field.label}</span>
            <Input
              value={form[field.key]}
              inputMode="decimal"
              placeholder={field.placeholder}
              onChange={(event) => {
                setForm((f) => ({ ...f, [field.key]: event.target.value }));
                setSaved(false);
              }}
              className="h-10 w-40"
            />
          </label>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-3">
        <Button type="submit" disabled={save.isPending}>
          {save.isPending ? "Salvando…" : "Salvar"}
        </Button>
        {saved && (
          <span role="status" className="text-caption text-positive">
            Configurações salvas ✓
          </span>
        )}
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

export function SettingsSection({ accountId }: { accountId: string }) {
  const settings = useQuery(settingsQuery(accountId));
  return (
    <section className="space-y-3">
      <h2 className="text-title text-ink">Configurações financeiras</h2>
      <Card kind="pagina" data-settings-card="">
        <CardTitle>Configurações financeiras da conta</CardTitle>
        <CardDescription muted>Grava direto — não é uma proposta.</CardDescription>
        {settings.isPending ? (
          <SkeletonCardStack cards={1} />
        ) : settings.isError ? (
          <LoadErrorCard error={settings.error} bare />
        ) : (
          <SettingsForm
            accountId={accountId}
            initial={{
              defaultTaxRate: settingsText(settings.data.defaultTaxRate),
              desiredMarginRate: settingsText(settings.data.desiredMarginRate),
              defaultPackagingCost: settingsText(settings.data.defaultPackagingCost),
              defaultHandlingCost: settingsText(settings.data.defaultHandlingCost),
              fixedOrderCost: settingsText(settings.data.fixedOrderCost),
            }}
          />
        )}
      </Card>
    </section>
  );
}
