// "Pastas e tags": the folders and tags of the chat, created, renamed and deleted in place. Every
// call answers the full list; the page invalidates it rather than trusting a partial copy.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import { Button } from "@/ui/widgets/button";
import { FailureLine, NameForm } from "./panel-parts";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { chatFoldersQuery, chatTagsQuery, invalidateThreads } from "./thread-queries";
import type { NameKind, NamedEntry } from "./thread-rules";

interface SectionTexts {
  title: string;
  empty: string;
  add: string;
  deleteNote: string;
}

const TEXTS: Record<NameKind, SectionTexts> = {
  folder: {
    title: "Pastas",
    empty: "Nenhuma pasta ainda.",
    add: "+ Nova pasta",
    deleteNote: "Excluir a pasta não apaga as conversas dela — elas ficam sem pasta.",
  },
  tag: {
    title: "Tags",
    empty: "Nenhuma tag ainda.",
    add: "+ Nova tag",
    deleteNote: "Excluir a tag não apaga as conversas — elas só perdem essa tag.",
  },
};

interface EntryCalls {
  create(name: string): Promise<unknown>;
  rename(id: string, name: string): Promise<unknown>;
  remove(id: string): Promise<unknown>;
  // What else shows the entry: threads name their folder, rows show their tags.
  afterChange(client: QueryClient, change: { id: string; name?: string } | null): Promise<unknown> | void;
}

// Rows keep the tags a change once answered; a renamed or deleted tag is brought up to date there.
function refreshThreadTags(client: QueryClient, change: { id: string; name?: string } | null) {
  if (!change) return;
  client.setQueriesData<NamedEntry[]>({ queryKey: ["chat-thread-tags"] }, (tags) =>
    tags?.flatMap((tag) => (tag.id !== change.id ? [tag] : change.name === undefined ? [] : [{ ...tag, name: change.name }])),
  );
}

const CALLS: Record<NameKind, EntryCalls> = {
  folder: {
    create: (name) => panelApi.createChatFolder({ name }),
    rename: (id, name) => panelApi.renameChatFolder(id, { name }),
    remove: (id) => panelApi.deleteChatFolder(id),
    afterChange: (client) => invalidateThreads(client),
  },
  tag: {
    create: (name) => panelApi.createChatTag({ name }),
    rename: (id, name) => panelApi.renameChatTag(id, { name }),
    remove: (id) => panelApi.deleteChatTag(id),
    afterChange: refreshThreadTags,
  },
};

const listKey = (kind: NameKind) => (kind === "folder" ? chatKeys.folders() : chatKeys.tags());

type Editing = { mode: "create" } | { mode: "rename"; entry: NamedEntry } | { mode: "delete"; entry: NamedEntry } | null;

function EntrySection({ kind, entries, leftOut }: { kind: NameKind; entries: readonly NamedEntry[]; leftOut: number }) {
  const queryClient = useQueryClient();
  const texts = TEXTS[kind];
  const calls = CALLS[kind];
  const [editing, setEditing] = useState<Editing>(null);
  const settle = async (change: { id: string; name?: string } | null) => {
    setEditing(null);
    await Promise.all([queryClient.invalidateQueries({ queryKey: listKey(kind) }), calls.afterChange(queryClient, change)]);
  };
  const create = useMutation({ mutationFn: calls.create, onSuccess: () => settle(null), meta: { errorHandledLocally: true } });
  const rename = useMutation({
    mutationFn: ({ id, name }: { id: string; name: string }) => calls.rename(id, name),
    onSuccess: (_answer, change) => settle(change),
    meta: { errorHandledLocally: true },
  });
  const remove = useMutation({ mutationFn: calls.remove, onSuccess: (_answer, id) => settle({ id }), meta: { errorHandledLocally: true } });
  const open = (next: Editing) => {
    create.reset();
    rename.reset();
    remove.reset();
    setEditing(next);
  };
  const failure = [create.error, rename.error, remove.error].find(Boolean);

  return (
    <section aria-labelledby={`chat-organiser-${kind}`} className="flex flex-col gap-2">
      <h3 id={`chat-organiser-${kind}`} className="text-label font-bold text-muted uppercase">
        {texts.title}
      </h3>
      {entries.length === 0 ? (
        <p className="text-caption text-muted">{texts.empty}</p>
      ) : (
        <ul className="flex flex-col gap-1.5">
          {entries.map((entry) => (
            <li key={entry.id} className="flex flex-col gap-1.5">
              {editing?.mode === "rename" && editing.entry.id === entry.id ? (
                <NameForm
                  kind={kind}
                  entries={entries}
                  current={entry}
                  pending={rename.isPending}
                  submitLabel="Salvar"
                  onSubmit={(name) => rename.mutate({ id: entry.id, name })}
                  onClose={() => open(null)}
                />
              ) : (
                <div className="flex items-center gap-2">
                  <span className="min-w-0 flex-1 truncate text-body text-ink">{entry.name}</span>
                  <Button size="sm" variant="ghost" aria-label={`Renomear ${entry.name}`} onClick={() => open({ mode: "rename", entry })}>
                    Renomear
                  </Button>
                  <Button size="sm" variant="ghost" aria-label={`Excluir ${entry.name}`} onClick={() => open({ mode: "delete", entry })}>
                    Excluir
                  </Button>
                </div>
              )}
              {editing?.mode === "delete" && editing.entry.id === entry.id && (
                <div className="flex flex-col gap-1.5 rounded-sm border border-line bg-surface-2 p-2">
                  <p className="text-caption text-ink">{texts.deleteNote}</p>
                  <div className="flex gap-2">
                    <Button size="sm" variant="ghost" onClick={() => open(null)}>
                      Cancelar
                    </Button>
                    <Button size="sm" variant="destructive" disabled={remove.isPending} onClick={() => remove.mutate(entry.id)}>
                      {remove.isPending ? "Excluindo…" : "Confirmar exclusão"}
                    </Button>
                  </div>
                </div>
              )}
            </li>
          ))}
        </ul>
      )}
      {editing?.mode === "create" ? (
        <NameForm
          kind={kind}
          entries={entries}
          pending={create.isPending}
          submitLabel={create.isPending ? "Criando…" : "Criar"}
          onSubmit={(name) => create.mutate(name)}
          onClose={() => open(null)}
        />
      ) : (
        <Button size="sm" variant="secondary" className="self-start" onClick={() => open({ mode: "create" })}>
          {texts.add}
        </Button>
      )}
      <LeftOutNote count={leftOut} />
      <FailureLine error={failure} />
    </section>
  );
}

export function Organiser() {
  const folders = useQuery(chatFoldersQuery());
  const tags = useQuery(chatTagsQuery());
  return (
    <div role="region" aria-label="Pastas e tags" className="flex flex-col gap-4 rounded-md border border-line bg-surface p-3">
      {[
        { kind: "folder" as const, query: folders },
        { kind: "tag" as const, query: tags },
      ].map(({ kind, query }) =>
        query.error ? (
          <FailureLine key={kind} error={query.error} />
        ) : query.isPending ? (
          <p key={kind} className="text-caption text-muted">
            Carregando…
          </p>
        ) : (
          <EntrySection key={kind} kind={kind} entries={query.data.rows} leftOut={query.data.leftOut} />
        ),
      )}
    </div>
  );
}
