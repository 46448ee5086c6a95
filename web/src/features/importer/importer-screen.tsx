// /importador-local: imports a Markdown file of listing references into a local package through
// the importer companion, shows its progress lines live and keeps a short history of packages.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { toApiError, type ApiError } from "@/api/errors";
import type { OpenDialogOptions } from "@/api/native/dialog";
import { panelApi } from "@/api/panel";
import { isDesktopShell } from "@/api/transport";
import { accountRowsQuery, identityQuery } from "@/core/identity-queries";
import { toast } from "@/core/toasts";
import { dateTimeText } from "@/domain/labels/date-time";
import { exportFileName, extractionStamp } from "@/ui/table/export-name";
import { saveCsv } from "@/ui/table/save-csv";
import type { Column } from "@/ui/table/columns";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardLabel, CardMetric, CardTitle, EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Input, Select } from "@/ui/widgets/fields";
import { PageHeader } from "@/ui/widgets/page-header";
import { TONE_TEXT } from "@/ui/widgets/tone";
import { beginActivity } from "@/core/brain-activity";
import { useAppParts } from "@/frame/parts";
import { SectionBoundary } from "@/ui/error-boundary";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import {
  accountOptions,
  addToHistory,
  completionSummary,
  figureText,
  historyEntry,
  historyLine,
  logTime,
  numberOrEmpty,
  readHistory,
  readImportEvent,
  type AccountOption,
  type HistoryEntry,
  type ImportComplete,
} from "./history";

const DESKTOP_ONLY = "Só está disponível no Quorvane Desktop instalado.";

interface LogLine {
  id: number;
  time: string;
  message: string;
}

async function pickPath(options: OpenDialogOptions): Promise<string | null> {
  try {
    const dialog = await import("@/api/native/dialog");
    const chosen = await dialog.open({ multiple: false, ...options });
    return Array.isArray(chosen) ? (chosen[0] ?? null) : chosen;
  } catch (error) {
    toast.error(toApiError(error).message);
    return null;
  }
}

export function ImporterScreen() {
  const { BrainLocalPanel } = useAppParts();
  const identity = useQuery(identityQuery());
  const accounts = useQuery({ ...accountRowsQuery(), enabled: identity.isSuccess });
  return (
    <div className="flex flex-col gap-6" data-screen="importador-local">
      <PageHeader
        title="Importador Local"
        description="Importa anúncios (MLB) a partir de um Markdown de referências, agrupa opções de venda e monta um pacote local para revisão. Não envia nada ao Mercado Livre — só grava referências no Quorvane a partir do que já está lá."
        helpTopic="importador-local"
      />
      {BrainLocalPanel ? <BrainLocalPanel /> : null}
      {accounts.isPending ? (
        <LoadingCard />
      ) : accounts.isError ? (
        <LoadErrorCard error={accounts.error} />
      ) : accounts.data.rows.length === 0 ? (
        <>
          <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para poder importar referências." />
          <LeftOutNote count={accounts.data.leftOut} />
        </>
      ) : (
        <ImporterCards options={accountOptions(accounts.data.rows)} leftOut={accounts.data.leftOut} />
      )}
    </div>
  );
}

function ImporterCards({ options, leftOut }: { options: AccountOption[]; leftOut: number }) {
  const desktop = isDesktopShell();
  const [selector, setSelector] = useState("");
  const [inputPath, setInputPath] = useState("");
  const [outputPath, setOutputPath] = useState("");
  const [running, setRunning] = useState(false);
  const [log, setLog] = useState<LogLine[]>([]);
  const [result, setResult] = useState<ImportComplete | null>(null);
  const [error, setError] = useState<ApiError | null>(null);
  const [history, setHistory] = useState<HistoryEntry[]>(readHistory);
  const nextLine = useRef(1);

  useEffect(() => {
    if (selector === "" && options.length > 0) setSelector(options[0].value);
  }, [selector, options]);

  const enabled = desktop && !running && selector.trim() !== "" && inputPath.trim() !== "" && outputPath.trim() !== "";

  const append = (message: string) => {
    const line = { id: nextLine.current++, time: logTime(new Date()), message };
    setLog((lines) => [...lines, line]);
  };

  const start = async () => {
    if (!enabled) return;
    setRunning(true);
    setLog([]);
    setResult(null);
    setError(null);
    append("Preparando o importador local…");
    const release = beginActivity("import");
    let complete: ImportComplete | null = null;
    try {
      await panelApi.importReferences({ inputPath, outputPath, accountSelector: selector }, (value) => {
        const event = readImportEvent(value);
        if (event?.kind === "complete") {
          complete = event.event;
          setResult(event.event);
        } else if (event?.kind === "progress") {
          append(event.message);
        }
      });
      if (complete !== null) {
        const done: ImportComplete = complete;
        setHistory(addToHistory(historyEntry(done, selector, options, new Date())));
        append(`Pacote salvo em ${done.batchDirectory ?? ""}`);
      }
    } catch (failure) {
      const apiError = toApiError(failure);
      setError(apiError);
      append(apiError.message);
    } finally {
      release();
      setRunning(false);
    }
  };

  const choose = async (options: OpenDialogOptions, fill: (path: string) => void) => {
    const path = await pickPath(options);
    if (path) fill(path);
  };

  return (
    <>
      <SectionBoundary>
        <Card kind="pagina" data-importer-form="" className="flex flex-col gap-4">
          <div>
            <CardTitle>Nova importação</CardTitle>
            <CardDescription muted className="mt-1 line-clamp-none">
              Importa anúncios (MLB) a partir de um Markdown de referências, agrupa opções de venda e gera um pacote local para revisão — mesmo mecanismo já usado em produção pelo Importador Local.
            </CardDescription>
          </div>
          <label className="flex flex-col gap-1.5">
            <CardLabel>Conta</CardLabel>
            <Select value={selector} onChange={(e) => setSelector(e.target.value)} disabled={running} aria-label="Conta">
              <option value="">Selecione uma conta</option>
              {options.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.label}
                </option>
              ))}
            </Select>
          </label>
          <label className="flex flex-col gap-1.5">
            <CardLabel>Markdown de referências</CardLabel>
            <span className="flex gap-2">
              <Input
                aria-label="Markdown de referências"
                placeholder={"C:\\caminho\\para\\referencias.md"}
                value={inputPath}
                onChange={(e) => setInputPath(e.target.value)}
                disabled={running}
              />
              {desktop && (
                <Button
                  variant="unselected"
                  disabled={running}
                  onClick={() => void choose({ directory: false, filters: [{ name: "Markdown", extensions: ["md"] }] }, setInputPath)}
                >
                  Escolher arquivo
                </Button>
              )}
            </span>
          </label>
          <label className="flex flex-col gap-1.5">
            <CardLabel>Pasta de destino</CardLabel>
            <span className="flex gap-2">
              <Input
                aria-label="Pasta de destino"
                placeholder={"C:\\caminho\\para\\pasta-de-saida"}
                value={outputPath}
                onChange={(e) => setOutputPath(e.target.value)}
                disabled={running}
              />
              {desktop && (
                <Button variant="unselected" disabled={running} onClick={() => void choose({ directory: true }, setOutputPath)}>
                  Escolher pasta
                </Button>
              )}
            </span>
          </label>
          {!desktop && (
            <p className="text-caption text-muted" data-browser-note="">
              Modo navegador: cole os caminhos manualmente — o seletor nativo de arquivo/pasta só funciona no app Quorvane Desktop instalado. A importação em si também só roda lá: o pacote é gerado num processo local que lê e grava neste computador, e um navegador não tem esse acesso a disco.
            </p>
          )}
          <div>
            <Button onClick={() => void start()} disabled={!enabled} title={desktop ? undefined : DESKTOP_ONLY}>
              {running ? "Importando…" : "Iniciar importação"}
            </Button>
          </div>
          <LeftOutNote count={leftOut} />
        </Card>
      </SectionBoundary>

      {(running || log.length > 0) && (
        <SectionBoundary>
          <ProgressCard running={running} log={log} result={result} error={error} />
        </SectionBoundary>
      )}

      <SectionBoundary>
        <HistoryCard history={history} desktop={desktop} />
      </SectionBoundary>
    </>
  );
}

function ProgressCard({ running, log, result, error }: { running: boolean; log: LogLine[]; result: ImportComplete | null; error: ApiError | null }) {
  const finished = !running && error === null && result !== null;
  const summary = finished ? completionSummary(result) : null;
  const title = error !== null ? "Importação interrompida" : summary ? summary.title : running ? "Importação em andamento" : "Importação interrompida";
  const box = useRef<HTMLOListElement | null>(null);
  useEffect(() => {
    if (box.current) box.current.scrollTop = box.current.scrollHeight;
  }, [log.length]);
  return (
    <Card kind="pagina" data-import-progress="" className="flex flex-col gap-4">
      <CardTitle>{title}</CardTitle>
      <ol ref={box} aria-label="Registro da importação" className="max-h-64 overflow-y-auto rounded-sm bg-surface-2 p-3 font-mono text-caption text-ink">
        {log.length === 0 ? (
          <li className="text-muted">Aguardando início…</li>
        ) : (
          log.map((line) => (
            <li key={line.id}>
              <span className="text-muted">{line.time}</span> {line.message}
            </li>
          ))
        )}
      </ol>
      {error !== null && <LoadErrorCard error={error} bare />}
      {summary && result && (
        <>
          <p data-tone={summary.tone} className={cx("text-body", TONE_TEXT[summary.tone])}>
            {summary.message}
          </p>
          <dl className="grid grid-cols-2 gap-3 md:grid-cols-4">
            {(
              [
                ["Anúncios MLB", result.items],
                ["Produtos MLBU", result.userProducts],
                ["Opções agrupadas", result.groupedSaleConditions],
                ["Falhas", result.failures],
              ] as const
            ).map(([label, value]) => (
              <div key={label} data-figure={label}>
                <dt className="text-label text-muted uppercase">{label}</dt>
                <dd>
                  <CardMetric value={figureText(value)} scope="secondary" />
                </dd>
              </div>
            ))}
          </dl>
        </>
      )}
    </Card>
  );
}

const HISTORY_COLUMNS: Column<HistoryEntry>[] = [
  { key: "conta", header: "Conta", cell: (e) => e.accountLabel, exportValue: (e) => e.accountLabel },
  { key: "data", header: "Data e hora", cell: (e) => e.createdAt, exportValue: (e) => dateTimeText(e.createdAt) ?? "" },
  { key: "items", header: "Anúncios MLB", cell: (e) => figureText(e.items), exportValue: (e) => numberOrEmpty(e.items) },
  { key: "mlbu", header: "Produtos MLBU", cell: (e) => figureText(e.userProducts), exportValue: (e) => numberOrEmpty(e.userProducts) },
  {
    key: "agrupadas",
    header: "Opções agrupadas",
    cell: (e) => figureText(e.groupedSaleConditions),
    exportValue: (e) => numberOrEmpty(e.groupedSaleConditions),
  },
  { key: "falhas", header: "Falhas", cell: (e) => figureText(e.failures), exportValue: (e) => numberOrEmpty(e.failures) },
];

function HistoryExport({ history }: { history: HistoryEntry[] }) {
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const run = async () => {
    setSaving(true);
    setFailure(null);
    try {
      await saveCsv(exportFileName(["importacoes-locais", extractionStamp()]), HISTORY_COLUMNS, history);
    } catch (error) {
      const message = error instanceof Error ? error.message : "";
      setFailure(message.trim() === "" ? "Falha ao exportar o arquivo." : message);
    } finally {
      setSaving(false);
    }
  };
  return (
    <div className="flex items-center gap-2">
      {failure && (
        <span role="alert" className="text-caption text-negative">
          {failure}
        </span>
      )}
      <Button size="sm" variant="unselected" onClick={() => void run()} disabled={saving || history.length === 0}>
        {saving ? "Exportando…" : "Exportar CSV"}
      </Button>
    </div>
  );
}

function HistoryCard({ history, desktop }: { history: HistoryEntry[]; desktop: boolean }) {
  const [openFailure, setOpenFailure] = useState<string | null>(null);
  const entries = history;
  if (entries.length === 0) {
    return <EmptyState title="Nenhuma importação ainda" description="O histórico das últimas importações desta janela aparece aqui." />;
  }
  const openFolder = async (path: string) => {
    setOpenFailure(null);
    try {
      await panelApi.openLocalFolder(path);
    } catch (error) {
      setOpenFailure(toApiError(error).message);
    }
  };
  return (
    <Card kind="pagina" data-import-history="" className="flex flex-col gap-3">
      <div className="flex items-start justify-between gap-4">
        <CardTitle>Histórico local</CardTitle>
        <HistoryExport history={entries} />
      </div>
      <ul className="flex flex-col divide-y divide-line">
        {entries.map((entry) => {
          const folder = entry.batchDirectory !== undefined && entry.batchDirectory !== "" ? entry.batchDirectory : null;
          return (
            <li key={entry.id} data-history-entry={entry.id} className="flex flex-wrap items-center justify-between gap-3 py-3">
              <div className="min-w-0">
                <p className="text-body font-semibold text-ink">{entry.accountLabel}</p>
                <p className="font-mono text-caption text-muted">{dateTimeText(entry.createdAt) ?? "—"}</p>
                <p className="text-caption text-ink">{historyLine(entry)}</p>
              </div>
              {desktop && folder && (
                <Button size="sm" variant="unselected" aria-label={`Abrir pasta do pacote de ${entry.accountLabel}`} onClick={() => void openFolder(folder)}>
                  Abrir pasta
                </Button>
              )}
            </li>
          );
        })}
      </ul>
      {openFailure && (
        <p role="alert" className="text-caption text-negative">
          {openFailure}
        </p>
      )}
    </Card>
  );
}
