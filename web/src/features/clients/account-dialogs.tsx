// The account card's two dialogs: who may see the account, and its permanent removal in two steps.
import { useQuery } from "@tanstack/react-query";
import { useId, useState } from "react";
import { toApiError } from "@/api/errors";
import { accountDisplayName, accountMeliId, type Account } from "@/domain/accounts/vocabulary";
import { roleLabel } from "@/domain/labels/roles";
import { SectionBoundary } from "@/ui/error-boundary";
import { Button } from "@/ui/widgets/button";
import { Input, Select, Textarea } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { canRemoveAccount } from "./account-rules";
import { accountMembersQuery, useMemberChange, useRemoveAccount, type AccountMember } from "./clients-queries";

const PERMISSION_LABELS = { manage: "Gerência", view: "Leitura" } as const;

export function ErrorBox({ error }: { error: unknown }) {
  if (!error) return null;
  return (
    <p role="alert" data-error-box="" className="rounded-sm border border-negative bg-negative/10 p-2 text-caption text-negative">
      {toApiError(error).message}
    </p>
  );
}

const memberName = (m: AccountMember) => m.display_name ?? m.username ?? m.id;

function MembersBody({ account }: { account: Account }) {
  const members = useQuery(accountMembersQuery(account.id));
  const { add, remove } = useMemberChange(account.id);
  const [userId, setUserId] = useState("");
  const [permission, setPermission] = useState<"manage" | "view">("manage");
  const ids = useId();
  const busy = add.isPending || remove.isPending;
  if (members.isPending) return <p className="text-caption text-muted">Carregando…</p>;
  if (members.isError) return <ErrorBox error={members.error} />;
  const withAccess = members.data.rows.filter((m) => m.permission !== undefined);
  const candidates = members.data.rows.filter((m) => m.permission === undefined);
  return (
    <div className="flex flex-col gap-5">
      <section className="flex flex-col gap-2" aria-labelledby="com-acesso">
        <h3 id="com-acesso" className="text-label text-muted uppercase">
          Com acesso
        </h3>
        {withAccess.length === 0 ? (
          <div>
            <p className="text-body text-ink">Ninguém com acesso ainda</p>
            <p className="text-caption text-muted">Adicione um usuário da consultoria abaixo para dar acesso a esta conta.</p>
          </div>
        ) : (
          <ul className="flex flex-col gap-2">
            {withAccess.map((m) => (
              <li key={m.id} data-member={m.id} className="flex flex-wrap items-center justify-between gap-2">
                <span className="flex flex-col">
                  <span className="text-body text-ink">{memberName(m)}</span>
                  <span className="text-caption text-muted">{`@${m.username ?? "—"} · ${roleLabel(m.role)}`}</span>
                </span>
                <span className="flex items-center gap-2">
                  <StatusBadge tone={m.permission === "manage" ? "accent" : "neutral"}>{m.permission && PERMISSION_LABELS[m.permission]}</StatusBadge>
                  <Button size="sm" variant="ghost" disabled={busy} onClick={() => remove.mutate(m.id)}>
                    {remove.isPending && remove.variables === m.id ? "Removendo…" : "Remover acesso"}
                  </Button>
                </span>
              </li>
            ))}
          </ul>
        )}
        <LeftOutNote count={members.data.leftOut} />
        <ErrorBox error={remove.error} />
      </section>
      <section className="flex flex-col gap-2" aria-labelledby="adicionar-usuario">
        <h3 id="adicionar-usuario" className="text-label text-muted uppercase">
          Adicionar usuário
        </h3>
        {candidates.length === 0 ? (
          <p className="text-caption text-muted">Todos os usuários ativos da consultoria já têm acesso a esta conta.</p>
        ) : (
          <form
            className="flex flex-col gap-2"
            onSubmit={(event) => {
              event.preventDefault();
              if (userId === "") return;
              add.mutate(
                { userId, permission },
                {
                  onSuccess: () => {
                    setUserId("");
                    setPermission("manage");
                  },
                },
              );
            }}
          >
            <label htmlFor={`${ids}-user`} className="text-caption text-muted">
              Usuário
            </label>
            <Select id={`${ids}-user`} value={userId} onChange={(e) => setUserId(e.target.value)} disabled={busy}>
              <option value="">Selecione um usuário…</option>
              {candidates.map((m) => (
                <option key={m.id} value={m.id}>{`${memberName(m)} (@${m.username ?? "—"})`}</option>
              ))}
            </Select>
            <label htmlFor={`${ids}-permission`} className="text-caption text-muted">
              Permissão
            </label>
            <Select id={`${ids}-permission`} value={permission} onChange={(e) => setPermission(e.target.value as "manage" | "view")} disabled={busy}>
              <option value="manage">Gerência (ver e agir)</option>
              <option value="view">Leitura (só ver)</option>
            </Select>
            <div>
              <Button type="submit" size="sm" disabled={busy || userId === ""}>
                {add.isPending ? "Adicionando…" : "Adicionar acesso"}
              </Button>
            </div>
            <ErrorBox error={add.error} />
          </form>
        )}
      </section>
    </div>
  );
}

export function MembersDialog({ account, open, onClose }: { account: Account; open: boolean; onClose: () => void }) {
  return (
    <ModalDialog
      open={open}
      onClose={onClose}
      title="Gerir acessos"
      description={`Quem da consultoria pode acessar ${accountDisplayName(account)}.`}
      dataAttributes={{ "data-members-dialog": account.id }}
    >
      <SectionBoundary>
        <MembersBody account={account} />
      </SectionBoundary>
    </ModalDialog>
  );
}

function RemovalBody({ account, onClose }: { account: Account; onClose: () => void }) {
  const [step, setStep] = useState<1 | 2>(1);
  const [confirmation, setConfirmation] = useState("");
  const [reason, setReason] = useState("");
  const fieldId = useId();
  const removal = useRemoveAccount(account.id);
  const name = accountDisplayName(account);
  const meli = accountMeliId(account);
  const allowed = canRemoveAccount(account, confirmation, reason);
  return (
    <div className="flex flex-col gap-4">
      <p className="rounded-sm border border-negative bg-negative/10 p-3 text-body text-ink">
        {`Remover apaga a conta ${name} (ID MELI ${meli}) e todo o histórico associado no Quorvane. Não há como desfazer — seria preciso reconectar a conta do zero.`}
      </p>
      {step === 1 ? (
        <div className="flex justify-end gap-3">
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button variant="destructive" onClick={() => setStep(2)}>
            Entendo, continuar
          </Button>
        </div>
      ) : (
        <form
          className="flex flex-col gap-3"
          onSubmit={(event) => {
            event.preventDefault();
            if (!allowed) return;
            removal.mutate({ confirmationMeliUserId: confirmation.trim(), reason: reason.trim() }, { onSuccess: onClose });
          }}
        >
          <label className="flex flex-col gap-1 text-caption text-muted">
            {`Digite o ID MELI da conta (${meli}) para confirmar`}
            <Input inputMode="numeric" autoComplete="off" placeholder={meli} value={confirmation} onChange={(e) => setConfirmation(e.target.value)} />
          </label>
          {/* The field is named by its label; the minimum is its description, not part of the name. */}
          <div className="flex flex-col gap-1 text-caption text-muted">
            <label htmlFor={`${fieldId}-reason`}>Motivo da remoção (registrado em auditoria)</label>
            <Textarea
              id={`${fieldId}-reason`}
              rows={3}
              maxLength={500}
              placeholder="ex.: cliente encerrou o contrato de gestão"
              value={reason}
              onChange={(e) => setReason(e.target.value)}
              aria-describedby={`${fieldId}-reason-hint`}
            />
            <span id={`${fieldId}-reason-hint`}>Mínimo de 5 caracteres.</span>
          </div>
          <ErrorBox error={removal.error} />
          <div className="flex justify-end gap-3">
            <Button variant="ghost" onClick={onClose} disabled={removal.isPending}>
              Cancelar
            </Button>
            <Button type="submit" variant="destructive" disabled={!allowed || removal.isPending}>
              {removal.isPending ? "Removendo…" : "Remover permanentemente"}
            </Button>
          </div>
        </form>
      )}
    </div>
  );
}

export function RemovalDialog({ account, open, onClose }: { account: Account; open: boolean; onClose: () => void }) {
  return (
    <ModalDialog
      open={open}
      onClose={onClose}
      title="Remover conta permanentemente"
      description={`Esta ação é irreversível e apaga o histórico de ${accountDisplayName(account)}.`}
      dataAttributes={{ "data-removal-dialog": account.id }}
    >
      <RemovalBody account={account} onClose={onClose} />
    </ModalDialog>
  );
}
