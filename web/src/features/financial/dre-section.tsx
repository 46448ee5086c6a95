// The income statement of the period, by account or by listing, with what is still missing for
// it to be complete and a jump to where each missing piece is filled in.
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { panelApi } from "@/api/panel";
import { DreLinesTable } from "@/domain/pricing/dre-lines-table";
import { useFileExport } from "@/domain/pricing/use-file-export";
import type { ResolvedRange } from "@/ui/charts/period";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, EmptyState, LoadErrorCard, UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { BridgeCard, jumpTo } from "./bridge-card";
import { coverageBadge, coverageSteps, coverageTitle, lineAnchor } from "./financial-rules";
import { dreCoverageQuery, dreQuery } from "./financial-queries";

function JumpLink({ anchor, children }: { anchor: string; children: ReactNode }) {
  return (
    <a
      href={`#${anchor}`}
      className="text-accent-ink underline"
      onClick={(event) => {
        event.preventDefault();
        jumpTo(anchor);
      }}
    >
      {children}
    </a>
  );
}

function CoverageCard({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const coverage = useQuery(dreCoverageQuery(accountId, range));
  if (coverage.isPending) return <SkeletonCardStack cards={1} />;
  if (coverage.isError) return <LoadErrorCard error={coverage.error} />;
  const steps = coverageSteps(coverage.data);
  const head = coverageTitle(steps);
  return (
    <Card kind="pagina" data-dre-coverage="">
      <div className="flex flex-wrap items-center gap-2">
        <CardTitle>{head.title}</CardTitle>
        <StatusBadge tone={head.badge.tone}>{head.badge.label}</StatusBadge>
      </div>
      <CardDescription muted>Clique num passo pendente para ir direto ao cadastro.</CardDescription>
      <ol className="mt-2 space-y-1 text-body">
        {steps.map((step) => {
          const badge = coverageBadge(step.coverage);
          return (
            <li key={step.anchor} className="flex flex-wrap items-center gap-2">
              {step.complete ? <span>{step.text}</span> : <JumpLink anchor={step.anchor}>{step.text}</JumpLink>}
              <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
            </li>
          );
        })}
      </ol>
    </Card>
  );
}

export function DreSection({ accountId, meliUserId, range }: { accountId: string; meliUserId: string | null; range: ResolvedRange }) {
  const [groupBy, setGroupBy] = useState<"account" | "mlb">("account");
  const dre = useQuery({ ...dreQuery(meliUserId ?? "", range, groupBy), enabled: meliUserId !== null });
  const exporter = useFileExport(
    () => panelApi.financialDreExport({ meliUserId: meliUserId ?? "", dateFrom: range.dateFrom, dateTo: range.dateTo, groupBy }),
    "dre.xlsx",
  );

  if (meliUserId === null) return <UnmeasuredState title="DRE indisponível" reason="Esta conta ainda não tem um MELI user id sincronizado." />;

  return (
    <section className="space-y-4" data-dre-section="">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h2 className="text-title text-ink">DRE</h2>
        <div className="flex flex-wrap items-center gap-2">
          <div role="group" aria-label="Agrupamento do DRE" className="flex gap-1">
            <Button size="sm" variant={groupBy === "account" ? "selected" : "unselected"} aria-pressed={groupBy === "account"} onClick={() => setGroupBy("account")}>
              Por conta
            </Button>
            <Button size="sm" variant={groupBy === "mlb" ? "selected" : "unselected"} aria-pressed={groupBy === "mlb"} onClick={() => setGroupBy("mlb")}>
              Por anúncio (MLB)
            </Button>
          </div>
          <Button size="sm" variant="secondary" disabled={!dre.isSuccess || exporter.pending} onClick={exporter.run}>
            {exporter.pending ? "Exportando…" : "Exportar XLSX"}
          </Button>
        </div>
      </div>
      {exporter.saveProblem && (
        <p role="alert" className="text-caption text-negative">
          {exporter.saveProblem}
        </p>
      )}
      {dre.isPending ? (
        <SkeletonCardStack cards={2} />
      ) : dre.isError ? (
        <LoadErrorCard error={dre.error} />
      ) : (
        <>
          {dre.data.revenueBridge && <BridgeCard bridge={dre.data.revenueBridge} title="Ponte de receita" />}
          <CoverageCard accountId={accountId} range={range} />
          {dre.data.groups.rows.length === 0 ? (
            <EmptyState title="Nenhum grupo no DRE deste período" />
          ) : (
            dre.data.groups.rows.map((group, i) => (
              <Card key={group.itemId ?? `account-${i}`} kind="pagina" data-dre-group={group.itemId ?? "account"}>
                <div className="flex flex-wrap items-center gap-3">
                  {group.itemId && group.thumbnailUrl && <img src={group.thumbnailUrl} alt="" className="size-10 rounded-sm object-cover" />}
                  <CardTitle>{group.title ?? group.itemId ?? "Conta"}</CardTitle>
                  <StatusBadge tone={group.complete ? "positive" : "warning"}>{group.complete ? "DRE completo" : "Cobertura parcial"}</StatusBadge>
                </div>
                <DreLinesTable
                  lines={group.lines.rows}
                  linkFor={(line) => {
                    const anchor = line.coverage === "complete" ? undefined : lineAnchor(line.key);
                    return anchor ? (content) => <JumpLink anchor={anchor}>{content}</JumpLink> : undefined;
                  }}
                />
                <LeftOutNote count={group.lines.leftOut} />
              </Card>
            ))
          )}
          <LeftOutNote count={dre.data.groups.leftOut} />
        </>
      )}
    </section>
  );
}
