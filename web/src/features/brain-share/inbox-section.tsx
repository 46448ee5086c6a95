// "Caixa de entrada": the envelopes addressed to this user. One this device can open shows its
// folder and downloads it: into a chosen folder through the writer, or file by file where the
// browser cannot write to a folder. The envelope is acknowledged only once every file is saved
// (or confirmed as downloaded, or removed on purpose), and its card stays to show how it ended.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { offerDownload } from "@/api/files";
import { panelApi } from "@/api/panel";
import { obtainFolder, saveMode } from "@/core/local-folder/local-folder";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AlertText } from "@/ui/widgets/write-error";
import { inboxQuery, previewQuery } from "./brain-share-queries";
import { brainShareKeys } from "./keys";
import type { FolderManifest } from "./manifest";
import { downloadFolder, type InboxEnvelope, type ReceivedFile } from "./receive-folder";
import { downloadName, receiveProgressText, shownText, sizeText, type ReceiveStage } from "./share-rules";
import { PathList } from "./share-widgets";

type CardState =
  | { kind: "idle" }
  | { kind: "working"; progress: string }
  | { kind: "failed"; message: string }
  | { kind: "all-discarded"; discarded: string[]; removing: boolean; error: string | null }
  | { kind: "fallback"; files: ReceivedFile[]; discarded: string[]; downloaded: ReadonlySet<string>; confirming: boolean; error: string | null }
  | { kind: "saved"; files: number; conflicts: number; discarded: string[] };

const OTHER_DEVICE =
  "Este envio foi endereçado a outro dispositivo seu (a chave privada dele não está neste computador), então não pode ser aberto aqui. Abra no dispositivo que recebeu, ou registre-o e peça um novo envio.";
const ALL_DISCARDED =
  "Todos os arquivos do envio foram descartados pelo filtro de extensão, então nada foi gravado no disco e a pasta continua na caixa de entrada. Peça um novo envio só com arquivos permitidos (.md e imagens), ou remova este item — depois de removido não há como pedir de novo.";
const FALLBACK_TEXT =
  "O navegador não permitiu gravar direto na pasta. Baixe cada arquivo (o caminho completo vai no nome) e depois confirme que salvou — só então a pasta sai da caixa de entrada.";

const discardedTitle = (n: number) => `${n} arquivo(s) descartado(s) por extensão não permitida`;

function OpenableCard({ envelope, folderKey, manifest, onSettled }: { envelope: InboxEnvelope; folderKey: CryptoKey; manifest: FolderManifest; onSettled: () => void }) {
  const queryClient = useQueryClient();
  const [state, setState] = useState<CardState>({ kind: "idle" });
  const progress = (label: ReceiveStage, done = 0, total = 0) => setState({ kind: "working", progress: receiveProgressText(label, done, total) });
  const failed = (error: unknown) => setState({ kind: "failed", message: toApiError(error).message });

  // A removed envelope's card goes with it; a saved one stays to show what was saved.
  const acknowledge = async (keepCard = true) => {
    await panelApi.ackBrainShareEnvelope(envelope.envelopeId);
    if (keepCard) onSettled();
    void queryClient.invalidateQueries({ queryKey: brainShareKeys.inbox() });
  };

  const fetchFolder = () => downloadFolder(panelApi, envelope.snapshotId, folderKey, manifest, (done, total) => progress("Baixando e decifrando", done, total));

  const downloadHere = async () => {
    const received = await fetchFolder();
    if (received.files.length === 0) return setState({ kind: "all-discarded", discarded: received.discarded, removing: false, error: null });
    setState({ kind: "fallback", files: received.files, discarded: received.discarded, downloaded: new Set(), confirming: false, error: null });
  };

  const start = async () => {
    try {
      if (saveMode() === "download-fallback") return await downloadHere();
      progress("Baixando e decifrando");
      const outcome = await obtainFolder();
      if (outcome.kind === "cancelled") return setState({ kind: "idle" });
      if (outcome.kind === "download-fallback") return await downloadHere();
      const received = await fetchFolder();
      if (received.files.length === 0) return setState({ kind: "all-discarded", discarded: received.discarded, removing: false, error: null });
      let conflicts = 0;
      for (const [done, file] of received.files.entries()) {
        progress("Salvando no disco", done, received.files.length);
        if ((await outcome.writer.writeFile(`${manifest.folderName}/${file.path}`, file.bytes)).conflicted) conflicts += 1;
      }
      progress("Confirmando recebimento");
      await acknowledge();
      setState({ kind: "saved", files: received.files.length, conflicts, discarded: received.discarded });
    } catch (error) {
      failed(error);
    }
  };

  const confirmFallback = async (files: ReceivedFile[], discarded: string[]) => {
    setState((s) => (s.kind === "fallback" ? { ...s, confirming: true, error: null } : s));
    try {
      await acknowledge();
      setState({ kind: "saved", files: files.length, conflicts: 0, discarded });
    } catch (error) {
      setState((s) => (s.kind === "fallback" ? { ...s, confirming: false, error: toApiError(error).message } : s));
    }
  };

  const removeAnyway = async () => {
    setState((s) => (s.kind === "all-discarded" ? { ...s, removing: true, error: null } : s));
    try {
      await acknowledge(false);
    } catch (error) {
      setState((s) => (s.kind === "all-discarded" ? { ...s, removing: false, error: toApiError(error).message } : s));
    }
  };

  const totalBytes = manifest.files.reduce((sum, f) => sum + f.sizeBytes, 0);
  const saved = state.kind === "saved";
  return (
    <article
      className="rounded border border-line p-4"
      data-envelope={envelope.envelopeId}
      data-envelope-state={state.kind}
      aria-label={`Pasta ${manifest.folderName}`}
    >
      <div className="flex flex-wrap items-center gap-3">
        <h3 className="text-heading text-ink">{`Pasta ${manifest.folderName}`}</h3>
        {saved ? <StatusBadge tone="positive">Recebida</StatusBadge> : <StatusBadge tone="accent">Pronta pra baixar</StatusBadge>}
      </div>
      <p className="text-body text-ink">{`De ${shownText(envelope.sender)}`}</p>
      <p className="font-mono text-caption text-muted">{`${manifest.files.length} arquivo(s) · ${sizeText(totalBytes)}`}</p>
      <p className="font-mono text-caption text-muted">{formatDateTime(manifest.createdAt)}</p>

      {(state.kind === "idle" || state.kind === "failed" || state.kind === "working") && (
        <div className="mt-3">
          <Button disabled={state.kind === "working"} onClick={() => void start()}>
            Baixar pasta
          </Button>
        </div>
      )}
      {state.kind === "working" && (
        <p role="status" className="mt-2 font-mono text-caption text-muted">
          {state.progress}
        </p>
      )}
      {state.kind === "failed" && (
        <div role="alert" className="mt-2" data-download-failed="">
          <p className="text-body font-medium text-negative">Não foi possível concluir o download.</p>
          <p className="text-body text-negative">{state.message}</p>
          <p className="text-body text-muted">Nada foi confirmado como recebido — a pasta continua na caixa de entrada. Pode tentar de novo.</p>
        </div>
      )}
      {state.kind === "all-discarded" && (
        <div className="mt-2" data-all-discarded="">
          <p className="text-body font-medium text-ink">Nenhum arquivo desta pasta pôde ser salvo.</p>
          <p className="text-body text-muted">{ALL_DISCARDED}</p>
          <PathList title={discardedTitle(state.discarded.length)} paths={state.discarded} />
          <div className="mt-3">
            <Button variant="secondary" disabled={state.removing} onClick={() => void removeAnyway()}>
              Remover da caixa de entrada mesmo assim
            </Button>
          </div>
          {state.error !== null && <AlertText>{state.error}</AlertText>}
        </div>
      )}
      {state.kind === "fallback" && (
        <div className="mt-3" data-fallback="">
          <h4 className="text-body font-medium text-ink">{`Arquivos decifrados de ${manifest.folderName}`}</h4>
          <p className="text-body text-muted">{FALLBACK_TEXT}</p>
          <ul className="mt-2 flex flex-col gap-1">
            {state.files.map((file) => (
              <li key={file.path} className="flex flex-wrap items-center gap-3" data-received-file={file.path}>
                <span className="font-mono text-caption text-ink">{file.path}</span>
                <Button
                  size="sm"
                  variant="secondary"
                  aria-label={`Baixar ${file.path}`}
                  onClick={() => {
                    offerDownload(downloadName(manifest.folderName, file.path), file.bytes);
                    setState((s) => (s.kind === "fallback" ? { ...s, downloaded: new Set([...s.downloaded, file.path]) } : s));
                  }}
                >
                  Baixar
                </Button>
                {state.downloaded.has(file.path) && <StatusBadge tone="positive">Baixado</StatusBadge>}
              </li>
            ))}
          </ul>
          <PathList title={discardedTitle(state.discarded.length)} paths={state.discarded} />
          <div className="mt-3">
            <Button disabled={state.confirming} onClick={() => void confirmFallback(state.files, state.discarded)}>
              Confirmo que salvei — remover da caixa de entrada
            </Button>
          </div>
          {state.confirming && (
            <p role="status" className="mt-2 font-mono text-caption text-muted">
              {receiveProgressText("Confirmando recebimento", 0, 0)}
            </p>
          )}
          {state.error !== null && <AlertText>{state.error}</AlertText>}
        </div>
      )}
      {state.kind === "saved" && (
        <div className="mt-2" data-saved="">
          <p className="text-body text-ink">{`${state.files} arquivo(s) salvos.`}</p>
          {state.conflicts > 0 && (
            <p className="text-body text-warning">{`${state.conflicts} arquivo(s) já existiam no destino e foram gravados ao lado, com sufixo de conflito.`}</p>
          )}
          <PathList title={discardedTitle(state.discarded.length)} paths={state.discarded} />
        </div>
      )}
    </article>
  );
}

function EnvelopeCard({ envelope, onSettled }: { envelope: InboxEnvelope; onSettled: () => void }) {
  const preview = useQuery(previewQuery(envelope));
  if (preview.isPending) {
    return (
      <p role="status" className="text-caption text-muted" data-envelope={envelope.envelopeId}>
        Abrindo envelope…
      </p>
    );
  }
  if (preview.isError) {
    return (
      <div data-envelope={envelope.envelopeId} data-envelope-state="unreadable">
        <LoadErrorCard error={preview.error} />
      </div>
    );
  }
  const opened = preview.data;
  if (opened.kind === "other-device") {
    return (
      <article
        className="rounded border border-line p-4"
        data-envelope={envelope.envelopeId}
        data-envelope-state="other-device"
        aria-label={`Pasta de ${shownText(envelope.sender)}`}
      >
        <div className="flex flex-wrap items-center gap-3">
          <h3 className="text-heading text-ink">{`Pasta de ${shownText(envelope.sender)}`}</h3>
          <StatusBadge tone="neutral">Outro dispositivo</StatusBadge>
        </div>
        <p className="mt-1 text-body text-muted">{OTHER_DEVICE}</p>
      </article>
    );
  }
  return <OpenableCard envelope={envelope} folderKey={opened.folderKey} manifest={opened.manifest} onSettled={onSettled} />;
}

export function InboxSection() {
  const inbox = useQuery(inboxQuery());
  // Acknowledged envelopes leave the server's list; their cards stay until the screen is left.
  const [settled, setSettled] = useState<InboxEnvelope[]>([]);
  const listed = inbox.data?.rows ?? [];
  const shown = [...listed, ...settled.filter((s) => !listed.some((e) => e.envelopeId === s.envelopeId))];
  const settle = (envelope: InboxEnvelope) =>
    setSettled((current) => (current.some((e) => e.envelopeId === envelope.envelopeId) ? current : [...current, envelope]));
  return (
    <Card data-section="caixa-de-entrada" aria-labelledby="caixa-de-entrada">
      <h2 id="caixa-de-entrada" className="text-heading text-ink">
        Caixa de entrada
      </h2>
      <p className="mt-1 max-w-[80ch] text-body text-muted">
        Pastas que outros consultores compartilharam com você. Cada uma é decifrada neste dispositivo com a chave privada que nunca saiu daqui. Depois que você baixa
        uma pasta, ela sai da caixa de entrada — não há como pedir de novo.
      </p>
      <p className="mt-1 max-w-[80ch] text-body text-muted" data-save-mode={saveMode()}>
        {saveMode() === "directory-picker"
          ? "Ao baixar, o navegador vai pedir uma pasta de destino e gravar os arquivos direto nela."
          : "Este navegador não permite gravar direto numa pasta — ao baixar, cada arquivo virá como um link de download individual."}
      </p>
      <div className="mt-4">
        <QueryState
          query={{ isPending: inbox.isPending, error: inbox.error, data: inbox.data ? shown : undefined }}
          loadingLabel="Carregando a caixa de entrada…"
          emptyTitle="Nenhuma pasta recebida"
          emptyDescription="Quando alguém compartilhar uma pasta com um dispositivo seu, ela aparece aqui."
        >
          {(envelopes) => (
            <div className="flex flex-col gap-3">
              {envelopes.map((envelope) => (
                // One envelope that cannot be drawn leaves the others to be opened.
                <SectionBoundary key={envelope.envelopeId}>
                  <EnvelopeCard envelope={envelope} onSettled={() => settle(envelope)} />
                </SectionBoundary>
              ))}
            </div>
          )}
        </QueryState>
        <LeftOutNote count={inbox.data?.leftOut ?? 0} />
      </div>
    </Card>
  );
}
