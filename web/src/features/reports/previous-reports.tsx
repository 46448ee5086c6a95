// "Relatórios anteriores": the account's generated reports, each opened in a dialog, and a way to
// record a new one for the selected period.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { DetailDialog } from "@/ui/charts/detail-dialog";
import type { ResolvedRange } from "@/ui/charts/period";
import { Markdown } from "@/ui/markdown";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { reportKeys } from "./keys";
import { ReportShape } from "./reports-answers";
import { managementReportsQuery, reportQuery } from "./reports-queries";
import { coveredPeriod, createdAtText, dayText, originText, REPORT_TYPES, reportTypeLabel } from "./reports-rules";
import { SectionHeader } from "./section-parts";

export const EMPTY_REPORT_TEXT =
  "Este relatório foi gerado por uma versão antiga do Quorvane e não guardou o corpo — só o metadado que já aparecia nesta lista.";

function ReportBody({ markdown }: { markdown: string }) {
  return markdown.trim() === "" ? <p className="text-body text-muted">{EMPTY_REPORT_TEXT}</p> : <Markdown text={markdown} />;
}

function OpenedReport({ reportId, onClose }: { reportId: string; onClose: () => void }) {
  const report = useQuery(reportQuery(reportId));
  const title = report.isPending ? "Abrindo relatório…" : report.isError ? "Não foi possível abrir o relatório" : (report.data.title ?? "—");
  return (
    <DetailDialog open onClose={onClose} title={title}>
      {report.isPending ? (
        <p role="status" className="text-body text-muted">
          Carregando o relatório…
        </p>
      ) : report.isError ? (
        <LoadErrorCard error={report.error} bare />
      ) : (
        <ReportBody markdown={report.data.markdown} />
      )}
    </DetailDialog>
  );
}

function GenerateDialog({ accountId, range, onClose }: { accountId: string; range: ResolvedRange; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [type, setType] = useState("account_xray");
  const generate = useMutation({
    mutationFn: () => panelApi.generateAccountReport(accountId, { reportType: type, dateFrom: range.dateFrom, dateTo: range.dateTo }).then(reads(ReportShape)),
    meta: { errorHandledLocally: true },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: reportKeys.management(accountId) }),
  });
  if (generate.isSuccess) {
    return (
      <DetailDialog open onClose={onClose} title={generate.data.title ?? "—"}>
        <ReportBody markdown={generate.data.markdown} />
      </DetailDialog>
    );
  }
  return (
    <ModalDialog
      open
      onClose={onClose}
      closable={!generate.isPending}
      title="Gerar relatório"
      description={`Cobre o período de ${dayText(range.dateFrom)} a ${dayText(range.dateTo)} — o mesmo selecionado no topo da tela.`}
      actions={
        <>
          <Button variant="ghost" onClick={onClose} disabled={generate.isPending}>
            Cancelar
          </Button>
          <Button onClick={() => generate.mutate()} disabled={generate.isPending}>
            {generate.isPending ? "Gerando…" : "Confirmar geração"}
          </Button>
        </>
      }
    >
      <fieldset className="space-y-2" role="radiogroup" aria-label="Tipo de relatório">
        <legend className="text-label text-ink">Tipo de relatório</legend>
        {REPORT_TYPES.map((t) => (
          <label key={t.value} className="flex items-center gap-2 text-body">
            <input type="radio" name="report-type" value={t.value} checked={type === t.value} onChange={() => setType(t.value)} />
            {t.label}
          </label>
        ))}
      </fieldset>
      <p className="mt-3 text-caption text-muted">
        Isto grava agora um relatório novo na conta (não é uma prévia) e não usa crédito de IA.
      </p>
      {generate.isError && (
        <p role="alert" className="mt-2 text-caption text-negative">
          {toApiError(generate.error).message}
        </p>
      )}
    </ModalDialog>
  );
}

export function PreviousReports({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const reports = useQuery(managementReportsQuery(accountId));
  const [opened, setOpened] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  return (
    <section className="space-y-4" data-report-section="previous">
      <SectionHeader
        title="Relatórios anteriores"
        description="Os relatórios já gerados para esta conta, mais recentes primeiro — independente do período selecionado acima."
        action={
          <Button size="sm" onClick={() => setGenerating(true)}>
            Gerar relatório
          </Button>
        }
      />
      {reports.isPending ? (
        <SkeletonCardStack cards={3} lines={1} />
      ) : reports.isError ? (
        <LoadErrorCard error={reports.error} />
      ) : reports.data.rows.length === 0 && reports.data.leftOut === 0 ? (
        <EmptyState title="Nenhum relatório gerado ainda" description="Use “Gerar relatório” para gravar o primeiro relatório desta conta." />
      ) : (
        <ul className="space-y-2">
          {reports.data.rows.map((r) => (
            <li key={r.id}>
              <Card kind="pagina" density="compact" data-report={r.id}>
                <div className="flex flex-wrap items-start justify-between gap-3">
                  <div className="min-w-0 space-y-1">
                    <div className="flex flex-wrap items-center gap-2">
                      <h3 className="text-heading text-ink">{r.title ?? "—"}</h3>
                      {r.report_type && <StatusBadge tone="neutral">{reportTypeLabel(r.report_type)}</StatusBadge>}
                    </div>
                    <p className="text-caption text-muted">{createdAtText(r.created_at)}</p>
                    <p className="text-caption text-muted">Período coberto: {coveredPeriod(r.period_from, r.period_to)}</p>
                    {originText(r.generated_by) && <p className="text-caption text-muted">{originText(r.generated_by)}</p>}
                  </div>
                  <Button size="sm" variant="secondary" aria-label={`Abrir ${r.title ?? "—"}`} data-open-report="" onClick={() => setOpened(r.id)}>
                    Abrir relatório
                  </Button>
                </div>
              </Card>
            </li>
          ))}
        </ul>
      )}
      <LeftOutNote count={reports.data?.leftOut ?? 0} />
      {opened && <OpenedReport reportId={opened} onClose={() => setOpened(null)} />}
      {generating && <GenerateDialog accountId={accountId} range={range} onClose={() => setGenerating(false)} />}
    </section>
  );
}
