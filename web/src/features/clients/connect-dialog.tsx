// "Conectar cliente": the user's own marketplace login, a new authorisation link for the account's
// owner, and the links made so far.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { dateTimeText } from "@/domain/labels/date-time";
import { SectionBoundary } from "@/ui/error-boundary";
import { Button } from "@/ui/widgets/button";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { ErrorBox } from "./account-dialogs";
import { authorizationLinksQuery, useLinkActions, useOpenMeliAuthorization } from "./clients-queries";
import {
  canArchiveLink,
  canCopyLink,
  canRevokeLink,
  CLIENT_NAME_MAX,
  clientNameError,
  DEFAULT_LINK_HOURS,
  LINK_VALIDITY,
  linkStatus,
} from "./connection-rules";
import type { AuthorizationLink } from "./clients-answers";

const dateOrDash = (value: string | undefined) => dateTimeText(value) ?? "—";

function UrlBox({ url }: { url: string }) {
  const [copied, setCopied] = useState<"ok" | "failed" | null>(null);
  return (
    <div className="flex flex-col gap-1" data-url-box="">
      <div className="flex items-center gap-2 rounded-sm border border-line bg-surface-2 p-2">
        <code title={url} className="min-w-0 flex-1 truncate font-mono text-caption text-ink" data-url="">
          {url}
        </code>
        <Button
          size="sm"
          variant="secondary"
          onClick={() => {
            navigator.clipboard.writeText(url).then(
              () => setCopied("ok"),
              () => setCopied("failed"),
            );
          }}
        >
          Copiar
        </Button>
      </div>
      {copied === "ok" && <p className="text-caption text-positive">Link copiado para a área de transferência.</p>}
      {copied === "failed" && (
        <p className="text-caption text-warning">Não foi possível copiar automaticamente — selecione o endereço acima e copie manualmente.</p>
      )}
    </div>
  );
}

function OwnLogin() {
  const open = useOpenMeliAuthorization();
  return (
    <section className="flex flex-col gap-2" aria-labelledby="conectar-minha-conta" data-own-login="">
      <h3 id="conectar-minha-conta" className="text-heading text-ink">
        Conectar minha conta
      </h3>
      <p className="text-caption text-muted">
        Use quando VOCÊ é o dono da conta do Mercado Livre. Abre o login do Mercado Livre no navegador para autorizar diretamente — nada de link para
        enviar a outra pessoa.
      </p>
      <div>
        <Button size="sm" disabled={open.isPending} onClick={() => open.mutate()}>
          {open.isPending ? "Abrindo…" : "Conectar minha conta"}
        </Button>
      </div>
      {open.isSuccess && (
        <p className="text-caption text-ink">
          {'Autorização aberta no navegador. Conclua o login do Mercado Livre e volte ao Quorvane — depois use "Atualizar" para ver a conta na lista.'}
        </p>
      )}
    </section>
  );
}

function NewLink() {
  const [name, setName] = useState("");
  const [hours, setHours] = useState<number>(DEFAULT_LINK_HOURS);
  const [invalid, setInvalid] = useState<string | undefined>();
  const { create } = useLinkActions();
  const result = create.data;
  return (
    <section className="flex flex-col gap-2" aria-labelledby="gerar-link" data-new-link="">
      <h3 id="gerar-link" className="text-heading text-ink">
        Gerar link de autorização
      </h3>
      <p className="text-caption text-muted">
        Crie um link e envie ao dono da conta do Mercado Livre. Ele abre o link, faz login e autoriza — sem precisar entregar a senha a ninguém.
      </p>
      {result ? (
        <div className="flex flex-col gap-2" data-link-result="">
          <div className="flex items-center gap-2">
            <StatusBadge tone="positive">Link gerado</StatusBadge>
            <Button
              size="sm"
              variant="secondary"
              onClick={() => {
                create.reset();
                setName("");
                setHours(DEFAULT_LINK_HOURS);
              }}
            >
              Gerar outro
            </Button>
          </div>
          <UrlBox url={result.url} />
          {result.warning && <p className="text-caption text-warning">{result.warning}</p>}
          <p className="text-caption text-muted">{`Expira em ${dateOrDash(result.expiresAt)}. O link também aparece na lista abaixo enquanto estiver ativo.`}</p>
        </div>
      ) : (
        <form
          className="flex flex-col gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            const problem = clientNameError(name);
            setInvalid(problem);
            if (problem === undefined) create.mutate({ clientName: name.trim(), expiresHours: hours });
          }}
        >
          <label className="flex flex-col gap-1 text-caption text-muted">
            Nome do cliente
            <Input maxLength={CLIENT_NAME_MAX} placeholder="ex.: Ótica Vejam" value={name} onChange={(e) => setName(e.target.value)} />
          </label>
          <label className="flex flex-col gap-1 text-caption text-muted">
            Validade do link
            <Select value={hours} onChange={(e) => setHours(Number(e.target.value))}>
              {LINK_VALIDITY.map((v) => (
                <option key={v.hours} value={v.hours}>
                  {v.label}
                </option>
              ))}
            </Select>
          </label>
          {invalid && (
            <p role="alert" className="text-caption text-negative">
              {invalid}
            </p>
          )}
          <ErrorBox error={create.error} />
          <div>
            <Button type="submit" size="sm" disabled={create.isPending}>
              {create.isPending ? "Gerando…" : "Gerar link"}
            </Button>
          </div>
        </form>
      )}
    </section>
  );
}

function LinkEntry({ link }: { link: AuthorizationLink }) {
  const { reveal, revoke, archive } = useLinkActions();
  const [confirming, setConfirming] = useState(false);
  const status = linkStatus(link.status);
  const used = link.used_at ? ` · Usado ${dateOrDash(link.used_at)}` : "";
  return (
    <li data-link={link.id} className="flex flex-col gap-2 border-t border-line pt-2">
      <span className="flex items-center gap-2">
        <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        <span className="text-body text-ink">{link.client_name ?? "—"}</span>
      </span>
      <span className="text-caption text-muted">{`Final ${link.token_hint ?? "—"} · criado por ${link.created_by_name ?? "—"}`}</span>
      <span className="font-mono text-caption text-muted">{`Criado ${dateOrDash(link.created_at)} · Expira ${dateOrDash(link.expires_at)}${used}`}</span>
      <span className="flex flex-wrap gap-2">
        {canCopyLink(link) && (
          <Button size="sm" variant="secondary" disabled={reveal.isPending} onClick={() => reveal.mutate(link.id)}>
            {reveal.isPending ? "Copiando…" : "Copiar"}
          </Button>
        )}
        {canRevokeLink(link) && !confirming && (
          <Button size="sm" variant="secondary" onClick={() => setConfirming(true)}>
            Revogar
          </Button>
        )}
        {canArchiveLink(link) && (
          <Button size="sm" variant="secondary" disabled={archive.isPending} onClick={() => archive.mutate(link.id)}>
            {archive.isPending ? "Arquivando…" : "Arquivar"}
          </Button>
        )}
      </span>
      {confirming && (
        <div className="flex flex-col gap-2 rounded-sm border border-line p-2" data-revoke-confirm="">
          <p className="text-caption text-ink">
            {`Revogar o link de ${link.client_name ?? "—"}? Ele deixa de funcionar imediatamente e não pode ser reativado — só gerando um link novo.`}
          </p>
          <span className="flex gap-2">
            <Button size="sm" variant="ghost" disabled={revoke.isPending} onClick={() => setConfirming(false)}>
              Cancelar
            </Button>
            <Button size="sm" variant="destructive" disabled={revoke.isPending} onClick={() => revoke.mutate(link.id, { onSuccess: () => setConfirming(false) })}>
              {revoke.isPending ? "Revogando…" : "Confirmar revogação"}
            </Button>
          </span>
        </div>
      )}
      {reveal.data && <UrlBox url={reveal.data.url} />}
      <ErrorBox error={reveal.error ?? revoke.error ?? archive.error} />
    </li>
  );
}

function LinkList() {
  const links = useQuery(authorizationLinksQuery());
  return (
    <section className="flex flex-col gap-2" aria-labelledby="links-autorizacao" data-link-list="">
      <h3 id="links-autorizacao" className="text-heading text-ink">
        Links de autorização
      </h3>
      {links.isPending ? (
        <p className="text-caption text-muted">Carregando…</p>
      ) : links.isError ? (
        <ErrorBox error={links.error} />
      ) : links.data.rows.length === 0 ? (
        <div>
          <p className="text-body text-ink">Nenhum link gerado ainda</p>
          <p className="text-caption text-muted">Gere um link acima e envie ao dono da conta do Mercado Livre para conectá-la.</p>
          <LeftOutNote count={links.data.leftOut} />
        </div>
      ) : (
        <>
          <ul className="flex flex-col gap-2">
            {links.data.rows.map((link) => (
              <LinkEntry key={link.id} link={link} />
            ))}
          </ul>
          <LeftOutNote count={links.data.leftOut} />
        </>
      )}
    </section>
  );
}

export function ConnectDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  return (
    <ModalDialog
      open={open}
      onClose={onClose}
      wide
      title="Conectar cliente"
      description="Traga uma conta do Mercado Livre para o Quorvane sem pedir a senha do cliente."
      dataAttributes={{ "data-connect-dialog": "" }}
      actions={
        <Button variant="secondary" onClick={onClose}>
          Fechar
        </Button>
      }
    >
      <div className="flex flex-col gap-6">
        <SectionBoundary>
          <OwnLogin />
        </SectionBoundary>
        <SectionBoundary>
          <NewLink />
        </SectionBoundary>
        <SectionBoundary>
          <LinkList />
        </SectionBoundary>
      </div>
    </ModalDialog>
  );
}
