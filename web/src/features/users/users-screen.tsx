// "Usuários": who has access to the consultancy workspace, their portfolios and invites; the
// owner alone also sees the workspace's 2FA requirement and the identity audit.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { panelApi } from "@/api/panel";
import { identityQuery } from "@/core/identity-queries";
import { toast } from "@/core/toasts";
import { roleLabel } from "@/domain/labels/roles";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { WriteError } from "@/ui/widgets/write-error";
import { usersKeys } from "./keys";
import { TeamCard } from "./team-card";
import { UsersCard, type Me } from "./user-list";
import { auditQuery, invitesQuery, tenantSecurityQuery, usersQuery, versionsQuery } from "./users-queries";
import type { PlatformInvite } from "./users-answers";
import { auditEvent, countWord, inviteStatus, versionLine } from "./users-rules";

function VersionsCard() {
  const versions = useQuery(versionsQuery());
  return (
    <Card data-versions="" aria-labelledby="versao-desktop">
      <h2 id="versao-desktop" className="text-heading text-ink">
        Versão do Desktop
      </h2>
      <p className="mt-1 text-body text-muted">Em que versão do Quorvane Desktop cada consultor da equipe está agora.</p>
      <div className="mt-3">
        <QueryState
          query={versions}
          loadingLabel="Carregando versões…"
          isEmpty={(v) => v.versions.rows.length === 0 && v.versions.leftOut === 0 && (v.unknown ?? 0) === 0}
          emptyTitle="Nenhum consultor ativo"
          emptyDescription="Quando alguém da equipe abrir o Quorvane Desktop, a versão aparece aqui."
        >
          {(data) => (
            <ul className="space-y-1 text-body text-ink">
              {data.versions.rows.map((v, i) => (
                <li key={i}>{versionLine(v)}</li>
              ))}
              {data.unknown !== undefined && data.unknown > 0 && (
                <li>
                  {`${countWord(data.unknown, "consultor", "consultores")} com versão desconhecida`}
                  <p className="text-caption text-muted">
                    Não entraram pelo desktop desde que esta leitura existe, ou usam só a sessão web.
                  </p>
                </li>
              )}
              <LeftOutNote count={data.versions.leftOut} />
            </ul>
          )}
        </QueryState>
      </div>
    </Card>
  );
}

function InviteRow({ invite }: { invite: PlatformInvite }) {
  const queryClient = useQueryClient();
  const refresh = () => queryClient.invalidateQueries({ queryKey: usersKeys.invites() });
  const resend = useMutation({ mutationFn: () => panelApi.resendPlatformInvite(invite.id), onSuccess: refresh });
  const revoke = useMutation({ mutationFn: () => panelApi.revokePlatformInvite(invite.id), onSuccess: refresh });
  const status = inviteStatus(invite.status);
  const busy = resend.isPending || revoke.isPending;
  return (
    <li data-invite={invite.id} className="py-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <p className="text-body text-ink">{invite.email}</p>
          <p className="text-caption text-muted">{`${invite.displayName} · ${roleLabel(invite.role)} · convidado por ${invite.createdByName}`}</p>
          <p className="text-caption text-muted">
            {`Expira em ${formatDateTime(invite.expiresAt)}`}
            {invite.acceptedAt && ` · aceito em ${formatDateTime(invite.acceptedAt)}`}
          </p>
        </div>
        <div className="flex items-center gap-2">
          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
          {invite.status === "pending" && (
            <>
              <Button size="sm" variant="secondary" disabled={busy} onClick={() => resend.mutate()}>
                {resend.isPending ? "Reenviando…" : "Reenviar"}
              </Button>
              <Button size="sm" variant="secondary" disabled={busy} onClick={() => revoke.mutate()}>
                {revoke.isPending ? "Revogando…" : "Revogar"}
              </Button>
            </>
          )}
        </div>
      </div>
      {resend.isError && <WriteError error={resend.error} />}
      {revoke.isError && <WriteError error={revoke.error} />}
    </li>
  );
}

function InvitesCard() {
  const invites = useQuery(invitesQuery());
  return (
    <Card data-invites="" aria-labelledby="convites">
      <h2 id="convites" className="text-heading text-ink">
        Convites
      </h2>
      <p className="mt-1 text-body text-muted">Convites por e-mail enviados a novos usuários — pendentes podem ser reenviados ou revogados.</p>
      <div className="mt-3">
        <QueryState
          query={invites}
          loadingLabel="Carregando convites…"
          isEmpty={(list) => list.rows.length === 0 && list.leftOut === 0}
          emptyTitle="Nenhum convite ainda"
          emptyDescription="Use 'Adicionar usuário' acima para convidar alguém."
        >
          {(list) => (
            <>
              <ul className="divide-y divide-line">
                {list.rows.map((invite) => (
                  <InviteRow key={invite.id} invite={invite} />
                ))}
              </ul>
              <LeftOutNote count={list.leftOut} />
            </>
          )}
        </QueryState>
      </div>
    </Card>
  );
}

function SecurityCard() {
  const queryClient = useQueryClient();
  const security = useQuery(tenantSecurityQuery(true));
  const change = useMutation({
    mutationFn: (enabled: boolean) => panelApi.setTenantRequireTwoFactor(enabled).then(() => enabled),
    onSuccess: (enabled) => {
      queryClient.setQueryData(usersKeys.tenantSecurity(), { enabled });
      toast.success(enabled ? "2FA agora é exigido neste workspace." : "2FA deixou de ser exigido neste workspace.");
    },
  });
  return (
    <Card data-tenant-security="" aria-labelledby="seguranca-workspace">
      <h2 id="seguranca-workspace" className="text-heading text-ink">
        Segurança do workspace
      </h2>
      <p className="mt-1 max-w-[70ch] text-body text-muted">
        Exigir a verificação em duas etapas de todos: quem ainda não tem é levado a ativar na próxima abertura; ninguém é desconectado na hora.
      </p>
      <div className="mt-3">
        <QueryState query={security} loadingLabel="Carregando…" emptyTitle="Exigir 2FA de todos os usuários">
          {(data) => (
            <div className="flex flex-wrap items-center gap-3">
              <span className="text-body text-ink">Exigir 2FA de todos os usuários</span>
              <Button variant={data.enabled ? "destructive" : "primary"} disabled={change.isPending} onClick={() => change.mutate(!data.enabled)}>
                {change.isPending ? "Salvando…" : data.enabled ? "Desativar exigência" : "Ativar exigência"}
              </Button>
            </div>
          )}
        </QueryState>
        {change.isError && <WriteError error={change.error} />}
      </div>
    </Card>
  );
}

function AuditCard() {
  const [userId, setUserId] = useState<string | null>(null);
  const users = useQuery(usersQuery());
  const events = useQuery(auditQuery(userId, true));
  const filterId = useId();
  return (
    <Card data-audit="" aria-labelledby="auditoria">
      <h2 id="auditoria" className="text-heading text-ink">
        Auditoria de identidade
      </h2>
      <p className="mt-1 max-w-[70ch] text-body text-muted">
        Login, tentativas falhadas, redefinição de senha e emissão ou revogação de chaves de acesso da sua conta e dos seus funcionários — visível só para você.
      </p>
      <div className="mt-3 flex items-center gap-2">
        <label htmlFor={filterId} className="font-mono text-label text-muted uppercase">
          Funcionário
        </label>
        <Select id={filterId} value={userId ?? ""} onChange={(event) => setUserId(event.target.value || null)}>
          <option value="">Todos</option>
          {(users.data?.rows ?? []).map((u) => (
            <option key={u.id} value={u.id}>
              {u.displayName}
            </option>
          ))}
        </Select>
      </div>
      <div className="mt-3">
        <QueryState
          query={events}
          loadingLabel="Carregando eventos…"
          isEmpty={(list) => list.rows.length === 0 && list.leftOut === 0}
          emptyTitle="Nenhum evento encontrado"
          emptyDescription="Ainda não há login, tentativa falhada, redefinição de senha ou emissão de chave registrada para este filtro."
        >
          {(list) => (
            <>
              <ul className="divide-y divide-line">
                {list.rows.map((e, i) => {
                  const label = auditEvent(e.event);
                  return (
                    <li key={e.id ?? i} data-audit-event={e.id} className="flex flex-wrap items-center justify-between gap-3 py-2">
                      <span className="text-body text-ink">{e.userDisplayName}</span>
                      <span className="font-mono text-caption text-muted">{formatDateTime(e.createdAt)}</span>
                      <StatusBadge tone={label.tone}>{label.label}</StatusBadge>
                    </li>
                  );
                })}
              </ul>
              <LeftOutNote count={list.leftOut} />
            </>
          )}
        </QueryState>
      </div>
    </Card>
  );
}

export function UsersScreen() {
  const identity = useQuery(identityQuery());
  const me: Me | undefined = identity.data?.user ? { id: identity.data.user.id, role: identity.data.user.role } : undefined;
  const owner = me?.role === "owner";
  return (
    <div className="flex flex-col gap-6" data-screen="usuarios">
      <PageHeader
        title="Usuários"
        description="Quem tem acesso a este workspace: convide, renomeie, ative/desative e remova usuários da sua consultoria."
        helpTopic="usuarios"
      />
      <VersionsCard />
      <UsersCard me={me} />
      <TeamCard allowed={me?.role === "owner" || me?.role === "admin"} />
      <InvitesCard />
      {owner && <SecurityCard />}
      {owner && <AuditCard />}
    </div>
  );
}
