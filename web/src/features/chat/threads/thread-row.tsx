// One thread of the column: its line, its "⋮" menu and the inline panel the menu opened (one at a
// time). Every change answers with the server's record; the lists are invalidated, never patched.
import { useIsMutating, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type FormEvent, type ReactNode } from "react";
import { panelApi } from "@/api/panel";
import type { ThreadChange } from "@/api/panel/chat";
import { chatKeys } from "@/domain/chat/keys";
import { Button } from "@/ui/widgets/button";
import { cx } from "@/ui/widgets/class-names";
import { Input } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { FailureLine, FormActions, NameForm } from "./panel-parts";
import { RowMenu, type RowMenuItem } from "./row-menu";
import { chatTagsQuery, chatThreadTagsQuery, invalidateThreads, readChatThread, readEntries, setThreadTags, threadTagsAnswer } from "./thread-queries";
import { colorLabel, isArchived, renamedTitle, rowDateText, THREAD_COLORS, type ChatThread, type NamedEntry } from "./thread-rules";

const SWATCHES: Record<string, string> = {
  lime: "oklch(76% .19 128)",
  blue: "oklch(58% .16 255)",
  cyan: "oklch(72% .12 210)",
  violet: "oklch(55% .2 295)",
  rose: "oklch(63% .19 10)",
  amber: "oklch(79% .15 80)",
  orange: "oklch(69% .17 50)",
  slate: "oklch(55% .03 250)",
};

type Panel = "rename" | "folder" | "color" | "tags" | "delete";

// Every change of one row carries this key, so the whole menu waits for any of them.
const rowChangeKey = (threadId: string) => ["chat-thread-row", threadId] as const;

export interface ThreadRowProps {
  thread: ChatThread;
  folders: readonly NamedEntry[];
  selected: boolean;
  onSelect(): void;
  onContinued(threadId: string): void;
  onDeleted(threadId: string): void;
}

function PanelFrame({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div role="group" aria-label={label} className="flex flex-col gap-2 rounded-sm border border-line bg-surface-2 p-2">
      {children}
    </div>
  );
}

function RenamePanel({ thread, busy, onSave, onClose }: { thread: ChatThread; busy: boolean; onSave(title: string): void; onClose(): void }) {
  const [text, setText] = useState(thread.title);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const title = renamedTitle(text, thread.title);
    if (title === null) onClose();
    else onSave(title);
  };
  return (
    <form onSubmit={submit} className="flex flex-col gap-2">
      <Input aria-label="Novo título da conversa" value={text} autoFocus onChange={(event) => setText(event.target.value)} />
      <FormActions submitLabel="Salvar" disabled={busy} onCancel={onClose} />
    </form>
  );
}

function ChoicePanel({
  choices,
  current,
  busy,
  onChoose,
  onClose,
}: {
  choices: readonly { value: string | null; label: string; swatch?: string }[];
  current: string | null;
  busy: boolean;
  onChoose(value: string | null): void;
  onClose(): void;
}) {
  return (
    <div className="flex flex-wrap items-center gap-1.5">
      {choices.map((choice) => (
        <Button
          key={choice.value ?? ""}
          size="sm"
          variant={choice.value === current ? "selected" : "unselected"}
          aria-pressed={choice.value === current}
          title={choice.swatch ? choice.label : undefined}
          disabled={busy}
          onClick={() => onChoose(choice.value)}
        >
          {choice.swatch && <span aria-hidden="true" className="size-3 rounded-full" style={{ background: choice.swatch }} />}
          {choice.label}
        </Button>
      ))}
      <Button size="sm" variant="ghost" onClick={onClose}>
        Fechar
      </Button>
    </div>
  );
}

function TagsPanel({ threadId, busy }: { threadId: string; busy: boolean }) {
  const queryClient = useQueryClient();
  const tags = useQuery(chatTagsQuery());
  const assigned = useQuery(chatThreadTagsQuery(threadId)).data;
  const [creating, setCreating] = useState(false);
  const assign = useMutation({
    mutationKey: rowChangeKey(threadId),
    mutationFn: (tagId: string) => panelApi.assignChatThreadTag<unknown>(threadId, tagId).then(threadTagsAnswer),
    onSuccess: (answer) => setThreadTags(queryClient, threadId, answer),
    meta: { errorHandledLocally: true },
  });
  const remove = useMutation({
    mutationKey: rowChangeKey(threadId),
    mutationFn: (tagId: string) => panelApi.removeChatThreadTag<unknown>(threadId, tagId).then(threadTagsAnswer),
    onSuccess: (answer) => setThreadTags(queryClient, threadId, answer),
    meta: { errorHandledLocally: true },
  });
  const create = useMutation({
    mutationKey: rowChangeKey(threadId),
    mutationFn: async (tagName: string) => {
      const answer = readEntries(await panelApi.createChatTag<unknown>({ name: tagName })).rows;
      await queryClient.invalidateQueries({ queryKey: chatTagsQuery().queryKey });
      const made = answer.find((tag) => tag.name === tagName);
      if (made) setThreadTags(queryClient, threadId, threadTagsAnswer(await panelApi.assignChatThreadTag<unknown>(threadId, made.id)));
    },
    onSuccess: () => setCreating(false),
    meta: { errorHandledLocally: true },
  });
  const assignedIds = new Set(assigned.map((tag) => tag.id));
  const others = (tags.data?.rows ?? []).filter((tag) => !assignedIds.has(tag.id));

  return (
    <div className="flex flex-col gap-2">
      <p className="text-caption font-semibold text-muted">Tags deste chat</p>
      {assigned.length === 0 ? (
        <p className="text-caption text-muted">Nenhuma tag atribuída ainda.</p>
      ) : (
        <ul className="flex flex-wrap gap-1.5">
          {assigned.map((tag) => (
            <li key={tag.id} className="inline-flex items-center gap-1 rounded-full border border-line px-2 text-caption text-ink">
              {tag.name}
              <button
                type="button"
                aria-label={`Remover tag ${tag.name}`}
                disabled={busy}
                onClick={() => remove.mutate(tag.id)}
                className="text-muted hover:text-negative disabled:opacity-50"
              >
                <span aria-hidden="true">×</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {others.length > 0 && (
        <div className="flex flex-wrap gap-1.5">
          {others.map((tag) => (
            <Button key={tag.id} size="sm" variant="unselected" disabled={busy} onClick={() => assign.mutate(tag.id)}>
              {`+ ${tag.name}`}
            </Button>
          ))}
        </div>
      )}
      {creating ? (
        <NameForm
          kind="tag"
          entries={tags.data?.rows ?? []}
          pending={busy}
          submitLabel={create.isPending ? "Criando…" : "Criar"}
          onSubmit={(tagName) => create.mutate(tagName)}
          onClose={() => setCreating(false)}
        />
      ) : (
        <Button size="sm" variant="secondary" className="self-start" onClick={() => setCreating(true)}>
          + Nova tag
        </Button>
      )}
      <FailureLine error={assign.error ?? remove.error ?? create.error} />
    </div>
  );
}

export function ThreadRow({ thread, folders, selected, onSelect, onContinued, onDeleted }: ThreadRowProps) {
  const queryClient = useQueryClient();
  const [panel, setPanel] = useState<Panel | null>(null);
  const tags = useQuery(chatThreadTagsQuery(thread.id)).data;
  const change = useMutation({
    mutationKey: rowChangeKey(thread.id),
    mutationFn: (patch: ThreadChange) => panelApi.updateChatThread<unknown>(thread.id, patch),
    onSuccess: async (_answer, patch) => {
      if (!("isPinned" in patch) && !("status" in patch)) setPanel(null);
      // The tabs show the title and the archived mark too.
      const tabs = "title" in patch || "status" in patch ? queryClient.invalidateQueries({ queryKey: chatKeys.openTabs() }) : undefined;
      await Promise.all([invalidateThreads(queryClient), tabs]);
    },
    meta: { errorHandledLocally: true },
  });
  const continued = useMutation({
    mutationKey: rowChangeKey(thread.id),
    mutationFn: () => panelApi.continueChatThread<unknown>(thread.id).then(readChatThread),
    onSuccess: async (answer) => {
      await invalidateThreads(queryClient);
      onContinued(answer.id);
    },
    meta: { errorHandledLocally: true },
  });
  const removal = useMutation({
    mutationKey: rowChangeKey(thread.id),
    mutationFn: () => panelApi.deleteChatThread(thread.id),
    onSuccess: async () => {
      setPanel(null);
      await invalidateThreads(queryClient);
      onDeleted(thread.id);
    },
    meta: { errorHandledLocally: true },
  });
  const busy = useIsMutating({ mutationKey: rowChangeKey(thread.id) }) > 0;
  const archived = isArchived(thread);
  const folderName = folders.find((folder) => folder.id === thread.folderId)?.name;
  const color = colorLabel(thread.color);

  // A panel's item toggles it; opening another drops the last change's message.
  const toggle = (next: Panel) => {
    change.reset();
    removal.reset();
    setPanel((open) => (open === next ? null : next));
  };
  const items: RowMenuItem[] = [
    { key: "rename", label: "Renomear", onSelect: () => toggle("rename") },
    { key: "folder", label: "Mover para pasta", onSelect: () => toggle("folder") },
    { key: "color", label: "Escolher cor", onSelect: () => toggle("color") },
    { key: "tags", label: "Gerenciar tags", onSelect: () => toggle("tags") },
    ...(archived ? [] : [{ key: "pin", label: thread.isPinned ? "Desafixar" : "Fixar", onSelect: () => change.mutate({ isPinned: !thread.isPinned }) }]),
    { key: "archive", label: archived ? "Reativar" : "Arquivar", onSelect: () => change.mutate({ status: archived ? "active" : "archived" }) },
    { key: "continue", label: continued.isPending ? "Continuando…" : "Continuar", onSelect: () => continued.mutate() },
    ...(panel === "delete" ? [] : [{ key: "delete", label: "Excluir", negative: true, onSelect: () => toggle("delete") }]),
  ];
  const accountLine = [
    thread.accountName ?? "Carteira completa",
    thread.comparisonAccountName ? ` ↔ ${thread.comparisonAccountName}` : "",
    ` · ${rowDateText(thread.updatedAt)}`,
  ].join("");

  return (
    <li data-thread={thread.id} className="flex flex-col gap-2">
      <div className={cx("flex items-start gap-1 rounded-md border p-1", selected ? "border-accent bg-accent/10" : "border-transparent hover:bg-surface-2")}>
        <button
          type="button"
          aria-current={selected ? "true" : undefined}
          onClick={onSelect}
          className="flex min-w-0 flex-1 flex-col gap-0.5 rounded-sm p-1.5 text-left focus-visible:outline-2 focus-visible:outline-accent"
        >
          <span className="flex min-w-0 items-center gap-1.5">
            {color && thread.color && (
              <span data-color={thread.color} title={color} className="size-2.5 shrink-0 rounded-full" style={{ background: SWATCHES[thread.color] }}>
                <span className="sr-only">{`Cor: ${color}`}</span>
              </span>
            )}
            {thread.isPinned && !archived && <StatusBadge tone="accent">Fixada</StatusBadge>}
            {folderName && <StatusBadge>{folderName}</StatusBadge>}
            <span className="min-w-0 truncate text-body font-semibold text-ink">{thread.title}</span>
          </span>
          <span className="truncate text-caption text-muted">{accountLine}</span>
          {tags.length > 0 && (
            <span className="flex flex-wrap gap-1">
              {tags.map((tag) => (
                <span key={tag.id} data-tag-chip="" className="rounded-full border border-line px-1.5 text-caption text-muted">
                  {tag.name}
                </span>
              ))}
            </span>
          )}
        </button>
        <RowMenu items={items} disabled={busy} />
      </div>
      {panel === "rename" && (
        <PanelFrame label="Renomear conversa">
          <RenamePanel thread={thread} busy={busy} onSave={(title) => change.mutate({ title })} onClose={() => setPanel(null)} />
          <FailureLine error={change.error} />
        </PanelFrame>
      )}
      {panel === "folder" && (
        <PanelFrame label="Mover para pasta">
          <ChoicePanel
            choices={[{ value: null, label: "Sem pasta" }, ...folders.map((folder) => ({ value: folder.id, label: folder.name }))]}
            current={thread.folderId}
            busy={busy}
            onChoose={(folderId) => change.mutate({ folderId })}
            onClose={() => setPanel(null)}
          />
          <FailureLine error={change.error} />
        </PanelFrame>
      )}
      {panel === "color" && (
        <PanelFrame label="Escolher cor">
          <ChoicePanel
            choices={[{ value: null, label: "Sem cor" }, ...THREAD_COLORS.map((entry) => ({ value: entry.key, label: entry.label, swatch: SWATCHES[entry.key] }))]}
            current={thread.color}
            busy={busy}
            onChoose={(value) => change.mutate({ color: value })}
            onClose={() => setPanel(null)}
          />
          <FailureLine error={change.error} />
        </PanelFrame>
      )}
      {panel === "tags" && (
        <PanelFrame label="Gerenciar tags">
          <TagsPanel threadId={thread.id} busy={busy} />
        </PanelFrame>
      )}
      {panel === "delete" && (
        <PanelFrame label="Excluir conversa">
          <p className="text-caption text-ink">Tem certeza? Excluir remove esta conversa da lista.</p>
          <div className="flex gap-2">
            <Button size="sm" variant="ghost" onClick={() => setPanel(null)}>
              Cancelar
            </Button>
            <Button size="sm" variant="destructive" disabled={busy} onClick={() => removal.mutate()}>
              {removal.isPending ? "Excluindo…" : "Confirmar exclusão"}
            </Button>
          </div>
          <FailureLine error={removal.error} />
        </PanelFrame>
      )}
      {panel === null && <FailureLine error={change.error ?? continued.error} />}
    </li>
  );
}
