// "Importação de custos": a spreadsheet of costs sent as it is; the server answers with a summary,
// or asks which column is which when it cannot tell. The file is kept until a summary arrives so
// the mapping can be sent again after a failure.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { readFileAsBase64, saveText } from "@/api/files";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { salesKeys } from "@/domain/sales/keys";
import { formatCount } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName, extractionStamp } from "@/ui/table/export-name";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ImportAnswerShape, type ImportSummary, type MappingRequest } from "./financial-answers";
import { columnMapping, IMPORT_FIELDS, IMPORT_TEMPLATE, IMPORT_TEMPLATE_NAME, importErrorLines, mappingReady } from "./financial-rules";

export const NO_FILE = "Nenhum arquivo selecionado.";

export function CostImport({ accountId, accountLabel }: { accountId: string; accountLabel: string }) {
  const queryClient = useQueryClient();
  const [file, setFile] = useState<{ filename: string; contentBase64: string } | null>(null);
  const [picker, setPicker] = useState(0);
  const [mapping, setMapping] = useState<MappingRequest | null>(null);
  const [choices, setChoices] = useState<Record<string, string>>({});
  const [summary, setSummary] = useState<ImportSummary | null>(null);
  const [problem, setProblem] = useState<string | null>(null);
  const [templateSaving, setTemplateSaving] = useState(false);

  const send = useMutation({
    mutationFn: (request: { filename: string; contentBase64: string; columnMapping?: Record<string, string> }) =>
      panelApi.importProductCostsFile(accountId, request).then(reads(ImportAnswerShape)),
    meta: { errorSubject: "Importação de custos" },
    onSuccess: async (answer) => {
      if (answer.kind === "mapping") {
        setMapping(answer);
        setChoices(Object.fromEntries(answer.headers.map((h) => [h.normalized, IMPORT_FIELDS.some((f) => f.value === h.suggestedField) ? h.suggestedField : ""])));
        return;
      }
      setSummary(answer);
      setMapping(null);
      setFile(null);
      await queryClient.invalidateQueries({ queryKey: salesKeys.financialOverviewOf(accountId) });
    },
  });

  const pick = async (chosen: File | undefined) => {
    // A new picker each time, so the same file can be chosen again.
    setPicker((n) => n + 1);
    if (!chosen) return;
    setProblem(null);
    setSummary(null);
    setMapping(null);
    try {
      const remembered = { filename: chosen.name, contentBase64: await readFileAsBase64(chosen) };
      setFile(remembered);
      send.mutate(remembered);
    } catch (error) {
      setProblem(toApiError(error).message);
    }
  };

  const confirm = () => {
    if (!file) {
      setProblem(NO_FILE);
      return;
    }
    setProblem(null);
    send.mutate({ ...file, columnMapping: columnMapping(choices) });
  };

  const downloadTemplate = async () => {
    setTemplateSaving(true);
    setProblem(null);
    try {
      await saveText(IMPORT_TEMPLATE_NAME, IMPORT_TEMPLATE);
    } catch (error) {
      setProblem(toApiError(error).message);
    } finally {
      setTemplateSaving(false);
    }
  };

  const sampleColumns: Column<Record<string, string>>[] = (mapping?.headers ?? []).map((h) => ({
    key: h.normalized,
    header: h.header,
    cell: (row) => row[h.normalized] ?? "",
    exportValue: (row) => row[h.normalized] ?? "",
  }));
  const errorLines = summary ? importErrorLines(summary.errors) : null;
  const rejected = (summary?.rejected ?? 0) > 0;

  return (
    <Card kind="pagina" data-cost-import="">
      <CardTitle>Importação de custos</CardTitle>
      <CardDescription muted>Grava direto — não é uma proposta.</CardDescription>
      <div className="mt-3 flex flex-wrap items-center gap-2">
        <label className={cx("inline-flex h-10 cursor-pointer items-center rounded-sm bg-accent px-4 text-body text-on-accent", send.isPending && "opacity-60")}>
          {send.isPending && !mapping ? "Enviando…" : "Enviar planilha (.csv/.xlsx)"}
          <input
            key={picker}
            type="file"
            accept=".csv,.xlsx"
            className="sr-only"
            disabled={send.isPending}
            data-cost-import-file=""
            onChange={(event) => void pick(event.target.files?.[0])}
          />
        </label>
        <Button variant="secondary" onClick={() => void downloadTemplate()} disabled={templateSaving}>
          {templateSaving ? "Baixando…" : "Baixar modelo"}
        </Button>
      </div>
      <ul className="mt-2 list-disc pl-5 text-caption text-muted">
        <li>Colunas aceitas: SKU ou MLB e Custo (obrigatórias); Imposto, Embalagem e Manuseio (opcionais). A ordem, os acentos e as maiúsculas não importam.</li>
        <li>Limite de 5.000 linhas por arquivo — planilhas maiores são rejeitadas.</li>
      </ul>
      {problem && (
        <p role="alert" className="mt-2 text-caption text-negative">
          {problem}
        </p>
      )}
      {mapping && (
        <div className="mt-4 space-y-3 rounded-md border border-warning p-4" data-import-mapping="">
          <p className="text-heading text-warning">Não reconhecemos as colunas desta planilha</p>
          <div className="grid gap-2 sm:grid-cols-2">
            {mapping.headers.map((h) => (
              <label key={h.normalized} className="flex items-center justify-between gap-2 text-body">
                <span>{h.header}</span>
                <Select aria-label={`Campo da coluna ${h.header}`} value={choices[h.normalized] ?? ""} onChange={(event) => setChoices((c) => ({ ...c, [h.normalized]: event.target.value }))}>
                  <option value="">Ignorar esta coluna</option>
                  {IMPORT_FIELDS.map((f) => (
                    <option key={f.value} value={f.value}>
                      {f.label}
                    </option>
                  ))}
                </Select>
              </label>
            ))}
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <Button onClick={confirm} disabled={!mappingReady(choices) || send.isPending}>
              {send.isPending ? "Importando…" : "Confirmar mapeamento e importar"}
            </Button>
            <Button
              variant="ghost"
              onClick={() => {
                setMapping(null);
                setFile(null);
              }}
            >
              Cancelar
            </Button>
            {!mappingReady(choices) && <span className="text-caption text-muted">Aponte pelo menos uma coluna para SKU/MLB e uma para Custo unitário.</span>}
          </div>
          <LeftOutNote count={mapping.leftOut} />
          <h4 className="text-label text-ink">Prévia das primeiras linhas</h4>
          <DataTable
            columns={sampleColumns}
            rows={mapping.sampleRows}
            rowKey={(row) => mapping.sampleRows.indexOf(row)}
            density="compact"
            emptyState={{ title: "Sem linhas de amostra", description: "A planilha não trouxe nenhuma linha para pré-visualizar." }}
            exportFilename={exportFileName(["previa-importacao-custos", accountLabel, extractionStamp()])}
          />
        </div>
      )}
      {summary && errorLines && (
        <div className={cx("mt-4 space-y-2 rounded-md border p-4", rejected ? "border-warning" : "border-line")} data-import-summary="">
          <dl className="flex flex-wrap gap-6 text-body">
            <div>
              <dt className="text-caption text-muted">Aplicadas</dt>
              <dd className="font-mono">{formatCount(summary.applied)}</dd>
            </div>
            <div>
              <dt className="text-caption text-muted">Total</dt>
              <dd className="font-mono">{formatCount(summary.total)}</dd>
            </div>
            <div>
              <dt className="text-caption text-muted">Rejeitadas</dt>
              <dd className={cx("font-mono", rejected && "text-warning")}>{formatCount(summary.rejected)}</dd>
            </div>
          </dl>
          {errorLines.lines.length > 0 && (
            <>
              <h4 className="text-label text-ink">Erros por linha</h4>
              <ul className="list-disc pl-5 text-caption text-ink" data-import-errors="">
                {errorLines.lines.map((line, i) => (
                  <li key={i}>{line}</li>
                ))}
                {errorLines.rest && <li className="text-muted">{errorLines.rest}</li>}
              </ul>
            </>
          )}
          <LeftOutNote count={summary.leftOut} />
        </div>
      )}
    </Card>
  );
}
