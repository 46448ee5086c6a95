// "Documento": one document rendered from Markdown, its editor and HTML export, the links that
// share it outside the system, and its comments.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { Link, useParams } from "react-router";
import { toApiError } from "@/api/errors";
import { isValidArtifactTitle, ARTIFACT_KINDS, ARTIFACT_TITLE_MAX } from "@/domain/documents/artifact-kinds";
import { labelOf } from "@/domain/labels/tone";
import { formatDateTime } from "@/ui/format/dates";
import { Markdown } from "@/ui/markdown";
import { Button } from "@/ui/widgets/button";
import { Card, LoadErrorCard } from "@/ui/widgets/card";
import { Input, Textarea } from "@/ui/widgets/fields";
import { HelpLink } from "@/ui/widgets/page-header";
import { SkeletonLine } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { ARTIFACT_STATUSES, BODY_ERROR, NO_ACCOUNT, TITLE_ERROR, type Artifact } from "./document-rules";
import { artifactQuery, useExportArtifact, useUpdateArtifact } from "./documents-queries";
import { CommentsCard, SharingCard } from "./sharing";

const LINK_CLASS = "text-accent-ink hover:underline focus-visible:outline-2 focus-visible:outline-accent";

function Header({ artifact, editing, onEdit }: { artifact: Artifact; editing: boolean; onEdit: () => void }) {
  const exporter = useExportArtifact(artifact.id);
  const kind = labelOf(ARTIFACT_KINDS, artifact.type);
  const status = labelOf(ARTIFACT_STATUSES, artifact.status);
  return (
    <Card kind="grade" className="flex flex-col gap-3" data-document-header="">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 space-y-1">
          <h1 className="text-title break-words text-ink">{artifact.title}</h1>
          <p className="text-caption text-muted">
            {artifact.accountId !== null ? (
              <Link to={`/clientes/${encodeURIComponent(artifact.accountId)}`} className={LINK_CLASS}>
                {artifact.accountName ?? artifact.accountId}
              </Link>
            ) : (
              NO_ACCOUNT
            )}
          </p>
          <p className="font-mono text-caption text-muted">
            {`Atualizado em ${formatDateTime(artifact.updatedAt)}`}
            {artifact.threadId !== null && (
              <>
                {" · "}
                <Link to={{ pathname: "/chat", search: `?${new URLSearchParams({ threadId: artifact.threadId })}` }} className={LINK_CLASS}>
                  Ver conversa de origem
                </Link>
              </>
            )}
          </p>
        </div>
        <div className="flex flex-wrap items-center gap-3">
          <StatusBadge tone={kind.tone}>{kind.label}</StatusBadge>
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        </div>
      </div>
      <div className="flex flex-wrap items-center gap-3">
        {!editing && (
          <Button variant="unselected" size="sm" onClick={onEdit}>
            Editar
          </Button>
        )}
        <Button size="sm" disabled={exporter.isPending} onClick={() => exporter.mutate()}>
          {exporter.isPending ? "Exportando…" : "Exportar HTML"}
        </Button>
      </div>
      {exporter.isError && (
        <p role="alert" className="text-caption text-negative" data-export-error="">
          {toApiError(exporter.error).message}
        </p>
      )}
    </Card>
  );
}

// The draft is copied when editing starts, so reloads of the document (a share, a comment) leave
// what is being typed alone.
interface Draft {
  title: string;
  body: string;
}

function Editor({ artifact, draft, onDraft, onDone }: { artifact: Artifact; draft: Draft; onDraft: (d: Draft) => void; onDone: () => void }) {
  const update = useUpdateArtifact(artifact.id);
  const titleValid = isValidArtifactTitle(draft.title);
  const bodyValid = draft.body.trim() !== "";
  const save = () => update.mutate({ title: draft.title.trim(), bodyMarkdown: draft.body }, { onSuccess: onDone });
  return (
    <div className="flex flex-col gap-3" data-editor="">
      <label className="flex flex-col gap-1 text-caption text-muted">
        Título
        <Input value={draft.title} maxLength={ARTIFACT_TITLE_MAX} onChange={(e) => onDraft({ ...draft, title: e.target.value })} />
      </label>
      {!titleValid && <p className="text-caption text-negative">{TITLE_ERROR}</p>}
      <label className="flex flex-col gap-1 text-caption text-muted">
        Corpo (Markdown)
        <Textarea rows={16} className="font-mono [field-sizing:fixed]" value={draft.body} onChange={(e) => onDraft({ ...draft, body: e.target.value })} />
      </label>
      {!bodyValid && <p className="text-caption text-negative">{BODY_ERROR}</p>}
      <p className="text-caption text-muted">
        Salvar volta o status para rascunho e revoga automaticamente todos os links de compartilhamento ativos deste documento — mesmo que o
        compartilhamento ainda não exista nesta tela.
      </p>
      {update.isError && (
        <div role="alert" className="text-caption text-negative" data-editor-error="">
          <p className="font-semibold">Não foi possível salvar.</p>
          <p>{toApiError(update.error).message}</p>
        </div>
      )}
      <div className="flex gap-3">
        <Button disabled={!titleValid || !bodyValid || update.isPending} onClick={save}>
          {update.isPending ? "Salvando…" : "Salvar"}
        </Button>
        <Button variant="ghost" disabled={update.isPending} onClick={onDone}>
          Cancelar
        </Button>
      </div>
    </div>
  );
}

function Loading({ artifactId }: { artifactId: string }) {
  return (
    <Card kind="grade" className="space-y-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-title text-ink">Documento</h1>
          <p className="font-mono text-caption text-muted">{artifactId}</p>
        </div>
        <HelpLink topic="documentos" />
      </div>
      {Array.from({ length: 6 }, (_, i) => (
        <SkeletonLine key={i} width={i === 5 ? "60%" : "100%"} />
      ))}
    </Card>
  );
}

function DocumentView({ artifactId }: { artifactId: string }) {
  const detail = useQuery(artifactQuery(artifactId));
  const [draft, setDraft] = useState<Draft | null>(null);

  let body;
  if (detail.isPending) body = <Loading artifactId={artifactId} />;
  else if (detail.isError) body = <LoadErrorCard error={detail.error} />;
  else {
    const { artifact, comments, shares } = detail.data;
    body = (
      <>
        <Header artifact={artifact} editing={draft !== null} onEdit={() => setDraft({ title: artifact.title, body: artifact.bodyMarkdown })} />
        <Card kind="pagina" data-document-body="">
          {draft !== null ? (
            <Editor artifact={artifact} draft={draft} onDraft={setDraft} onDone={() => setDraft(null)} />
          ) : (
            <Markdown text={artifact.bodyMarkdown} />
          )}
        </Card>
        <SharingCard artifactId={artifact.id} shares={shares} />
        <CommentsCard artifactId={artifact.id} comments={comments} />
      </>
    );
  }

  return (
    <div className="flex flex-col gap-4" data-screen="documento">
      <Link to="/documentos" className="text-caption text-muted hover:text-accent-ink focus-visible:outline-2 focus-visible:outline-accent">
        ← Documentos
      </Link>
      {body}
    </div>
  );
}

// Keyed by document, so a draft never follows the user to another one.
export function DocumentScreen() {
  const { artifactId = "" } = useParams();
  return <DocumentView key={artifactId} artifactId={artifactId} />;
}
