// "Documentos": deliverables and reports in two tabs, a kind filter where a tab has several, and
// in the reports tab the recurring schedules that generate them.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { Link } from "react-router";
import { ARTIFACT_KINDS } from "@/domain/documents/artifact-kinds";
import { labelOf } from "@/domain/labels/tone";
import { SectionTabs } from "@/domain/tabs/section-tabs";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  ALL_KINDS,
  ARTIFACT_STATUSES,
  DEFAULT_TAB,
  DOCUMENT_TABS,
  documentsOf,
  NO_ACCOUNT,
  tabKinds,
  type Artifact,
  type DocumentsTab,
} from "./document-rules";
import { artifactsQuery } from "./documents-queries";
import { Schedules } from "./schedules";

const DESCRIPTION =
  "Entregáveis criados a partir de respostas do Chat e Relatórios — a mesma infraestrutura de artefatos, em duas abas. " +
  "Compartilhamento com o cliente ainda não está aqui.";

function DocumentCard({ artifact }: { artifact: Artifact }) {
  const kind = labelOf(ARTIFACT_KINDS, artifact.type);
  const status = labelOf(ARTIFACT_STATUSES, artifact.status);
  return (
    <Link
      to={`/documentos/${encodeURIComponent(artifact.id)}`}
      data-document={artifact.id}
      className="flex flex-col gap-2 rounded-md border border-line bg-surface p-4 hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
    >
      <span className="text-body font-semibold break-words text-ink">{artifact.title}</span>
      <span className="text-caption text-muted">{artifact.accountName ?? NO_ACCOUNT}</span>
      <span className="flex flex-wrap gap-3">
        <StatusBadge tone={kind.tone}>{kind.label}</StatusBadge>
        <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
      </span>
      <span className="font-mono text-caption text-muted">{`Atualizado em ${formatDateTime(artifact.updatedAt)}`}</span>
    </Link>
  );
}

export function DocumentsScreen() {
  const [tab, setTab] = useState<DocumentsTab>(DEFAULT_TAB);
  const [kind, setKind] = useState<string>(ALL_KINDS);
  const artifacts = useQuery(artifactsQuery());
  const kinds = tabKinds(tab);
  const changeTab = (next: DocumentsTab) => {
    setTab(next);
    setKind(ALL_KINDS);
  };

  return (
    <div className="flex flex-col gap-6" data-screen="documentos">
      <PageHeader
        title="Documentos"
        description={DESCRIPTION}
        helpTopic="documentos"
      />
      <SectionTabs label="Abas de Documentos" tabs={DOCUMENT_TABS} value={tab} onChange={changeTab}>
        <div className="flex flex-col gap-4">
          {kinds.length > 1 && (
            <label className="flex max-w-xs flex-col gap-1 text-caption text-muted">
              Tipo
              <Select value={kind} onChange={(event) => setKind(event.target.value)} data-kind-filter="">
                <option value={ALL_KINDS}>Todos os tipos</option>
                {kinds.map((k) => (
                  <option key={k} value={k}>
                    {ARTIFACT_KINDS[k].label}
                  </option>
                ))}
              </Select>
            </label>
          )}
          <QueryState
            query={{ ...artifacts, data: artifacts.data && documentsOf(artifacts.data.rows, tab, kind) }}
            loadingLabel="Carregando documentos…"
            emptyTitle="Nenhum documento para este filtro"
            emptyDescription="Ajuste o tipo, troque de aba, ou crie um entregável a partir de uma resposta do Chat."
          >
            {(list) => (
              <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3" data-document-grid="">
                {list.map((artifact) => (
                  <DocumentCard key={artifact.id} artifact={artifact} />
                ))}
              </div>
            )}
          </QueryState>
          {artifacts.data && <LeftOutNote count={artifacts.data.leftOut} />}
          {tab === "relatorios" && <Schedules />}
        </div>
      </SectionTabs>
    </div>
  );
}

