// The user list: rename, (de)activate, the owner's 2FA reset, the removal dialog and the invite dialog.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { panelApi } from "@/api/panel";
import { identityKey } from "@/core/identity-queries";
import { toast } from "@/core/toasts";
import { roleLabel } from "@/domain/labels/roles";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { WriteError } from "@/ui/widgets/write-error";
import { usersKeys } from "./keys";
import type { PlatformUser } from "./users-answers";
import { usersQuery } from "./users-queries";
import { accountsText, INVITABLE_ROLES, inviteValid, removalMatches, renameValid, rowActions } from "./users-rules";

export interface Me {
  id: string;
  role: string;
}

function RenameForm({ user, onDone }: { user: PlatformUser; onDone: () => void }) {
  const queryClient = useQueryClient();
  const [name, setName] = useState(user.displayName === "—" ? "" : user.displayName);
  const id = useId();
  const save = useMutation({
    mutationFn: () => panelApi.updatePlatformUser(user.id, { displayName: name.trim() }),
    onSuccess: async () => {
      await Promise.all([queryClient.invalidateQueries({ queryKey: usersKeys.users() }), queryClient.invalidateQueries({ queryKey: identityKey() })]);
      onDone();
    },
  });
  return (
    <form
      className="mt-2 flex flex-wrap items-end gap-2"
      onSubmit={(event) => {
        event.preventDefault();
        if (renameValid(name)) save.mutate();
      }}
    >
      <div className="flex flex-col gap-1">
        <label htmlFor={id} className="font-mono text-label text-muted uppercase">
          Nome de exibição
        </label>
        <Input id={id} value={name} maxLength={120} onChange={(event) => setName(event.target.value)} />
      </div>
      <Button type="submit" size="sm" disabled={save.isPending || !renameValid(name)}>
        {save.isPending ? "Salvando…" : "Salvar"}
      </Button>
      <Button size="sm" variant="secondary" disabled={save.isPending} onClick={onDone}>
        Cancelar
      </Button>
      {save.isError && <WriteError error={save.error} />}
    </form>
  );
}

function RemoveDialog({ user, onClose }: { user: PlatformUser; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [step, setStep] = useState<1 | 2>(1);
  const [typed, setTyped] = useState("");
  const id = useId();
  const remove = useMutation({
    mutationFn: () => panelApi.removePlatformUser(user.id, { confirmationUsername: typed.trim() }),
    onSuccess: async () => {
      await queryClient.invalidateQueries({ queryKey: usersKeys.users() });
      onClose();
    },
  });
  return (
    <ModalDialog
      open
      onClose={onClose}
      closable={!remove.isPending}
      title="Remover usuário permanentemente"
      description={`Esta ação é irreversível para ${user.displayName} (@${user.username ?? "—"}).`}
      dataAttributes={{ "data-remove-dialog": user.id }}
      actions={
        step === 1 ? (
          <>
            <Button variant="secondary" onClick={onClose}>
              Cancelar
            </Button>
            <Button variant="destructive" onClick={() => setStep(2)}>
              Entendo, continuar
            </Button>
          </>
        ) : (
          <>
            <Button variant="secondary" disabled={remove.isPending} onClick={onClose}>
              Cancelar
            </Button>
            <Button variant="destructive" disabled={remove.isPending || !removalMatches(typed, user.username)} onClick={() => remove.mutate()}>
              {remove.isPending ? "Removendo…" : "Remover permanentemente"}
            </Button>
          </>
        )
      }
    >
      <p className="text-body text-warning">
        A remoção só funciona para quem nunca fez nada no sistema. Se houver registros dessa pessoa, o servidor recusa e diz qual tabela impede — transfira os
        registros antes.
      </p>
      {step === 2 && (
        <div className="mt-3 flex flex-col gap-1">
          <label htmlFor={id} className="text-body text-ink">{`Digite o usuário (${user.username ?? "—"}) para confirmar`}</label>
          <Input id={id} value={typed} placeholder={user.username} autoComplete="off" spellCheck={false} onChange={(event) => setTyped(event.target.value)} />
        </div>
      )}
      {remove.isError && <WriteError error={remove.error} />}
    </ModalDialog>
  );
}

function ResetTwoFactor({ user }: { user: PlatformUser }) {
  const queryClient = useQueryClient();
  const [asking, setAsking] = useState(false);
  const reset = useMutation({
    mutationFn: () => panelApi.resetUserTotp(user.id),
    onSuccess: async () => {
      setAsking(false);
      toast.success(`2FA de ${user.displayName} foi resetado.`, "A pessoa precisa ativar de novo no próximo login.");
      await queryClient.invalidateQueries({ queryKey: usersKeys.users() });
    },
  });
  if (!asking) {
    return (
      <Button size="sm" variant="secondary" onClick={() => setAsking(true)}>
        Resetar 2FA
      </Button>
    );
  }
  return (
    <div className="flex flex-wrap items-center gap-2" data-reset-confirm="">
      <span className="text-body text-ink">{`Resetar 2FA de ${user.displayName}?`}</span>
      <Button size="sm" variant="secondary" disabled={reset.isPending} onClick={() => setAsking(false)}>
        Cancelar
      </Button>
      <Button size="sm" variant="destructive" disabled={reset.isPending} onClick={() => reset.mutate()}>
        {reset.isPending ? "Resetando…" : "Confirmar reset"}
      </Button>
      {reset.isError && <WriteError error={reset.error} />}
    </div>
  );
}

function UserRow({ user, me }: { user: PlatformUser; me: Me | undefined }) {
  const queryClient = useQueryClient();
  const [renaming, setRenaming] = useState(false);
  const [removing, setRemoving] = useState(false);
  const actions = rowActions(user, me);
  const toggle = useMutation({
    mutationFn: () => panelApi.updatePlatformUser(user.id, { isActive: !user.isActive }),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: usersKeys.users() }),
  });
  return (
    <li data-user={user.username} className="py-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <p className="text-body font-medium text-ink">{user.displayName}</p>
          <p className="text-caption text-muted">{`@${user.username ?? "—"} · ${user.email ?? "sem e-mail"}`}</p>
          <div className="mt-1 flex flex-wrap gap-1">
            <StatusBadge>{roleLabel(user.role)}</StatusBadge>
            <StatusBadge tone={user.isActive ? "positive" : "neutral"}>{user.isActive ? "Ativo" : "Inativo"}</StatusBadge>
            <StatusBadge tone={user.twoFactorEnabled ? "positive" : "warning"}>{user.twoFactorEnabled ? "2FA ativo" : "Sem 2FA"}</StatusBadge>
            <StatusBadge>{accountsText(user.accountCount)}</StatusBadge>
          </div>
          {user.lastLoginAt && <p className="mt-1 text-caption text-muted">{`Último acesso: ${formatDateTime(user.lastLoginAt)}`}</p>}
        </div>
        <div className="flex flex-wrap items-center gap-2">
          {!renaming && (
            <Button size="sm" variant="secondary" onClick={() => setRenaming(true)}>
              Renomear
            </Button>
          )}
          {actions.toggleActive && (
            <Button size="sm" variant="secondary" disabled={toggle.isPending} onClick={() => toggle.mutate()}>
              {toggle.isPending ? "Salvando…" : user.isActive ? "Desativar" : "Ativar"}
            </Button>
          )}
          {actions.resetTwoFactor && <ResetTwoFactor user={user} />}
          {actions.remove && (
            <Button size="sm" variant="destructive" onClick={() => setRemoving(true)}>
              Remover
            </Button>
          )}
        </div>
      </div>
      {renaming && <RenameForm user={user} onDone={() => setRenaming(false)} />}
      {toggle.isError && <WriteError error={toggle.error} />}
      {removing && <RemoveDialog user={user} onClose={() => setRemoving(false)} />}
    </li>
  );
}

function InviteDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [email, setEmail] = useState("");
  const [name, setName] = useState("");
  const [role, setRole] = useState<string>("consultant");
  const ids = { email: useId(), name: useId(), role: useId() };
  const send = useMutation({
    mutationFn: () => panelApi.invitePlatformUser({ email: email.trim(), displayName: name.trim(), role, accountIds: [] }),
    onSuccess: async () => {
      await queryClient.invalidateQueries({ queryKey: usersKeys.invites() });
      onClose();
    },
  });
  return (
    <ModalDialog
      open
      onClose={onClose}
      closable={!send.isPending}
      title="Adicionar usuário"
      description="Envia um convite por e-mail — o usuário define a própria senha ao aceitar."
      dataAttributes={{ "data-invite-dialog": "" }}
      actions={
        <Button disabled={send.isPending || !inviteValid(email, name)} onClick={() => send.mutate()}>
          {send.isPending ? "Enviando…" : "Enviar convite"}
        </Button>
      }
    >
      <div className="flex flex-col gap-3">
        <div className="flex flex-col gap-1">
          <label htmlFor={ids.email} className="font-mono text-label text-muted uppercase">
            E-mail
          </label>
          <Input id={ids.email} type="email" value={email} placeholder="pessoa@consultoria.com.br" onChange={(event) => setEmail(event.target.value)} />
        </div>
        <div className="flex flex-col gap-1">
          <label htmlFor={ids.name} className="font-mono text-label text-muted uppercase">
            Nome de exibição
          </label>
          <Input id={ids.name} value={name} maxLength={120} onChange={(event) => setName(event.target.value)} />
        </div>
        <div className="flex flex-col gap-1">
          <label htmlFor={ids.role} className="font-mono text-label text-muted uppercase">
            Papel
          </label>
          <Select id={ids.role} value={role} onChange={(event) => setRole(event.target.value)}>
            {INVITABLE_ROLES.map((r) => (
              <option key={r} value={r}>
                {roleLabel(r)}
              </option>
            ))}
          </Select>
        </div>
        {send.isError && <WriteError error={send.error} />}
      </div>
    </ModalDialog>
  );
}

export function UsersCard({ me }: { me: Me | undefined }) {
  const users = useQuery(usersQuery());
  const [inviting, setInviting] = useState(false);
  return (
    <Card data-users="" aria-labelledby="usuarios-lista">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 id="usuarios-lista" className="text-heading text-ink">
            Usuários
          </h2>
          <p className="mt-1 max-w-[70ch] text-body text-muted">
            Desativar tira o acesso na hora — a sessão aberta no desktop cai na próxima ação e o assistente do WhatsApp para de responder — sem apagar nada;
            reativar devolve tudo.
          </p>
        </div>
        <Button onClick={() => setInviting(true)}>Adicionar usuário</Button>
      </div>
      <div className="mt-3">
        <QueryState
          query={users}
          loadingLabel="Carregando usuários…"
          isEmpty={(list) => list.rows.length === 0 && list.leftOut === 0}
          emptyTitle="Nenhum usuário encontrado"
          emptyDescription="Convide alguém para começar."
        >
          {(list) => (
            <>
              <ul className="divide-y divide-line">
                {list.rows.map((user) => (
                  <UserRow key={user.id} user={user} me={me} />
                ))}
              </ul>
              <LeftOutNote count={list.leftOut} />
            </>
          )}
        </QueryState>
      </div>
      {inviting && <InviteDialog onClose={() => setInviting(false)} />}
    </Card>
  );
}
