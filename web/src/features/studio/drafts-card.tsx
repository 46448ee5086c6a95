// The account's listing drafts: the list, one open draft with its brief and versions, and the
// clone panel that starts a new draft from an own listing.
import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { SectionBoundary } from "@/ui/error-boundary";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonLine, SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { ClonePanel } from "./clone-panel";
import { draftQuery, draftsQuery, draftVersionsQuery } from "./studio-queries";
import { dateText, draftLine, draftStatus, draftTitle, missingAttributesBadge, type DraftSummary } from "./studio-rules";

// A part of the open draft, with its own loading lines and failure.
function DraftPart<T>({ part, title, query, children }: { part: string; title: string; query: UseQueryResult<T>; children: (data: T) => ReactNode }) {
  return (
    <section aria-label={title} className="space-y-2" data-draft-part={part}>
      <h3 className="text-heading text-ink">{title}</h3>
      {query.isPending ? (
        <div className="space-y-2">
          <SkeletonLine width="50%" />
          <SkeletonLine width="80%" />
        </div>
      ) : query.isError ? (
        <LoadErrorCard error={query.error} bare />
      ) : (
        <SectionBoundary>{children(query.data)}</SectionBoundary>
      )}
    </section>
  );
}

function DraftBrief({ accountId, draftId }: { accountId: string; draftId: string }) {
  const draft = useQuery(draftQuery(accountId, draftId));
  return (
    <DraftPart part="brief" title="Briefing do produto" query={draft}>
      {(data) => (
        <>
          {data.brief.whatItIs && <p className="text-body text-ink">{data.brief.whatItIs}</p>}
          <p className="text-body text-ink">{`Para que serve: ${data.brief.purpose ?? "—"}`}</p>
          <p className="font-mono text-caption text-muted">
            {`marca ${data.brief.brand ?? "—"} · ${data.brief.originality ?? "—"} · ${data.brief.condition ?? "—"}`}
          </p>
          {data.missingRequiredAttributes.length > 0 && (
            <p className="text-body text-warning">{`Faltam atributos obrigatórios da categoria: ${data.missingRequiredAttributes.join(", ")}.`}</p>
          )}
          {data.imagePromptMarkdown && (
            <details data-image-prompts="">
              <summary className="cursor-pointer text-body text-ink">Prompts de imagem</summary>
              <pre className="mt-2 overflow-x-auto rounded-sm bg-surface-2 p-3 font-mono text-caption whitespace-pre-wrap text-ink">
                {data.imagePromptMarkdown}
              </pre>
            </details>
          )}
        </>
      )}
    </DraftPart>
  );
}

function DraftVersions({ accountId, draftId }: { accountId: string; draftId: string }) {
  const versions = useQuery(draftVersionsQuery(accountId, draftId));
  return (
    <DraftPart part="versions" title="Versões" query={versions}>
      {(list) => (
        <>
          {list.rows.length === 0 ? (
            <p className="text-body text-muted">Nenhuma revisão desde a criação: o rascunho está como nasceu.</p>
          ) : (
            <ol className="space-y-2">
              {list.rows.map((version, i) => (
                <li key={version.id ?? i} className="flex flex-wrap items-baseline gap-2">
                  <span className="font-mono text-caption text-ink">{`v${version.versionNumber ?? "—"}`}</span>
                  <span className="text-body text-ink">{version.changeSummary ?? "—"}</span>
                  <span className="font-mono text-caption text-muted">{`${dateText(version.createdAt)} · ${version.createdBy ?? "—"}`}</span>
                </li>
              ))}
            </ol>
          )}
          <LeftOutNote count={list.leftOut} />
        </>
      )}
    </DraftPart>
  );
}

function DraftRow({ accountId, draft, open, onToggle }: { accountId: string; draft: DraftSummary; open: boolean; onToggle: () => void }) {
  const title = draftTitle(draft);
  const status = draftStatus(draft.status);
  const missing = draft.missingRequiredAttributes.length;
  return (
    <li className="py-3" data-draft={draft.id}>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="min-w-0">
          <p className="text-body text-ink">{title}</p>
          <p className="font-mono text-caption text-muted">{draftLine(draft)}</p>
        </div>
        <div className="flex flex-wrap items-center gap-3">
          {missing > 0 && <StatusBadge tone="warning">{missingAttributesBadge(missing)}</StatusBadge>}
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
          <Button size="sm" variant="secondary" aria-expanded={open} aria-label={`${open ? "Fechar" : "Abrir"} rascunho ${title}`} onClick={onToggle}>
            {open ? "Fechar" : "Abrir"}
          </Button>
        </div>
      </div>
      {open && (
        <div className="mt-3 grid gap-4 rounded-sm border border-line p-4 md:grid-cols-2" data-open-draft={draft.id}>
          <DraftBrief accountId={accountId} draftId={draft.id} />
          <DraftVersions accountId={accountId} draftId={draft.id} />
        </div>
      )}
    </li>
  );
}

export function DraftsCard({ accountId }: { accountId: string }) {
  const drafts = useQuery(draftsQuery(accountId));
  const [openId, setOpenId] = useState<string | null>(null);
  const [cloning, setCloning] = useState(false);
  return (
    <Card kind="pagina" className="space-y-3" data-listing-drafts="">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <CardTitle>Rascunhos de anúncio</CardTitle>
          <CardDescription muted>
            Anúncios em preparo desta conta. Rascunho não é anúncio: publicar continua passando por proposta e aprovação.
          </CardDescription>
        </div>
        <Button variant="secondary" aria-expanded={cloning} onClick={() => setCloning((open) => !open)}>
          {cloning ? "Fechar clone" : "Clonar anúncio próprio"}
        </Button>
      </div>
      {cloning && <ClonePanel accountId={accountId} onClose={() => setCloning(false)} />}
      {drafts.isPending ? (
        <SkeletonTable rows={3} columns={3} />
      ) : drafts.isError ? (
        <LoadErrorCard error={drafts.error} bare />
      ) : drafts.data.rows.length === 0 ? (
        <EmptyState
          title="Nenhum rascunho nesta conta"
          description="Clone um anúncio próprio para começar um rascunho revisável, ou peça ao agente no Chat para montar um a partir de um briefing."
        />
      ) : (
        <ul className="divide-y divide-line">
          {drafts.data.rows.map((draft) => (
            <DraftRow
              key={draft.id}
              accountId={accountId}
              draft={draft}
              open={openId === draft.id}
              onToggle={() => setOpenId((current) => (current === draft.id ? null : draft.id))}
            />
          ))}
        </ul>
      )}
      {drafts.isSuccess && <LeftOutNote count={drafts.data.leftOut} />}
    </Card>
  );
}
