// What can be done with one answer: save it as a note in the Brain folder, make a deliverable of
// it, turn it into a case, a task or a proposal, or copy it. Each starts folded; nothing is
// created before the user confirms.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { cloneElement, useId, useState, type ReactElement, type ReactNode } from "react";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import { saveText } from "@/api/files";
import { panelApi } from "@/api/panel";
import { obtainFolder, saveMode } from "@/core/local-folder/local-folder";
import { ChatProposalCard } from "@/domain/chat/chat-proposal-card";
import { ARTIFACT_KINDS, ARTIFACT_TITLE_MAX, DEFAULT_ARTIFACT_KIND, isValidArtifactTitle, type ArtifactKind } from "@/domain/documents/artifact-kinds";
import { proposalKeys } from "@/domain/proposals/keys";
import { kindShortLabel } from "@/domain/proposals/proposal-language";
import { Button } from "@/ui/widgets/button";
import { Input, Select } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  ACTION_KINDS,
  ACTION_TITLE_MAX,
  actionErrors,
  actionKind,
  actionPayload,
  chatNote,
  downloadName,
  initialActionForm,
  PRIORITIES,
  PROPOSAL_OPERATIONS,
  readActionResult,
  readArtifact,
  titleSuggestion,
  type ActionForm,
  type ActionKind,
  type ActionResult,
  type Priority,
  type ProposalOperation,
} from "./answer-rules";

const LOCAL = { errorHandledLocally: true } as const;
const NOTHING_UNTIL_CREATE = "Nada é criado até você clicar em Criar. Cancelar ou fechar não deixa nada para trás.";

function Folded({ glyph, label, onOpen }: { glyph: string; label: string; onOpen: () => void }) {
  return (
    <Button size="sm" variant="secondary" onClick={onOpen}>
      <span aria-hidden="true">{glyph}</span> {label}
    </Button>
  );
}

function Panel({ name, children }: { name: string; children: ReactNode }) {
  return (
    <div data-answer-action={name} className="w-full space-y-3 rounded-md border border-line bg-surface p-3 text-body text-ink">
      {children}
    </div>
  );
}

// The label names only its field: a select wrapped in its label would add its option to the name.
function Field({ label, children }: { label: string; children: ReactElement<{ id?: string }> }) {
  const id = useId();
  return (
    <div className="space-y-1">
      <label htmlFor={id} className="block text-label text-muted">
        {label}
      </label>
      {cloneElement(children, { id })}
    </div>
  );
}

const Failure = ({ title, message }: { title?: string; message: string }) => (
  <div role="alert" className="text-body text-negative">
    {title && <p>{title}</p>}
    <p>{message}</p>
  </div>
);

// ---- "Salvar no Brain"

type SaveState =
  | { step: "folded" }
  | { step: "form"; title: string; busy: boolean; error: string | null }
  | { step: "saved"; finalPath: string; conflicted: boolean }
  | { step: "downloaded"; fileName: string; path: string };

function SaveToBrain({ markdown, accountName }: { markdown: string; accountName: string }) {
  const [state, setState] = useState<SaveState>({ step: "folded" });
  const mode = saveMode();

  if (state.step === "folded") {
    return <Folded glyph="◧" label="Salvar no Brain" onOpen={() => setState({ step: "form", title: titleSuggestion(markdown), busy: false, error: null })} />;
  }
  const again = (
    <Button size="sm" variant="ghost" onClick={() => setState({ step: "folded" })}>
      Salvar de novo
    </Button>
  );
  if (state.step === "saved") {
    return (
      <Panel name="save">
        <div className="flex flex-wrap gap-2">
          <StatusBadge tone="positive">Salvo no Brain</StatusBadge>
          {state.conflicted && <StatusBadge tone="warning">Gravado ao lado</StatusBadge>}
        </div>
        <p className="font-mono text-caption break-all" data-saved-path="">
          {state.finalPath}
        </p>
        {state.conflicted && <p className="text-caption text-muted">Já existia um arquivo nesse caminho; a nota foi gravada ao lado, com sufixo de conflito.</p>}
        {again}
      </Panel>
    );
  }
  if (state.step === "downloaded") {
    return (
      <Panel name="save">
        <StatusBadge tone="neutral">Baixado</StatusBadge>
        <p>{`Este navegador não grava direto numa pasta. O arquivo foi baixado como ${state.fileName} — mova-o pro vault em ${state.path}.`}</p>
        {again}
      </Panel>
    );
  }

  const form = state;
  const save = async () => {
    setState({ ...form, busy: true, error: null });
    const time = new Date();
    const note = chatNote({ typedTitle: form.title, markdown, accountName, time });
    const download = async () => {
      const fileName = downloadName(note.path);
      await saveText(fileName, note.content);
      setState({ step: "downloaded", fileName, path: note.path });
    };
    try {
      if (mode === "download-fallback") return await download();
      const folder = await obtainFolder();
      if (folder.kind === "cancelled") return setState({ ...form, busy: false, error: null });
      if (folder.kind === "download-fallback") return await download();
      const written = await folder.writer.writeFile(note.path, new TextEncoder().encode(note.content), time);
      setState({ step: "saved", ...written });
    } catch (error) {
      setState({ ...form, busy: false, error: toApiError(error).message });
    }
  };
  return (
    <Panel name="save">
      <Field label="Título da nota">
        <Input value={form.title} placeholder="Sem título — vira um nome com data/hora" onChange={(event) => setState({ ...form, title: event.target.value })} />
      </Field>
      <p className="text-caption text-muted">
        {mode === "directory-picker"
          ? "Vai gravar um .md na pasta do vault que você escolher (03-Relatorios/Chat)."
          : "Este navegador não grava direto numa pasta — a nota virá como um download."}
      </p>
      {form.error && <Failure title="Não foi possível salvar." message={form.error} />}
      <div className="flex flex-wrap gap-2">
        <Button size="sm" disabled={form.busy} onClick={() => void save()}>
          {form.busy ? "Salvando…" : "Salvar no Brain"}
        </Button>
        <Button size="sm" variant="ghost" disabled={form.busy} onClick={() => setState({ step: "folded" })}>
          Cancelar
        </Button>
      </div>
    </Panel>
  );
}

// ---- "Criar entregável"

function CreateDeliverable({ messageId, markdown }: { messageId: string; markdown: string }) {
  const [open, setOpen] = useState(false);
  const [title, setTitle] = useState("");
  const [type, setType] = useState<ArtifactKind>(DEFAULT_ARTIFACT_KIND);
  const create = useMutation({
    mutationFn: async () => readArtifact(await panelApi.createArtifactFromMessage(messageId, { title: title.trim(), type, sourceView: null }), title.trim()),
    meta: LOCAL,
  });
  const start = () => {
    setTitle(titleSuggestion(markdown));
    setType(DEFAULT_ARTIFACT_KIND);
    create.reset();
    setOpen(true);
  };

  if (!open) return <Folded glyph="▤" label="Criar entregável" onOpen={start} />;
  if (create.data) {
    return (
      <Panel name="deliverable">
        <p className="flex flex-wrap items-center gap-2">
          <StatusBadge tone="positive">Entregável criado</StatusBadge>
          <span>{create.data.title}</span>
        </p>
        {create.data.id && <p className="font-mono text-caption text-muted">{create.data.id}</p>}
        <div className="flex flex-wrap gap-2">
          {create.data.id && (
            <Link to={`/documentos/${encodeURIComponent(create.data.id)}`} className="text-body text-accent hover:underline">
              Ver em Documentos →
            </Link>
          )}
          <Button size="sm" variant="ghost" onClick={start}>
            Criar outro
          </Button>
        </div>
      </Panel>
    );
  }
  const valid = isValidArtifactTitle(title);
  return (
    <Panel name="deliverable">
      <Field label="Título do entregável">
        <Input value={title} maxLength={ARTIFACT_TITLE_MAX} placeholder="Um título para o cliente ver" onChange={(event) => setTitle(event.target.value)} />
      </Field>
      {!valid && <p className="text-caption text-negative">O título precisa ter de 3 a 180 caracteres.</p>}
      <Field label="Tipo">
        <Select value={type} onChange={(event) => setType(event.target.value as ArtifactKind)}>
          {(Object.keys(ARTIFACT_KINDS) as ArtifactKind[]).map((kind) => (
            <option key={kind} value={kind}>
              {ARTIFACT_KINDS[kind].label}
            </option>
          ))}
        </Select>
      </Field>
      <p className="text-caption text-muted">{NOTHING_UNTIL_CREATE}</p>
      {create.error && <Failure title="Não foi possível criar o entregável." message={toApiError(create.error).message} />}
      <div className="flex flex-wrap gap-2">
        <Button size="sm" disabled={!valid || create.isPending} onClick={() => create.mutate()}>
          {create.isPending ? "Criando…" : "Criar"}
        </Button>
        <Button size="sm" variant="ghost" disabled={create.isPending} onClick={() => setOpen(false)}>
          Cancelar
        </Button>
      </div>
    </Panel>
  );
}

// ---- "Criar ação"

type ActionStep = "folded" | "form" | "confirm";

function ActionResultView({ result, title, onAgain }: { result: ActionResult; title: string; onAgain: () => void }) {
  const again = (
    <Button size="sm" variant="ghost" onClick={onAgain}>
      Criar outra ação
    </Button>
  );
  if (result.kind === "proposal") {
    return (
      <Panel name="action">
        <p className="flex flex-wrap items-center gap-2">
          <StatusBadge tone="positive">Proposta criada</StatusBadge>
          <span>{kindShortLabel(result.operationType)}</span>
        </p>
        {result.id && <p className="font-mono text-caption text-muted">{result.id}</p>}
        {result.nextStep && <p>{result.nextStep}</p>}
        <p>
          Criar a proposta <strong>não alterou nada</strong> no Mercado Livre — ela entrou na fila e ainda precisa de aprovação e execução humanas.
        </p>
        <Link to="/propostas" className="text-body text-accent hover:underline">
          Abrir a tela de Aprovações →
        </Link>
        {result.id && <ChatProposalCard proposalId={result.id} />}
        {again}
      </Panel>
    );
  }
  if (result.kind === "case") {
    return (
      <Panel name="action">
        <p className="flex flex-wrap items-center gap-2">
          <StatusBadge tone="positive">Caso criado</StatusBadge>
          <span>{title}</span>
        </p>
        {result.id && <p className="font-mono text-caption text-muted">{result.id}</p>}
        <p>O caso entrou na fila de decisões da consultoria.</p>
        {result.id && (
          <Link to={`/decisoes/${encodeURIComponent(result.id)}`} className="text-body text-accent hover:underline">
            Abrir o caso →
          </Link>
        )}
        {again}
      </Panel>
    );
  }
  return (
    <Panel name="action">
      <p className="flex flex-wrap items-center gap-2">
        <StatusBadge tone="positive">Tarefa criada</StatusBadge>
        <span>{title}</span>
      </p>
      {result.id && <p className="font-mono text-caption text-muted">{result.id}</p>}
      <p>
        A tarefa vive nas ondas de gestão da conta (itens de trabalho). Essa tela ainda não existe no app novo — por enquanto a tarefa fica registrada no
        servidor com o id acima.
      </p>
      {again}
    </Panel>
  );
}

function CreateAction({ messageId, markdown }: { messageId: string; markdown: string }) {
  const client = useQueryClient();
  const [step, setStep] = useState<ActionStep>("folded");
  const [form, setForm] = useState<ActionForm>(() => initialActionForm(""));
  const [errors, setErrors] = useState<string[]>([]);
  const convert = useMutation({
    mutationFn: async (sent: ActionForm) => readActionResult(await panelApi.convertMessage(messageId, { ...actionPayload(sent) }), sent.kind),
    meta: LOCAL,
    onSuccess: (result) => {
      if (result.kind === "proposal") void client.invalidateQueries({ queryKey: proposalKeys.pending() });
    },
  });
  const start = () => {
    setForm(initialActionForm(titleSuggestion(markdown)));
    setErrors([]);
    convert.reset();
    setStep("form");
  };
  const change = (fields: Partial<ActionForm>) => setForm((current) => ({ ...current, ...fields }));

  if (step === "folded") return <Folded glyph="◆" label="Criar ação" onOpen={start} />;
  if (convert.data) return <ActionResultView result={convert.data} title={form.title.trim()} onAgain={start} />;

  const failure = convert.error ? toApiError(convert.error).message : null;
  const payload = errors.length === 0 && step === "confirm" ? actionPayload(form) : null;
  if (step === "confirm" && payload?.kind === "proposal") {
    return (
      <Panel name="action">
        <StatusBadge tone="warning">Confirmar proposta</StatusBadge>
        <p>
          Criar esta proposta <strong>não altera nada no Mercado Livre</strong>. Ela entra na fila e ainda vai exigir aprovação e execução humanas na tela de
          Aprovações. Confirmar a criação?
        </p>
        <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1">
          <dt className="text-muted">Operação</dt>
          <dd>{kindShortLabel(payload.operationType)}</dd>
          <dt className="text-muted">Anúncio</dt>
          <dd className="font-mono">{payload.itemId}</dd>
          {payload.value !== undefined && (
            <>
              <dt className="text-muted">Nova quantidade</dt>
              <dd>{payload.value}</dd>
            </>
          )}
        </dl>
        <p className="text-caption text-muted">Enquanto você não confirmar, nada é criado.</p>
        {failure && <Failure message={failure} />}
        <div className="flex flex-wrap gap-2">
          <Button size="sm" disabled={convert.isPending} onClick={() => convert.mutate(form)}>
            {convert.isPending ? "Criando…" : "Confirmar criação da proposta"}
          </Button>
          <Button
            size="sm"
            variant="ghost"
            disabled={convert.isPending}
            onClick={() => {
              convert.reset();
              setStep("form");
            }}
          >
            Voltar
          </Button>
        </div>
      </Panel>
    );
  }

  const kind = actionKind(form.kind);
  const isProposal = form.kind === "proposal";
  const submit = () => {
    const found = actionErrors(form);
    setErrors(found);
    if (found.length > 0) return;
    if (isProposal) {
      convert.reset();
      setStep("confirm");
    } else convert.mutate(form);
  };
  return (
    <Panel name="action">
      <Field label="Destino">
        <Select
          value={form.kind}
          onChange={(event) => {
            change({ kind: event.target.value as ActionKind });
            setErrors([]);
          }}
        >
          {ACTION_KINDS.map((entry) => (
            <option key={entry.value} value={entry.value}>
              {entry.label}
            </option>
          ))}
        </Select>
      </Field>
      <p className="text-caption text-muted">{kind.description}</p>
      <Field label="Título">
        <Input value={form.title} maxLength={ACTION_TITLE_MAX} placeholder="Um título curto para a ação" onChange={(event) => change({ title: event.target.value })} />
      </Field>
      {kind.priority && (
        <Field label="Prioridade">
          <Select value={form.priority} onChange={(event) => change({ priority: event.target.value as Priority })}>
            {PRIORITIES.map((entry) => (
              <option key={entry.value} value={entry.value}>
                {entry.label}
              </option>
            ))}
          </Select>
        </Field>
      )}
      {kind.dueDate && (
        <Field label="Prazo (opcional)">
          <Input type="date" value={form.dueDate} onChange={(event) => change({ dueDate: event.target.value })} />
        </Field>
      )}
      {isProposal && (
        <>
          <Field label="Operação">
            <Select value={form.operationType} onChange={(event) => change({ operationType: event.target.value as ProposalOperation })}>
              {PROPOSAL_OPERATIONS.map((entry) => (
                <option key={entry.value} value={entry.value}>
                  {entry.label}
                </option>
              ))}
            </Select>
          </Field>
          <Field label="Anúncio (MLB)">
            <Input value={form.itemId} placeholder="ex.: MLB1234567890" onChange={(event) => change({ itemId: event.target.value })} />
          </Field>
          {form.operationType === "listing.stock.update" && (
            <Field label="Nova quantidade de estoque">
              <Input type="number" min={0} placeholder="ex.: 0" value={form.quantity} onChange={(event) => change({ quantity: event.target.value })} />
            </Field>
          )}
        </>
      )}
      {errors.length > 0 && (
        <ul role="alert" data-action-errors="" className="list-disc space-y-1 pl-5 text-caption text-negative">
          {errors.map((message) => (
            <li key={message}>{message}</li>
          ))}
        </ul>
      )}
      <p className="text-caption text-muted">
        {isProposal ? "Nada é criado até você confirmar no próximo passo. Cancelar ou fechar não deixa nada para trás." : NOTHING_UNTIL_CREATE}
      </p>
      {failure && <Failure title="Não foi possível criar a ação." message={failure} />}
      <div className="flex flex-wrap gap-2">
        <Button size="sm" disabled={convert.isPending} onClick={submit}>
          {convert.isPending ? "Criando…" : isProposal ? "Revisar e criar proposta" : "Criar"}
        </Button>
        <Button size="sm" variant="ghost" disabled={convert.isPending} onClick={() => setStep("folded")}>
          Cancelar
        </Button>
      </div>
    </Panel>
  );
}

// ---- "Copiar"

function CopyAnswer({ markdown }: { markdown: string }) {
  const [outcome, setOutcome] = useState<"done" | "failed" | null>(null);
  const copy = async () => {
    try {
      if (typeof navigator.clipboard?.writeText !== "function") throw new Error("no clipboard");
      await navigator.clipboard.writeText(markdown);
      setOutcome("done");
    } catch {
      setOutcome("failed");
    }
  };
  return (
    <span className="inline-flex flex-wrap items-center gap-2">
      <Button size="sm" variant="secondary" aria-label="Copiar resposta" onClick={() => void copy()}>
        <span aria-hidden="true">⧉</span> Copiar
      </Button>
      {outcome && (
        <span role="status" className={outcome === "done" ? "text-caption text-muted" : "text-caption text-warning"}>
          {outcome === "done" ? "Copiado para a área de transferência." : "Não foi possível copiar — selecione o texto acima e copie manualmente."}
        </span>
      )}
    </span>
  );
}

export function AnswerActions({ messageId, markdown, accountName }: { messageId: string; markdown: string; accountName: string }) {
  return (
    <div data-answer-actions={messageId} className="flex w-full flex-wrap items-start gap-2">
      <SaveToBrain markdown={markdown} accountName={accountName} />
      <CreateDeliverable messageId={messageId} markdown={markdown} />
      <CreateAction messageId={messageId} markdown={markdown} />
      <CopyAnswer markdown={markdown} />
    </div>
  );
}
