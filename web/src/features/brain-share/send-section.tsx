// "Compartilhar uma pasta": the recipient, the queue of chosen folders with what each keeps and
// discards, and the batch sent one folder at a time with its progress and results.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useRef, useState } from "react";
import { panelApi } from "@/api/panel";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { recipientsQuery, sendingDeviceQuery } from "./brain-share-queries";
import { brainShareKeys } from "./keys";
import { sendBatch } from "./send-folder";
import {
  deviceCountText,
  hasDevice,
  noDeviceText,
  PLAN_LIMIT_TEXT,
  queueEntry,
  recipientGroups,
  sendProgressText,
  sendSummary,
  shownText,
  sizeText,
  type QueueEntry,
  type Recipient,
  type SendResult,
  type ShareDevice,
} from "./share-rules";
import { PathList } from "./share-widgets";

type Queued = QueueEntry<File>;

function RecipientChoice({ recipients, chosen, onChoose }: { recipients: Recipient[]; chosen: string | null; onChoose: (r: Recipient) => void }) {
  const idBase = useId();
  return (
    <div className="flex flex-col gap-4" data-recipients="">
      {recipientGroups(recipients).map((group, groupIndex) => (
        <fieldset key={group.key} className="flex flex-col gap-2" data-recipient-group={group.title}>
          <legend className="font-mono text-label text-muted uppercase">{group.title}</legend>
          {group.recipients.map((r, index) => {
            const none = !hasDevice(r);
            const name = shownText(r.displayName);
            // Named by the person; the device count and, when disabled, the reason describe the choice.
            const ids = `${idBase}-${groupIndex}-${index}`;
            return (
              <div key={r.userId} data-recipient={r.userId}>
                <label className={cx("flex items-center gap-2 text-body", none ? "text-muted" : "text-ink")}>
                  <input
                    type="radio"
                    name="destinatario"
                    value={r.userId}
                    disabled={none}
                    checked={chosen === r.userId}
                    onChange={() => onChoose(r)}
                    aria-labelledby={`${ids}-name`}
                    aria-describedby={none ? `${ids}-devices ${ids}-reason` : `${ids}-devices`}
                  />
                  <span id={`${ids}-name`}>{name}</span>
                  <span id={`${ids}-devices`} className="font-mono text-caption text-muted">
                    {deviceCountText(r.deviceCount)}
                  </span>
                </label>
                {none && (
                  <p id={`${ids}-reason`} className="ml-6 text-caption text-muted">
                    {noDeviceText(name)}
                  </p>
                )}
              </div>
            );
          })}
        </fieldset>
      ))}
    </div>
  );
}

function QueueItem({ entry, disabled, onRemove }: { entry: Queued; disabled: boolean; onRemove: () => void }) {
  return (
    <li className="rounded border border-line p-3" data-queue-entry={entry.id}>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="min-w-0">
          <p className="text-body text-ink">{`Pasta: ${entry.folderName ?? "—"}`}</p>
          <p className="font-mono text-caption text-muted">{`${entry.kept.length} arquivo(s) · ${sizeText(entry.keptBytes)}`}</p>
        </div>
        <Button size="sm" variant="secondary" disabled={disabled} aria-label={`Remover ${entry.folderName ?? entry.id}`} onClick={onRemove}>
          Remover
        </Button>
      </div>
      <PathList title={`${entry.discarded.length} arquivo(s) descartado(s)`} paths={entry.discarded} />
      {entry.error !== null && (
        <p className="mt-2 text-body text-negative" data-queue-error="">
          <StatusBadge tone="negative">Erro</StatusBadge> {entry.error}
        </p>
      )}
    </li>
  );
}

function Results({ results, recipient, onAgain }: { results: SendResult[]; recipient: string; onAgain: () => void }) {
  return (
    <div className="flex flex-col gap-3" data-send-results="">
      <p className="text-body font-medium text-ink" role="status">
        {sendSummary(results, recipient)}
      </p>
      <ul className="flex flex-col gap-2">
        {results.map((r) => (
          <li key={r.entryId} className="rounded border border-line p-3" data-send-result={r.kind}>
            {r.kind === "sent" ? (
              <>
                <p className="text-body text-ink">
                  <StatusBadge tone="positive">Enviado</StatusBadge> {`${r.folderName ?? "—"}: ${r.files} arquivo(s).`}
                </p>
                <LeftOutNote count={r.devicesLeftOut ?? 0} />
              </>
            ) : (
              <>
                <p className="text-body text-ink">
                  <StatusBadge tone="negative">Erro</StatusBadge> {r.folderName ?? "—"}
                </p>
                <p className="text-body text-negative">{r.message}</p>
                {r.planLimit && <p className="text-body text-warning">{PLAN_LIMIT_TEXT}</p>}
              </>
            )}
          </li>
        ))}
      </ul>
      <div>
        <Button variant="secondary" onClick={onAgain}>
          Enviar outro lote
        </Button>
      </div>
    </div>
  );
}

function SendSteps({ device }: { device: ShareDevice }) {
  const queryClient = useQueryClient();
  const recipients = useQuery(recipientsQuery());
  const picker = useRef<HTMLInputElement | null>(null);
  const counter = useRef(0);
  const [chosen, setChosen] = useState<Recipient | null>(null);
  const [queue, setQueue] = useState<Queued[]>([]);
  const [sending, setSending] = useState(false);
  const [progress, setProgress] = useState<string | null>(null);
  const [results, setResults] = useState<{ list: SendResult[]; recipient: string } | null>(null);

  const addFolder = (files: FileList | null) => {
    const picked = Array.from(files ?? []).map((file) => ({ relativePath: file.webkitRelativePath || file.name, sizeBytes: file.size, source: file }));
    if (picked.length === 0) return;
    counter.current += 1;
    const entry = queueEntry(counter.current, picked);
    setQueue((current) => [...current, entry]);
  };

  const send = async () => {
    if (!chosen) return;
    setSending(true);
    const batch = queue;
    const list = await sendBatch(
      batch,
      { api: panelApi, recipientUserId: chosen.userId, sendingDeviceId: device.id, readBytes: async (file) => new Uint8Array(await file.arrayBuffer()) },
      (p) => setProgress(sendProgressText(p)),
    );
    setQueue([]);
    setProgress(null);
    setResults({ list, recipient: shownText(chosen.displayName) });
    setSending(false);
    void queryClient.invalidateQueries({ queryKey: brainShareKeys.folders() });
  };

  const canSend = !sending && chosen !== null && hasDevice(chosen) && queue.length > 0;

  return (
    <div className="mt-4 flex flex-col gap-5">
      <section aria-labelledby="passo-destinatario" className="flex flex-col gap-2">
        <h3 id="passo-destinatario" className="text-body font-medium text-ink">
          1. Escolher o destinatário
        </h3>
        <p className="text-body text-muted">
          Só quem tem pelo menos um dispositivo registrado pode receber — sem chave pública, não há como cifrar. Vale pra todas as pastas da fila abaixo — um
          destinatário só por lote.
        </p>
        <QueryState
          query={recipients}
          isEmpty={(list) => list.rows.length === 0}
          loadingLabel="Carregando destinatários…"
          emptyTitle="Nenhum destinatário possível"
          emptyDescription="Você só pode compartilhar com outros usuários da sua consultoria ou de consultorias com um vínculo aceito. Crie um vínculo na seção acima ou peça a um colega pra registrar o dispositivo dele."
        >
          {(list) => (
            <RecipientChoice
              recipients={list.rows}
              chosen={chosen?.userId ?? null}
              onChoose={(r) => {
                setChosen(r);
                setResults(null);
              }}
            />
          )}
        </QueryState>
        <LeftOutNote count={recipients.data?.leftOut ?? 0} />
      </section>

      <section aria-labelledby="passo-fila" className="flex flex-col gap-2">
        <h3 id="passo-fila" className="text-body font-medium text-ink">
          2. Fila de pastas
        </h3>
        <p className="text-body text-muted">
          Só arquivos .md e imagens (.png, .jpg, .jpeg, .gif, .webp) são enviados. Qualquer outro tipo é descartado e listado por pasta — .svg é excluído de propósito
          por poder carregar script. Cada clique em "Adicionar pasta" abre o seletor uma vez (o navegador só deixa escolher uma pasta raiz por vez) — adicione quantas
          precisar antes de enviar.
        </p>
        <input
          ref={(element) => {
            picker.current = element;
            if (element) element.webkitdirectory = true;
          }}
          type="file"
          multiple
          hidden
          data-folder-input=""
          onChange={(event) => {
            addFolder(event.target.files);
            event.target.value = "";
          }}
        />
        <div>
          <Button variant="secondary" disabled={sending} onClick={() => picker.current?.click()}>
            {queue.length === 0 ? "Adicionar pasta" : "Adicionar outra pasta"}
          </Button>
        </div>
        {queue.length === 0 ? (
          <EmptyState title="Nenhuma pasta na fila ainda" description="Adicione ao menos uma pasta pra habilitar o envio." />
        ) : (
          <ul className="flex flex-col gap-2" data-queue="">
            {queue.map((entry) => (
              <QueueItem key={entry.id} entry={entry} disabled={sending} onRemove={() => setQueue((current) => current.filter((e) => e.id !== entry.id))} />
            ))}
          </ul>
        )}
      </section>

      <section aria-labelledby="passo-enviar" className="flex flex-col gap-2">
        <h3 id="passo-enviar" className="text-body font-medium text-ink">
          3. Enviar
        </h3>
        <p className="text-body text-muted">
          As pastas são enviadas UMA DE CADA VEZ, na ordem da fila. Se uma pasta falhar, as seguintes ainda são tentadas — o resumo ao final mostra o resultado de cada
          uma.
        </p>
        <div>
          <Button disabled={!canSend} onClick={() => void send()}>
            {sending ? "Enviando…" : "Cifrar e enviar"}
          </Button>
        </div>
        {progress !== null && (
          <p role="status" className="font-mono text-caption text-muted" data-send-progress="">
            {progress}
          </p>
        )}
        {results && (
          <Results
            results={results.list}
            recipient={results.recipient}
            onAgain={() => {
              setQueue([]);
              setResults(null);
            }}
          />
        )}
      </section>
    </div>
  );
}

export function SendSection() {
  const queryClient = useQueryClient();
  const sendingDevice = useQuery(sendingDeviceQuery(queryClient));
  return (
    <Card data-section="envio" aria-labelledby="compartilhar-pasta">
      <h2 id="compartilhar-pasta" className="text-heading text-ink">
        Compartilhar uma pasta
      </h2>
      <p className="mt-1 max-w-[80ch] text-body text-muted">
        Escolha uma pasta do seu computador, um destinatário e envie. Os arquivos são cifrados neste dispositivo antes de sair — o servidor só repassa bytes cifrados,
        nunca vê nome de pasta, caminho nem conteúdo.
      </p>
      <QueryState
        query={sendingDevice}
        isEmpty={(found) => found.device === null}
        loadingLabel="Procurando o dispositivo deste navegador…"
        emptyTitle="Registre um dispositivo primeiro"
        emptyDescription='Compartilhar uma pasta exige um dispositivo registrado neste navegador/webview (o envio sai em nome dele, e a chave privada dele nunca sai daqui). Use o card "Registrar este dispositivo" acima e depois volte aqui.'
      >
        {(found) => <SendSteps device={found.device!} />}
      </QueryState>
    </Card>
  );
}
