// "Resultados": what the changes made on the account did in the seven days after each.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { toast } from "@/core/toasts";
import { kindShortLabel } from "@/domain/proposals/proposal-language";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount } from "@/ui/format/numbers";
import { saveCsv } from "@/ui/table/save-csv";
import { exportFileName } from "@/ui/table/export-name";
import type { Column } from "@/ui/table/data-table";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { reportKeys } from "./keys";
import { AcknowledgementShape } from "./reports-answers";
import { outcomesQuery, type OutcomeGroup } from "./reports-queries";
import { acknowledgedText, noOutcomes, noveltyBadge } from "./reports-rules";
import { SectionHeader } from "./section-parts";

const CSV_COLUMNS: Column<OutcomeGroup>[] = [
  { key: "type", header: "Tipo de operação", cell: () => null, exportValue: (g) => kindShortLabel(g.operationType) },
  { key: "headline", header: "Resumo", cell: () => null, exportValue: (g) => g.headline ?? "" },
  { key: "new", header: "Novidades", cell: () => null, exportValue: (g) => g.newOperationsCount ?? "" },
  { key: "best", header: "Melhor caso", cell: () => null, exportValue: (g) => g.bestCase?.headline ?? "" },
];

export function OutcomesSection({ accountId, accountLabel, range }: { accountId: string; accountLabel: string; range: ResolvedRange }) {
  const queryClient = useQueryClient();
  const summary = useQuery(outcomesQuery(accountId, range));
  const [problem, setProblem] = useState<string | null>(null);
  const acknowledge = useMutation({
    mutationFn: () => panelApi.acknowledgeOutcomeVerificationsSummary(accountId, range.dateFrom, range.dateTo).then(reads(AcknowledgementShape)),
    meta: { errorHandledLocally: true },
    onSuccess: async (answer) => {
      const done = acknowledgedText(answer.acknowledgedCount);
      if (done !== undefined) toast.success(done);
      setProblem(null);
      await queryClient.invalidateQueries({ queryKey: reportKeys.outcomesOf(accountId) });
    },
    onError: (error) => {
      const message = toApiError(error).message;
      setProblem(message);
      toast.error("Não foi possível marcar como visto.", message);
    },
  });
  const data = summary.data;
  return (
    <section className="space-y-4" data-report-section="outcomes">
      <SectionHeader
        title="Resultados"
        description="O que aconteceu nos 7 dias depois de cada mudança feita nesta conta — a prova de que o trabalho funciona."
        action={
          data && (data.newOperationsCount ?? 0) > 0 ? (
            <Button size="sm" disabled={acknowledge.isPending} onClick={() => acknowledge.mutate()}>
              {acknowledge.isPending ? "Marcando…" : "Marcar tudo como visto"}
            </Button>
          ) : undefined
        }
      />
      {problem && (
        <p role="alert" className="text-caption text-negative">
          {problem}
        </p>
      )}
      {summary.isPending ? (
        <SkeletonCardStack cards={2} />
      ) : summary.isError ? (
        <LoadErrorCard error={summary.error} />
      ) : noOutcomes(summary.data) ? (
        <EmptyState title="Nenhum resultado neste período" description="Nenhuma mudança feita nesta conta, neste período, já completou os 7 dias de verificação." />
      ) : (
        <>
          <div className="flex flex-wrap items-center gap-2">
            <span className="font-mono text-caption text-muted">{`${summary.data.period.from ?? "—"} a ${summary.data.period.to ?? "—"}`}</span>
            {(summary.data.newOperationsCount ?? 0) > 0 && <StatusBadge tone="positive">{noveltyBadge(summary.data.newOperationsCount ?? 0)}</StatusBadge>}
            <Button
              size="sm"
              variant="secondary"
              onClick={() => {
                const { period, groups } = summary.data;
                void saveCsv(exportFileName(["resultados", accountLabel, period.from, "a", period.to]), CSV_COLUMNS, groups.rows).catch((e) => setProblem(toApiError(e).message));
              }}
            >
              Exportar CSV
            </Button>
          </div>
          {summary.data.headline && (
            <Card kind="grade" density="compact">
              <p className="text-body text-ink">{summary.data.headline}</p>
            </Card>
          )}
          <LinhaDeKpis
            items={[
              { id: "items", label: "Anúncios mexidos", value: formatCount(summary.data.distinctItemsCount) },
              { id: "operations", label: "Mudanças no período", value: formatCount(summary.data.totalOperations) },
              { id: "new", label: "Ainda não vistas", value: formatCount(summary.data.newOperationsCount) },
            ]}
          />
          <div className="grid gap-3 lg:grid-cols-2">
            {summary.data.groups.rows.map((group) => (
              <Card key={group.operationType} kind="pagina" data-outcome-group={group.operationType}>
                <div className="flex flex-wrap items-center gap-2">
                  <CardTitle>{kindShortLabel(group.operationType)}</CardTitle>
                  {(group.newOperationsCount ?? 0) > 0 && <StatusBadge tone="positive">{noveltyBadge(group.newOperationsCount ?? 0)}</StatusBadge>}
                </div>
                {group.headline && <p className="mt-1 text-body text-ink">{group.headline}</p>}
                {group.bestCase?.headline && (
                  <div className="mt-2 rounded-md border border-line p-2">
                    <p className="text-label text-muted">Melhor caso deste grupo</p>
                    <p className="text-body text-ink">{group.bestCase.headline}</p>
                  </div>
                )}
              </Card>
            ))}
          </div>
          <LeftOutNote count={summary.data.groups.leftOut} />
        </>
      )}
    </section>
  );
}
