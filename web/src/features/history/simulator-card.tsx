// "Simulador de decisão": the question is assembled here, the scenarios come from the server.
// Simulating changes nothing and proposes nothing.
import { useMutation } from "@tanstack/react-query";
import { useId, useState } from "react";
import { readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { SubmitErrors } from "@/domain/proposal-kit/form-parts";
import { formatCount, formatMoney, formatPercent, formatRatio } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { SimulationAnswer, type SimulationResult } from "./history-answers";
import {
  SIMULATION_TYPES,
  SIMULATOR_GROUPS,
  coverageDaysText,
  missingInputsSentence,
  missingWarning,
  readSimulatorForm,
  ruptureRisk,
  scenarioName,
  simulationBody,
  volumeText,
  type SimulationType,
  type SimulatorField,
} from "./simulator-rules";

function NumberField({ field, value, onChange }: { field: SimulatorField; value: string; onChange: (value: string) => void }) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-label text-muted uppercase">
        {field.label}
      </label>
      <Input
        id={id}
        inputMode="decimal"
        autoComplete="off"
        value={value}
        aria-describedby={field.needed ? `${id}-needed` : undefined}
        onChange={(event) => onChange(event.target.value)}
      />
      {field.needed && (
        <span id={`${id}-needed`} className="text-caption text-warning">
          necessário para calcular
        </span>
      )}
    </div>
  );
}

function ResultView({ result }: { result: SimulationResult }) {
  const risk = ruptureRisk(result.ruptureRisk);
  const scenarios = result.scenarios.filter((s) => s.available);
  return (
    <div className="space-y-3" data-simulation-result={result.id ?? ""}>
      <div className="flex flex-wrap items-baseline gap-3">
        {result.complete ? <StatusBadge tone="positive">Simulação completa</StatusBadge> : <StatusBadge tone="warning">Simulação incompleta</StatusBadge>}
        {result.id && <span className="font-mono text-caption text-muted">{result.id}</span>}
      </div>
      {result.missingInputs.length > 0 && <p className="text-body text-warning">{missingInputsSentence(result.missingInputs)}</p>}
      {scenarios.length > 0 && (
        <div className="overflow-x-auto">
          <table className="w-full text-body" aria-label="Cenários da simulação">
            <thead>
              <tr className="text-left text-label text-muted uppercase">
                {["Cenário", "Unidades", "Receita", "Contribuição", "Margem", "Teto de Ads", "ROAS mínimo", "ACOS máximo"].map((header) => (
                  <th key={header} scope="col" className="px-2 py-1 font-normal">
                    {header}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody className="divide-y divide-line">
              {scenarios.map((s) => (
                <tr key={s.name} data-scenario={s.name} className="font-mono tabular-nums">
                  <th scope="row" className="px-2 py-1 text-left font-normal">
                    <span className="block font-sans text-ink">{scenarioName(s.name)}</span>
                    <span className="block text-caption text-muted">{volumeText(s.volumeFactor)}</span>
                  </th>
                  <td className="px-2 py-1">{formatCount(s.units)}</td>
                  <td className="px-2 py-1">{formatMoney(s.revenue)}</td>
                  <td className="px-2 py-1">{formatMoney(s.contribution)}</td>
                  <td className="px-2 py-1">{formatPercent(s.contributionMarginPercent)}</td>
                  <td className="px-2 py-1">{formatMoney(s.maximumAdsSpend)}</td>
                  <td className="px-2 py-1">{formatRatio(s.minimumRoas)}</td>
                  <td className="px-2 py-1">{formatPercent(s.maximumAcosPercent)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      <LeftOutNote count={result.leftOut} />
      <div className="space-y-1" data-stock-coverage="">
        <h3 className="text-heading text-ink">Cobertura de estoque</h3>
        <div className="flex flex-wrap items-baseline gap-3">
          <StatusBadge tone={risk.tone}>{risk.label}</StatusBadge>
          <span className="text-body text-ink">{coverageDaysText(result.coverageDays)}</span>
        </div>
      </div>
      {result.note && <p className="text-caption text-muted">{result.note}</p>}
    </div>
  );
}

export function SimulatorCard({ accountId }: { accountId: string }) {
  const [type, setType] = useState<SimulationType>("general");
  const [texts, setTexts] = useState<Record<string, string>>({});
  const typeId = useId();
  const simulate = useMutation({
    mutationFn: async (body: Record<string, unknown>) => readAnswer(SimulationAnswer, await panelApi.simulateDecisionImpact(accountId, body)),
  });
  const form = readSimulatorForm(texts);
  return (
    <Card kind="pagina" className="space-y-4" data-simulator="">
      <CardTitle>Simulador de decisão</CardTitle>
      <CardDescription muted>O cálculo é do servidor. Simular não propõe nem muda nada no Mercado Livre.</CardDescription>
      <div className="flex max-w-xs flex-col gap-1">
        <label htmlFor={typeId} className="text-label text-muted uppercase">
          Tipo de simulação
        </label>
        <Select id={typeId} value={type} onChange={(event) => setType(event.target.value as SimulationType)}>
          {SIMULATION_TYPES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </Select>
      </div>
      {SIMULATOR_GROUPS.map((group) => (
        <fieldset key={group.legend} className="space-y-2" data-simulator-group={group.legend}>
          <legend className="text-heading text-ink">{group.legend}</legend>
          <p className="text-caption text-muted">{group.description}</p>
          <div className="grid gap-3 md:grid-cols-3">
            {group.fields.map((f) => (
              <NumberField key={f.key} field={f} value={texts[f.key] ?? ""} onChange={(value) => setTexts((current) => ({ ...current, [f.key]: value }))} />
            ))}
          </div>
        </fieldset>
      ))}
      {form.errors.length > 0 ? (
        <SubmitErrors errors={form.errors} />
      ) : (
        form.missing.length > 0 && (
          <p className="text-body text-warning" data-simulator-missing="">
            {missingWarning(form.missing)}
          </p>
        )
      )}
      <Button disabled={form.errors.length > 0 || simulate.isPending} onClick={() => simulate.mutate(simulationBody(type, form))}>
        {simulate.isPending ? "Simulando…" : "Simular impacto"}
      </Button>
      {simulate.isError && (
        <p role="alert" className="text-body text-negative" data-simulator-failure="">
          {toApiError(simulate.error).message}
        </p>
      )}
      {simulate.data && !simulate.isPending && <ResultView result={simulate.data} />}
    </Card>
  );
}
