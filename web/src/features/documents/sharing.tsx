// The document's sharing card (the form, the one-time link, the links with their decisions and
// the revocation) and its comments.
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { labelOf } from "@/domain/labels/tone";
import { useNow } from "@/domain/proposals/use-now";
import { formatDateTime } from "@/ui/format/dates";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription } from "@/ui/widgets/card";
import { Input, Textarea } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Rows } from "@/api/answer";
import {
  COMMENT_AUTHORS,
  COMMENT_MAX,
  commentToSend,
  EMPTY_SHARE_FORM,
  SHARE_DECISIONS,
  SHARE_LABEL_MAX,
  SHARE_STATUSES,
  shareBody,
  shownShareStatus,
  type ArtifactComment,
  type ArtifactShare,
  type ShareForm,
  type ShareResult,
} from "./document-rules";
import { useAddArtifactComment, useCreateShare, useRevokeShare } from "./documents-queries";

const COPIED = "Link copiado para a área de transferência.";
const COPY_FAILED = "Não foi possível copiar automaticamente — selecione o endereço acima e copie manualmente.";

function YesNo({ label, hint, value, onChange }: { label: string; hint: string; value: boolean; onChange: (v: boolean) => void }) {
  return (
    <div className="flex items-start gap-3">
      <button
        type="button"
        role="switch"
        aria-checked={value}
        aria-label={label}
        onClick={() => onChange(!value)}
        className="mt-0.5 h-6 w-11 shrink-0 rounded-full border border-line-strong p-0.5 focus-visible:outline-2 focus-visible:outline-accent aria-checked:bg-accent"
      >
        <span aria-hidden="true" className={`block size-4 rounded-full bg-surface shadow ${value ? "translate-x-5" : ""}`} />
      </button>
      <div>
        <p className="text-body text-ink">
          {label}: {value ? "sim" : "não"}
        </p>
        <p className="text-caption text-muted">{hint}</p>
      </div>
    </div>
  );
}

// The URL lives only here, in the component's state: the server keeps a hash of the token.
function ShareCreated({ result, onAnother }: { result: ShareResult; onAnother: () => void }) {
  const [copy, setCopy] = useState<string | null>(null);
  const copyUrl = async () => {
    try {
      await navigator.clipboard.writeText(result.url);
      setCopy(COPIED);
    } catch {
      setCopy(COPY_FAILED);
    }
  };
  return (
    <div className="flex flex-col gap-3" data-share-result="">
      <div className="flex items-center justify-between gap-3">
        <StatusBadge tone="positive">Link gerado</StatusBadge>
        <Button size="sm" variant="unselected" onClick={onAnother}>
          Gerar outro
        </Button>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <Input readOnly value={result.url} aria-label="Endereço do link" className="min-w-0 flex-1 font-mono" onFocus={(e) => e.target.select()} data-share-url="" />
        <Button size="sm" onClick={copyUrl}>
          Copiar
        </Button>
      </div>
      {copy !== null && (
        <p role="status" className="text-caption text-muted">
          {copy}
        </p>
      )}
      {result.warning !== null && <p className="text-caption text-warning">{result.warning}</p>}
      <p className="text-caption text-ink">
        Feche esta tela sem copiar e o link se perde para sempre: o servidor guarda só um hash do token, nunca o texto original — não tem como
        recuperar depois.
      </p>
      <p className="text-caption text-muted">{`Expira em ${formatDateTime(result.expiresAt)}.`}</p>
    </div>
  );
}

function ShareFormView({ onCreated, artifactId }: { artifactId: string; onCreated: (r: ShareResult) => void }) {
  const [form, setForm] = useState<ShareForm>(EMPTY_SHARE_FORM);
  const [invalid, setInvalid] = useState<string | null>(null);
  const create = useCreateShare(artifactId);
  const submit = () => {
    const checked = shareBody(form);
    if ("error" in checked) {
      setInvalid(checked.error);
      return;
    }
    setInvalid(null);
    create.mutate(checked.body, { onSuccess: onCreated });
  };
  const message = invalid ?? (create.isError ? toApiError(create.error).message : null);
  return (
    <div className="flex flex-col gap-3" data-share-form="">
      <div className="grid gap-3 md:grid-cols-2">
        <label className="flex flex-col gap-1 text-caption text-muted">
          Rótulo do destinatário (opcional)
          <Input
            value={form.recipientLabel}
            maxLength={SHARE_LABEL_MAX}
            placeholder="ex.: Financeiro do cliente"
            onChange={(e) => setForm({ ...form, recipientLabel: e.target.value })}
          />
        </label>
        <label className="flex flex-col gap-1 text-caption text-muted">
          Dias até expirar (obrigatório, 1 a 90)
          <Input value={form.expiresDays} inputMode="numeric" placeholder="ex.: 14" onChange={(e) => setForm({ ...form, expiresDays: e.target.value })} />
        </label>
      </div>
      <YesNo
        label="Permitir comentários"
        hint="O destinatário pode escrever comentários que aparecem aqui embaixo."
        value={form.allowComments}
        onChange={(allowComments) => setForm({ ...form, allowComments })}
      />
      <YesNo
        label="Exigir aprovação"
        hint="O destinatário precisa aprovar ou rejeitar o documento ao abrir o link."
        value={form.requireApproval}
        onChange={(requireApproval) => setForm({ ...form, requireApproval })}
      />
      {message !== null && (
        <p role="alert" className="text-caption text-negative" data-share-error="">
          {message}
        </p>
      )}
      <div>
        <Button disabled={create.isPending} onClick={submit}>
          {create.isPending ? "Gerando…" : "Gerar link"}
        </Button>
      </div>
    </div>
  );
}

function ShareItem({ share, artifactId, now }: { share: ArtifactShare; artifactId: string; now: number }) {
  const [confirming, setConfirming] = useState(false);
  const revoke = useRevokeShare(artifactId);
  const shown = shownShareStatus(share, now);
  const status = labelOf(SHARE_STATUSES, shown);
  const decision = share.decision !== null ? labelOf(SHARE_DECISIONS, share.decision) : null;
  return (
    <li data-share={share.id} data-shown-status={shown} className="flex flex-col gap-2 rounded-sm bg-surface-2 p-3">
      <div className="flex flex-wrap items-center gap-3">
        <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        <span className="text-body font-semibold text-ink">{share.recipientLabel ?? "Sem rótulo de destinatário"}</span>
      </div>
      <p className="font-mono text-caption text-muted">{`Final ${share.tokenHint} · expira em ${formatDateTime(share.expiresAt)}`}</p>
      <p className="text-caption text-muted">
        {(share.openedAt !== null ? `Aberto em ${formatDateTime(share.openedAt)}` : "Ainda não aberto") +
          ` · Comentários ${share.allowComments ? "permitidos" : "não permitidos"} · Aprovação ${share.requireApproval ? "exigida" : "não exigida"}`}
      </p>
      {decision !== null && (
        <div className="rounded-sm border border-line p-2" data-decision="">
          <StatusBadge tone={decision.tone}>{decision.label}</StatusBadge>
          <p className="text-caption text-muted">
            {`por ${share.decisionAuthorName ?? "destinatário"}`}
            {share.decidedAt !== null && ` em ${formatDateTime(share.decidedAt)}`}
          </p>
          {share.decisionComment !== null && <p className="text-body whitespace-pre-wrap text-ink">{share.decisionComment}</p>}
        </div>
      )}
      {shown === "active" &&
        (confirming ? (
          <div className="flex flex-col gap-2" data-revoke-confirm="">
            <p className="text-caption text-ink">
              Revogar este link? Ninguém consegue abrir por ele a partir de agora — mas se alguém já abriu antes de revogar, essa pessoa já viu o
              conteúdo, e isso não pode ser desfeito.
            </p>
            {revoke.isError && (
              <p role="alert" className="text-caption text-negative">
                {toApiError(revoke.error).message}
              </p>
            )}
            <div className="flex gap-2">
              <Button size="sm" variant="ghost" disabled={revoke.isPending} onClick={() => setConfirming(false)}>
                Cancelar
              </Button>
              <Button size="sm" variant="destructive" disabled={revoke.isPending} onClick={() => revoke.mutate(share.id, { onSuccess: () => setConfirming(false) })}>
                {revoke.isPending ? "Revogando…" : "Confirmar revogação"}
              </Button>
            </div>
          </div>
        ) : (
          <div>
            <Button size="sm" variant="unselected" onClick={() => setConfirming(true)}>
              Revogar
            </Button>
          </div>
        ))}
    </li>
  );
}

export function SharingCard({ artifactId, shares: { rows: shares, leftOut } }: { artifactId: string; shares: Rows<ArtifactShare> }) {
  const [created, setCreated] = useState<ShareResult | null>(null);
  const now = useNow();
  return (
    <Card kind="pagina" className="flex flex-col gap-4" data-sharing="">
      <div>
        <h2 className="text-heading text-ink">Compartilhamento com cliente</h2>
        <CardDescription muted>
          Gere um link para alguém de fora do sistema abrir este documento, comentar e, se você exigir, aprovar ou rejeitar. Editar o documento acima
          revoga automaticamente todos os links ativos.
        </CardDescription>
      </div>
      {created !== null ? <ShareCreated result={created} onAnother={() => setCreated(null)} /> : <ShareFormView artifactId={artifactId} onCreated={setCreated} />}
      {shares.length === 0 ? (
        <div data-state="empty">
          <p className="text-body font-semibold text-ink">Nenhum link gerado ainda</p>
          <p className="text-caption text-muted">Gere um link acima para compartilhar este documento com alguém de fora do sistema.</p>
        </div>
      ) : (
        <ul className="flex flex-col gap-2" aria-label="Links de compartilhamento">
          {shares.map((share) => (
            <ShareItem key={share.id} share={share} artifactId={artifactId} now={now} />
          ))}
        </ul>
      )}
      <LeftOutNote count={leftOut} />
    </Card>
  );
}

export function CommentsCard({ artifactId, comments }: { artifactId: string; comments: ArtifactComment[] }) {
  const [text, setText] = useState("");
  const add = useAddArtifactComment(artifactId);
  const toSend = commentToSend(text);
  return (
    <Card kind="pagina" className="flex flex-col gap-3" data-comments="">
      <h2 className="text-heading text-ink">Comentários</h2>
      {comments.length === 0 ? (
        <div data-state="empty">
          <p className="text-body font-semibold text-ink">Nenhum comentário ainda</p>
          <p className="text-caption text-muted">Comentários do consultor e de quem abrir um link de compartilhamento aparecem aqui.</p>
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {comments.map((c, i) => {
            const author = labelOf(COMMENT_AUTHORS, c.authorType);
            return (
              <li key={c.id || i} data-comment={c.id} className="space-y-1 rounded-sm bg-surface-2 p-3">
                <p className="flex flex-wrap items-center gap-2 text-caption text-muted">
                  <StatusBadge tone={author.tone}>{author.label}</StatusBadge>
                  <span className="font-semibold text-ink">{c.authorName}</span>
                  <span>{formatDateTime(c.createdAt)}</span>
                </p>
                <p className="text-body break-words whitespace-pre-wrap text-ink">{c.body}</p>
              </li>
            );
          })}
        </ul>
      )}
      <label className="flex flex-col gap-1 text-caption text-muted">
        Responder
        <Textarea rows={3} maxLength={COMMENT_MAX} value={text} disabled={add.isPending} onChange={(e) => setText(e.target.value)} className="[field-sizing:fixed]" />
      </label>
      {add.isError && (
        <p role="alert" className="text-caption text-negative">
          {toApiError(add.error).message}
        </p>
      )}
      <div>
        <Button size="sm" disabled={toSend === null || add.isPending} onClick={() => toSend !== null && add.mutate(toSend, { onSuccess: () => setText("") })}>
          {add.isPending ? "Enviando…" : "Enviar comentário"}
        </Button>
      </div>
    </Card>
  );
}
