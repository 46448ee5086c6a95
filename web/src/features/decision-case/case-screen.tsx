// "Tratativa": one decision case — its facts, records, linked or new proposal, editors, comments,
// audit events and simulations.
import { useQuery } from "@tanstack/react-query";
import { Link, useParams } from "react-router";
import { accountsQuery, identityQuery } from "@/core/identity-queries";
import { accountDisplayName } from "@/domain/accounts/vocabulary";
import { CaseBadges, Fact } from "@/domain/cases/case-card";
import { caseSourceLabel, isCaseOverdue, OVERDUE_SUFFIX } from "@/domain/cases/case-labels";
import { dateTimeText } from "@/domain/proposals/proposal-language";
import { useNow } from "@/domain/proposals/use-now";
import { SectionBoundary } from "@/ui/error-boundary";
import { Card, LoadErrorCard } from "@/ui/widgets/card";
import { HelpLink } from "@/ui/widgets/page-header";
import { SkeletonLine } from "@/ui/widgets/skeletons";
import type { CaseDetail } from "./case-detail";
import { CaseEditors } from "./case-editors";
import { decisionCaseQuery } from "./case-queries";
import { Comments, Events, RecordCard, Simulations } from "./case-sections";
import { ProposalArea } from "./proposal-area";

function BackLink() {
  return (
    <Link to="/sinais" className="text-caption text-muted hover:text-accent-ink focus-visible:outline-2 focus-visible:outline-accent">
      ← Sinais
    </Link>
  );
}

function Header({ detail, accountName, now }: { detail: CaseDetail; accountName: string; now: number }) {
  const c = detail.case;
  const source = caseSourceLabel(c.sourceType);
  return (
    <Card kind="grade" data-case-header="" className="space-y-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 space-y-1">
          <h1 className="text-title text-ink">{c.title}</h1>
          <p className="text-caption text-muted">{accountName}</p>
        </div>
        <div className="flex flex-wrap items-center gap-3">
          <CaseBadges priority={c.priority} status={c.status} />
          <HelpLink topic="decisoes" />
        </div>
      </div>
      <dl className="grid grid-cols-[minmax(7rem,auto)_1fr] gap-x-4 gap-y-1">
        <Fact label="Origem">
          {c.sourceType === "signal" ? (
            <>
              <Link to="/sinais" className="text-accent-ink hover:underline focus-visible:outline-2 focus-visible:outline-accent">
                {`${source} → ver em Sinais`}
              </Link>
              <span className="block text-caption text-muted">Abre a fila; filtre por conta para achar o sinal de origem.</span>
            </>
          ) : (
            source
          )}
        </Fact>
        <Fact label="Prazo">
          <span data-due="">
            {c.dueAt ? dateTimeText(c.dueAt) : "sem prazo"}
            {isCaseOverdue(c.dueAt, c.status, now) && <span className="text-negative">{OVERDUE_SUFFIX}</span>}
          </span>
        </Fact>
        <Fact label="Criado por">{c.createdByLabel}</Fact>
      </dl>
      {c.summary && (
        <div className="space-y-0.5">
          <h2 className="text-caption font-semibold text-ink uppercase">Resumo</h2>
          <p className="text-body whitespace-pre-wrap text-ink">{c.summary}</p>
        </div>
      )}
      {c.recommendation && (
        <div className="space-y-0.5">
          <h2 className="text-caption font-semibold text-ink uppercase">Recomendação</h2>
          <p className="text-body whitespace-pre-wrap text-ink" data-saved-recommendation="">
            {c.recommendation}
          </p>
        </div>
      )}
    </Card>
  );
}

export function CaseScreen() {
  const { caseId = "" } = useParams();
  const now = useNow();
  const identity = useQuery(identityQuery());
  const accounts = useQuery(accountsQuery());
  const detail = useQuery(decisionCaseQuery(caseId));

  let body;
  if (detail.isPending) {
    body = (
      <Card kind="grade" className="space-y-3">
        <div className="flex flex-wrap items-start justify-between gap-3">
          <div>
            <h1 className="text-title text-ink">Tratativa</h1>
            <p className="font-mono text-caption text-muted">{caseId}</p>
          </div>
          <HelpLink topic="decisoes" />
        </div>
        {Array.from({ length: 6 }, (_, i) => (
          <SkeletonLine key={i} width={i === 5 ? "60%" : "100%"} />
        ))}
      </Card>
    );
  } else if (detail.isError) {
    body = <LoadErrorCard error={detail.error} />;
  } else {
    const d = detail.data;
    const account = accounts.data?.find((a) => a.id === d.case.accountId);
    const accountName = account ? accountDisplayName(account) : d.case.accountId;
    body = (
      <>
        <SectionBoundary>
          <Header detail={d} accountName={accountName} now={now} />
        </SectionBoundary>
        <SectionBoundary>
          <ProposalArea record={d.case} />
        </SectionBoundary>
        <SectionBoundary>
          <RecordCard name="impact" title="Impacto estimado" record={d.case.impactEstimate} empty="Nenhum impacto estimado registrado." />
        </SectionBoundary>
        <SectionBoundary>
          <RecordCard name="evidence" title="Evidência" record={d.case.evidence} empty="Nenhuma evidência registrada." />
        </SectionBoundary>
        <SectionBoundary>
          <RecordCard name="suggested-action" title="Ação sugerida" record={d.case.suggestedAction} empty="Nenhuma ação sugerida registrada." />
        </SectionBoundary>
        {/* Keyed by case: the editors keep their typed text across this case's reloads only. */}
        <SectionBoundary>
          <CaseEditors key={d.case.id} record={d.case} identity={identity.data} />
        </SectionBoundary>
        <SectionBoundary>
          <Comments caseId={d.case.id} comments={d.comments} />
        </SectionBoundary>
        <SectionBoundary>
          <Events events={d.events} />
        </SectionBoundary>
        <SectionBoundary>
          <Simulations simulations={d.simulations} />
        </SectionBoundary>
      </>
    );
  }

  return (
    <div className="flex flex-col gap-4" data-screen="decisoes">
      <BackLink />
      {body}
    </div>
  );
}
