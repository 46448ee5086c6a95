// /novidades: the note this build carries, and on the desktop the server's earlier versions.
import { useQuery } from "@tanstack/react-query";
import { ChevronRight } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { isDesktopShell } from "@/api/transport";
import { SectionBoundary } from "@/ui/error-boundary";
import { chevron, collapse } from "@/ui/motion";
import { Card, CardDescription, CardLabel, CardTitle, EmptyState, LoadErrorCard, LoadingCard, UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { releaseHistoryQuery } from "./release-notes-queries";
import {
  CURRENT_RELEASE_NOTE,
  earlierReleases,
  publishedDateText,
  type PublishedReleaseNote,
  type ReleaseNote,
} from "@/domain/release-note";

// A server without the history answers "not here", which is not a failure of this screen.
export function historyIsUnavailable(error: unknown): boolean {
  const { code, status } = toApiError(error);
  return code === "desktop_releases_disabled" || status === 404;
}

function Highlights({ note }: { note: ReleaseNote }) {
  return (
    <div className="mt-4 flex flex-col gap-4">
      {note.highlights.map((highlight, i) => (
        <div key={i} data-highlight="">
          <CardLabel>{highlight.title}</CardLabel>
          <p className="mt-1 text-body text-muted">{highlight.description}</p>
          <ul className="mt-2 flex flex-col gap-1">
            {highlight.items.map((item, j) => (
              <li key={j} className="flex items-start gap-2 text-body text-ink">
                <span aria-hidden="true" className="mt-2 size-1.5 shrink-0 rounded-full bg-accent" />
                <span>{item}</span>
              </li>
            ))}
          </ul>
        </div>
      ))}
    </div>
  );
}

function ReleaseRow({ release }: { release: PublishedReleaseNote }) {
  const [open, setOpen] = useState(false);
  const turn = chevron(open);
  const body = collapse();
  return (
    <li className="border-t border-line" data-release={release.version}>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
        className="flex w-full items-center gap-3 py-3 text-left hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
      >
        <motion.span initial={turn.initial} animate={turn.animate} transition={turn.transition} className="shrink-0 text-muted">
          <ChevronRight aria-hidden="true" className="size-4" />
        </motion.span>
        <span className="font-mono text-body text-ink">{release.version}</span>
        <span className="min-w-0 flex-1 truncate text-body text-ink">{release.title}</span>
        <span className="font-mono text-caption text-muted" data-release-date="">
          {publishedDateText(release.publishedAt)}
        </span>
      </button>
      <AnimatePresence initial={false}>
        {open && (
          <motion.div key="body" className="overflow-hidden" {...body}>
            <div className="pb-4 pl-7">
              <p className="text-body text-ink">{release.introduction}</p>
              <Highlights note={release} />
            </div>
          </motion.div>
        )}
      </AnimatePresence>
    </li>
  );
}

function DesktopHistory() {
  const history = useQuery(releaseHistoryQuery());
  if (history.isPending) return <LoadingCard label="Carregando histórico de versões…" />;
  if (history.isError) {
    if (historyIsUnavailable(history.error)) {
      return (
        <UnmeasuredState
          title="Este servidor não guarda o histórico de versões"
          reason="As novidades da versão instalada, acima, continuam completas — elas vêm dentro do próprio aplicativo."
        />
      );
    }
    return <LoadErrorCard error={history.error} />;
  }
  const releases = earlierReleases(history.data, CURRENT_RELEASE_NOTE.version);
  const leftOut = <LeftOutNote count={history.data.leftOut} />;
  if (releases.length === 0) {
    return (
      <div>
        <EmptyState title="Nenhuma outra versão no histórico" />
        {leftOut}
      </div>
    );
  }
  return (
    <Card data-release-history="">
      <CardTitle>Versões anteriores</CardTitle>
      <CardDescription muted>Da mais recente para a mais antiga. Clique numa versão para ler o que mudou nela.</CardDescription>
      <ul className="mt-3">
        {releases.map((release, i) => (
          <ReleaseRow key={`${release.version}-${i}`} release={release} />
        ))}
      </ul>
      {leftOut}
    </Card>
  );
}

export function ReleaseNotesScreen() {
  const note = CURRENT_RELEASE_NOTE;
  return (
    <div className="flex flex-col gap-6" data-screen="novidades">
      <PageHeader title="Novidades" description="O que mudou na versão instalada e em cada versão anterior." helpTopic="novidades" />
      <Card data-installed-note="">
        <CardTitle>{note.title}</CardTitle>
        <p className="mt-1 font-mono text-caption text-muted">versão instalada {note.version}</p>
        <p className="mt-3 text-body text-ink">{note.introduction}</p>
        <Highlights note={note} />
      </Card>
      {isDesktopShell() ? (
        <SectionBoundary>
          <DesktopHistory />
        </SectionBoundary>
      ) : (
        <UnmeasuredState
          title="Histórico indisponível no modo navegador"
          reason="O histórico completo de versões vem do servidor e aparece no Quorvane Desktop instalado. As novidades da versão instalada, acima, funcionam sempre."
        />
      )}
    </div>
  );
}
