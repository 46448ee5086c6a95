// One client account: its synchronisation state and the action it offers, reconnection, the
// per-domain details for managing roles, renaming, access and removal.
import { useId, useState } from "react";
import { Link } from "react-router";
import {
  accountDisplayName,
  accountMeliId,
  accountNickname,
  accountSyncErrorText,
  accountSyncState,
  needsReconnection,
  RECONNECTION_MESSAGE,
  responsibleUsers,
  type Account,
} from "@/domain/accounts/vocabulary";
import { dateTimeText } from "@/domain/labels/date-time";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { ErrorBox, MembersDialog, RemovalDialog } from "./account-dialogs";
import {
  backfillAction,
  backfillRangeText,
  CANCELLATION_REQUESTED,
  domainLabel,
  domainProgress,
  domainStageLine,
  domainStatusTone,
  domainSummaryStatus,
  isStaleRun,
  RENAME_MAX,
  SYNC_ACTIONS,
  syncActionFor,
} from "./account-rules";
import type { Backfill as BackfillRecord, SyncCenterEntry } from "./clients-answers";
import { useOpenMeliAuthorization, useRenameAccount, useSetBackfill, useSyncAction } from "./clients-queries";

export const AUTHORIZATION_OPENED_RECONNECT =
  'Autorização aberta no navegador. Conclua o login do Mercado Livre e depois use "Atualizar" para confirmar.';

function Reconnect() {
  const open = useOpenMeliAuthorization();
  return (
    <div role="alert" data-reconnect="" className="flex flex-col gap-2 rounded-sm border border-negative bg-negative/10 p-3">
      <p className="text-caption text-negative">{RECONNECTION_MESSAGE}</p>
      <div>
        <Button size="sm" variant="destructive" disabled={open.isPending} onClick={() => open.mutate()}>
          {open.isPending ? "Abrindo…" : "Reconectar"}
        </Button>
      </div>
      {open.isSuccess && <p className="text-caption text-ink">{AUTHORIZATION_OPENED_RECONNECT}</p>}
    </div>
  );
}

function SyncActions({ account, stale }: { account: Account; stale: boolean }) {
  const action = useSyncAction(account.id);
  const { kind, requested } = syncActionFor(account, stale);
  return (
    <div className="flex flex-col gap-2" data-sync-actions="">
      <div>
        {requested ? (
          <Button size="sm" variant="unselected" disabled>
            {CANCELLATION_REQUESTED}
          </Button>
        ) : (
          <Button size="sm" variant={kind === "cancel" ? "ghost" : "primary"} disabled={action.isPending} onClick={() => action.mutate(kind)}>
            {action.isPending ? SYNC_ACTIONS[kind].running : SYNC_ACTIONS[kind].label}
          </Button>
        )}
      </div>
      <ErrorBox error={action.error} />
    </div>
  );
}

function Backfill({ accountId, backfill }: { accountId: string; backfill: BackfillRecord }) {
  const set = useSetBackfill(accountId);
  const action = backfillAction(backfill.status);
  return (
    <li data-backfill={backfill.domain} className="flex flex-col gap-1">
      <span className="flex flex-wrap items-center gap-2">
        <StatusBadge tone={domainStatusTone(backfill.status)}>{backfill.status ?? "—"}</StatusBadge>
        <span className="text-ink">{`Histórico de ${domainLabel(backfill.domain)}`}</span>
        {action && (
          <Button size="sm" variant="secondary" disabled={set.isPending} onClick={() => set.mutate({ domain: backfill.domain, action: action.action })}>
            {set.isPending ? "…" : action.label}
          </Button>
        )}
      </span>
      <span className="font-mono text-muted">{backfillRangeText(backfill)}</span>
      <ErrorBox error={set.error} />
    </li>
  );
}

function DomainDetails({ account, entry, stale }: { account: Account; entry: SyncCenterEntry; stale: boolean }) {
  const status = domainSummaryStatus(entry, stale);
  const progress = domainProgress(entry);
  const stage = domainStageLine(entry);
  const domains = entry.domains.rows;
  const backfills = entry.backfills.rows;
  return (
    <details className="rounded-sm border border-line p-3 text-caption" data-domain-details="">
      <summary className="flex cursor-pointer flex-wrap items-center gap-2 text-ink">
        Sincronização por domínio
        <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
        <span className="font-mono text-muted">{`${progress}%`}</span>
      </summary>
      <div className="mt-2 flex flex-col gap-2">
        {stage && <p className="text-muted">{stage}</p>}
        {domains.length === 0 ? (
          <p className="text-muted">Domínios de sincronização ainda não reportados para esta conta.</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {domains.map((d) => (
              <li key={d.domain} data-domain={d.domain} className="flex flex-wrap items-center gap-2">
                <StatusBadge tone={domainStatusTone(d.status)}>{d.status ?? "—"}</StatusBadge>
                <span className="text-ink">{domainLabel(d.domain)}</span>
                <span className="font-mono text-muted">{dateTimeText(d.lastSuccessAt) ?? "Sem sucesso ainda"}</span>
              </li>
            ))}
          </ul>
        )}
        {backfills.length > 0 && (
          <ul className="flex flex-col gap-2">
            {backfills.map((b) => (
              <Backfill key={b.domain} accountId={account.id} backfill={b} />
            ))}
          </ul>
        )}
        <LeftOutNote count={entry.domains.leftOut + entry.backfills.leftOut} />
      </div>
    </details>
  );
}

function RenameForm({ account, onDone }: { account: Account; onDone: () => void }) {
  const [label, setLabel] = useState(typeof account.label === "string" ? account.label : "");
  const rename = useRenameAccount(account.id);
  const hintId = useId();
  return (
    <form
      className="flex flex-col gap-2"
      data-rename=""
      onSubmit={(event) => {
        event.preventDefault();
        rename.mutate(label.trim(), { onSuccess: onDone });
      }}
    >
      <label className="flex flex-col gap-1 text-caption text-muted">
        Nome de exibição
        <Input
          maxLength={RENAME_MAX}
          placeholder={accountNickname(account) ?? "Nome do cliente"}
          value={label}
          onChange={(e) => setLabel(e.target.value)}
          aria-describedby={hintId}
        />
      </label>
      <p id={hintId} className="text-caption text-muted">
        Deixe em branco para voltar a usar o apelido do Mercado Livre.
      </p>
      <ErrorBox error={rename.error} />
      <div className="flex gap-2">
        <Button type="submit" size="sm" disabled={rename.isPending}>
          {rename.isPending ? "Salvando…" : "Salvar"}
        </Button>
        <Button size="sm" variant="ghost" disabled={rename.isPending} onClick={onDone}>
          Cancelar
        </Button>
      </div>
    </form>
  );
}

export interface AccountCardProps {
  account: Account;
  entry: SyncCenterEntry | undefined;
  staleAfterMinutes: number | undefined;
  managing: boolean;
  now: number;
}

export function AccountCard({ account, entry, staleAfterMinutes, managing, now }: AccountCardProps) {
  const [renaming, setRenaming] = useState(false);
  const [dialog, setDialog] = useState<"members" | "removal" | null>(null);
  const sync = accountSyncState(account);
  const stale = isStaleRun(account, now, staleAfterMinutes);
  const reconnect = needsReconnection(account, new Date(now));
  const errorText = accountSyncErrorText(account);
  const responsible = responsibleUsers(account);
  const name = accountDisplayName(account);
  return (
    <Card kind="grade" as="article" data-account-card={account.id} className="flex flex-col gap-3">
      <header className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="text-heading text-ink">
            <Link to={`/clientes/${encodeURIComponent(account.id)}`} className="hover:underline">
              {name}
            </Link>
          </h3>
          <p className="text-caption text-muted">{accountNickname(account) ?? "sem apelido"}</p>
        </div>
        <StatusBadge tone={sync.tone}>{sync.label}</StatusBadge>
      </header>
      <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-caption">
        <dt className="text-muted">MELI ID</dt>
        <dd className="font-mono text-ink">{accountMeliId(account)}</dd>
        <dt className="text-muted">Última atualização</dt>
        <dd className="font-mono text-ink">{dateTimeText(account.lastSyncAt) ?? "Nunca sincronizada"}</dd>
        <dt className="text-muted">Responsáveis</dt>
        <dd className="text-ink">{responsible.length > 0 ? responsible.join(", ") : "—"}</dd>
      </dl>
      {reconnect ? (
        <Reconnect />
      ) : (
        errorText !== undefined && (
          <p role="alert" className="rounded-sm border border-negative bg-negative/10 p-2 text-caption text-negative">
            {errorText}
          </p>
        )
      )}
      <SyncActions account={account} stale={stale} />
      {managing && entry && <DomainDetails account={account} entry={entry} stale={stale} />}
      {renaming ? (
        <RenameForm account={account} onDone={() => setRenaming(false)} />
      ) : (
        <div className="flex flex-wrap gap-3" data-management="">
          <Button size="sm" variant="secondary" onClick={() => setRenaming(true)}>
            Renomear
          </Button>
          {managing && (
            <>
              <Button size="sm" variant="secondary" onClick={() => setDialog("members")}>
                Acessos
              </Button>
              <Button size="sm" variant="secondary" onClick={() => setDialog("removal")}>
                Remover conta
              </Button>
            </>
          )}
        </div>
      )}
      {managing && <MembersDialog account={account} open={dialog === "members"} onClose={() => setDialog(null)} />}
      {managing && <RemovalDialog account={account} open={dialog === "removal"} onClose={() => setDialog(null)} />}
    </Card>
  );
}
