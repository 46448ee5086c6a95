// The unlocked vault: search over the local index, the open note with copy and download, the sync
// card with its progress, adding notes from files, and the conflicts of the last run.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState } from "react";
import { saveText } from "@/api/files";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { localVault, type LocalVault, type LocalWorkspace } from "./local-vault";
import { manifestEntry, newObjectRef, pendingUploads, type LocalChanges, type LocalManifest } from "./manifest";
import { searchIndex, type SearchHit } from "./search-index";
import { decryptRemoteManifest, vaultSync, type SyncConflict, type SyncProgress } from "./sync";
import { vaultDatabase } from "./vault-db";
import { failureMessage, noteFileName, progressLine, syncStatusText } from "./vault-rules";
import { brainVaultQuery } from "./vault-queries";
import { panelVaultServer } from "./vault-server";
import type { VaultOwner } from "./vault-session";

const NOTE_TYPES = ".md,.txt,text/markdown,text/plain";

type OpenNote = { hit: SearchHit; text: string | null };

function NoteView({ note }: { note: OpenNote }) {
  const [copyText, setCopyText] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  if (note.text === null) {
    return (
      <div data-open-note={note.hit.ref} className="flex flex-col gap-2">
        <h3 className="text-body font-semibold text-ink">{note.hit.path}</h3>
        <p className="text-body text-muted">Sem cópia local desta nota neste dispositivo — sincronize para baixar o conteúdo.</p>
      </div>
    );
  }
  const text = note.text;
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      setCopyText("Copiado para a área de transferência.");
    } catch {
      setCopyText("Não foi possível copiar — selecione o texto acima e copie manualmente.");
    }
  };
  const download = async () => {
    setSaving(true);
    setSaveError(null);
    try {
      await saveText(noteFileName(note.hit.path), text);
    } catch (error) {
      setSaveError(failureMessage(error, "Não foi possível salvar o arquivo."));
    } finally {
      setSaving(false);
    }
  };
  return (
    <div data-open-note={note.hit.ref} className="flex flex-col gap-2">
      <h3 className="text-body font-semibold text-ink">{note.hit.path}</h3>
      <pre
        tabIndex={0}
        className="max-h-96 overflow-auto rounded-sm border border-line bg-surface-2 p-3 font-mono text-caption whitespace-pre-wrap text-ink"
      >
        {text}
      </pre>
      <div className="flex flex-wrap items-center gap-3">
        <Button variant="ghost" size="sm" onClick={() => void copy()}>
          ⧉ Copiar
        </Button>
        <Button variant="ghost" size="sm" disabled={saving} onClick={() => void download()}>
          {saving ? "Baixando…" : "Baixar"}
        </Button>
        {copyText !== null && (
          <span role="status" className="text-caption text-muted">
            {copyText}
          </span>
        )}
        {saveError !== null && (
          <span role="alert" className="text-caption text-negative">
            {saveError}
          </span>
        )}
      </div>
    </div>
  );
}

interface SearchCardProps {
  vault: LocalVault;
  workspace: LocalWorkspace;
  onExit: () => void;
  onNoteDropped: (ref: string) => void;
}

function SearchCard({ vault, workspace, onExit, onNoteDropped }: SearchCardProps) {
  const [query, setQuery] = useState("");
  const [open, setOpen] = useState<OpenNote | null>(null);
  const hits = useMemo(() => searchIndex(workspace.index, query), [workspace.index, query]);

  const openHit = async (hit: SearchHit) => {
    const stored = await vault.readNote(hit.ref);
    if (stored.kind === "dropped") onNoteDropped(hit.ref);
    setOpen({ hit, text: stored.kind === "text" ? stored.text : null });
  };

  return (
    <Card kind="grade" data-vault-search="" className="flex flex-col gap-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <CardTitle>Buscar no Brain</CardTitle>
          <p className="text-caption text-muted">
            A busca roda inteira no seu dispositivo — o servidor não consegue buscar, porque não lê nada.
          </p>
        </div>
        <Button variant="secondary" onClick={onExit}>
          Sair (apaga a chave deste navegador)
        </Button>
      </div>
      <Input
        type="search"
        aria-label="Buscar no Brain"
        placeholder="Buscar termo…"
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {query.trim() !== "" &&
        (hits.length === 0 ? (
          <p className="text-body text-muted">Nenhum resultado.</p>
        ) : (
          <ul className="flex flex-col gap-1" data-search-results="">
            {hits.map((hit) => (
              <li key={hit.ref}>
                <a
                  href={`#${hit.ref}`}
                  className="text-body text-accent-ink underline-offset-2 hover:underline"
                  onClick={(event) => {
                    event.preventDefault();
                    void openHit(hit);
                  }}
                >
                  {hit.path}
                </a>
              </li>
            ))}
          </ul>
        ))}
      {open && <NoteView key={open.hit.ref} note={open} />}
    </Card>
  );
}

function SyncCard({
  pending,
  lastSyncAt,
  running,
  progress,
  error,
  onSync,
  onAddFiles,
}: {
  pending: number;
  lastSyncAt: Date | null;
  running: boolean;
  progress: SyncProgress | null;
  error: string | null;
  onSync: () => void;
  onAddFiles: (files: File[]) => void;
}) {
  const fileInput = useRef<HTMLInputElement>(null);
  const line = progress ? progressLine(progress) : null;
  return (
    <Card kind="grade" data-vault-sync="" className="flex flex-col gap-3">
      <CardTitle>Sincronização</CardTitle>
      <p className="text-body text-ink" data-sync-status="">
        {syncStatusText(pending, lastSyncAt)}
      </p>
      <div className="flex flex-wrap items-center gap-3">
        <Button disabled={running} onClick={onSync}>
          {running ? "Sincronizando…" : "Sincronizar agora"}
        </Button>
        <Button variant="secondary" disabled={running} onClick={() => fileInput.current?.click()}>
          Adicionar notas (.md/.txt)
        </Button>
        <input
          ref={fileInput}
          type="file"
          multiple
          accept={NOTE_TYPES}
          className="hidden"
          aria-label="Adicionar notas (.md/.txt)"
          data-add-notes=""
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = "";
            if (files.length > 0) onAddFiles(files);
          }}
        />
      </div>
      {running && line && (
        <div className="flex flex-col gap-1" data-sync-progress="">
          <p role="status" className="font-mono text-caption text-muted">
            {line.text}
          </p>
          {line.percent !== null && (
            <div
              role="progressbar"
              aria-label="Progresso da sincronização"
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={line.percent}
              className="h-1.5 rounded-full bg-surface-2"
            >
              <div className="h-full rounded-full bg-accent" style={{ width: `${line.percent}%` }} />
            </div>
          )}
        </div>
      )}
      {error !== null && (
        <p role="alert" data-sync-error="" className="text-caption text-negative">
          {error}
        </p>
      )}
    </Card>
  );
}

function ConflictsBox({ conflicts }: { conflicts: SyncConflict[] }) {
  return (
    <section role="note" data-vault-conflicts="" className="flex flex-col gap-2 rounded-lg border border-warning bg-warning/10 p-4">
      <h2 className="text-heading text-ink">Conflitos resolvidos com cópia</h2>
      <p className="text-body text-ink">
        Duas edições concorrentes na mesma nota não puderam ser mescladas automaticamente sem risco. O resultado da mescla foi salvo como
        uma cópia nova — revise as duas versões.
      </p>
      <ul className="list-disc pl-5 font-mono text-caption text-ink">
        {conflicts.map((conflict) => (
          <li key={conflict.conflictCopyObjectRef}>{conflict.path}</li>
        ))}
      </ul>
    </section>
  );
}

export function VaultWorkspace({ vaultKey, owner, onExit }: { vaultKey: CryptoKey; owner: VaultOwner; onExit: () => void }) {
  const queryClient = useQueryClient();
  const vault = useMemo(() => localVault(vaultDatabase(), vaultKey, owner), [vaultKey, owner]);
  const [workspace, setWorkspace] = useState<LocalWorkspace | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [progress, setProgress] = useState<SyncProgress | null>(null);
  const [syncError, setSyncError] = useState<string | null>(null);
  const [lastSyncAt, setLastSyncAt] = useState<Date | null>(null);
  const [conflicts, setConflicts] = useState<SyncConflict[]>([]);

  useEffect(() => {
    let current = true;
    setWorkspace(null);
    vault.loadWorkspace().then(
      (loaded) => current && setWorkspace(loaded),
      (error: unknown) => current && setLoadError(failureMessage(error, "Não foi possível ler o manifesto local.")),
    );
    return () => {
      current = false;
    };
  }, [vault]);

  if (loadError !== null && workspace === null) {
    return (
      <Card kind="grade" role="alert" className="text-body text-negative">
        {loadError}
      </Card>
    );
  }
  if (workspace === null) {
    return (
      <Card kind="pagina">
        <p role="status" className="text-caption text-muted">
          Carregando…
        </p>
      </Card>
    );
  }

  const keepManifest = async (manifest: LocalManifest, changes: LocalChanges) => {
    setWorkspace((current) => (current ? { ...current, manifest, changes } : current));
    await vault.storeManifest(manifest, changes);
  };

  // Kept at once, encrypted, so that leaving the screen before a sync loses nothing.
  const addFiles = async (files: File[]) => {
    let { manifest, changes } = workspace;
    for (const file of files) {
      const text = await file.text();
      const ref = newObjectRef();
      changes = { ...changes, [ref]: { path: file.name, content: text } };
      manifest = { ...manifest, entries: [...manifest.entries, manifestEntry(ref, file.name, text, 0, new Date())] };
    }
    try {
      await keepManifest(manifest, changes);
    } catch (error) {
      setSyncError(failureMessage(error, "Não foi possível salvar o manifesto local."));
    }
  };

  // The next sync downloads a note whose local copy could not be read.
  const dropNote = (ref: string) => {
    const manifest = { ...workspace.manifest, entries: workspace.manifest.entries.filter((entry) => entry.objectRef !== ref) };
    void keepManifest(manifest, workspace.changes).catch(() => undefined);
  };

  const sync = async () => {
    setRunning(true);
    setSyncError(null);
    setProgress(null);
    try {
      // The record as the server has it now, not as the screen found it: notes other devices
      // published meanwhile are downloaded, and the manifest is published on its current version.
      const record = await queryClient.fetchQuery({ ...brainVaultQuery(true), staleTime: 0 });
      const remote = record ? await decryptRemoteManifest(vaultKey, record) : { entries: [], manifestVersion: 0 };
      const result = await vaultSync({ server: panelVaultServer, store: vault }).sincronizarVault({
        key: vaultKey,
        remote,
        local: workspace.manifest,
        changes: workspace.changes,
        onProgress: setProgress,
      });
      const sent = new Set(result.enviados);
      const changes = Object.fromEntries(Object.entries(workspace.changes).filter(([ref]) => !sent.has(ref)));
      const index = await vault.loadIndex();
      setWorkspace({ manifest: result.manifest, changes, index });
      setConflicts(result.conflitos);
      setLastSyncAt(new Date());
    } catch (error) {
      setSyncError(failureMessage(error, "Não foi possível sincronizar o Brain agora."));
      // What the run stored before it stopped.
      await vault.loadWorkspace().then(setWorkspace, () => undefined);
    } finally {
      setProgress(null);
      setRunning(false);
    }
  };

  return (
    <div className="flex flex-col gap-4" data-vault-state="desbloqueado">
      <SearchCard vault={vault} workspace={workspace} onExit={onExit} onNoteDropped={dropNote} />
      <SyncCard
        pending={pendingUploads(workspace.manifest)}
        lastSyncAt={lastSyncAt}
        running={running}
        progress={progress}
        error={syncError}
        onSync={() => void sync()}
        onAddFiles={(files) => void addFiles(files)}
      />
      {conflicts.length > 0 && <ConflictsBox conflicts={conflicts} />}
    </div>
  );
}
