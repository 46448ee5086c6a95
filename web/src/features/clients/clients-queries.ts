// The clients screen's requests. The sync center, diagnostics, notifications and comparison are not
// retried: each fails alone with its own text. Writes show their failure beside their control, so
// the global toast is kept for opening the marketplace's page.
import { queryOptions, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { readAnswer, reads } from "@/api/answer";
import { openExternalUrl } from "@/api/external";
import { panelApi } from "@/api/panel";
import type { Account } from "@/domain/accounts/vocabulary";
import type { BackfillAction, SyncActionKind } from "./account-rules";
import {
  AccountMembersShape,
  AddressShape,
  AuthorizationLinksShape,
  ComparisonShape,
  CreatedLinkShape,
  DiagnosticsShape,
  NotificationsShape,
  SyncCenterShape,
} from "./clients-answers";
import { clientKeys } from "./keys";

const LOCAL = { errorHandledLocally: true } as const;

export const syncCenterQuery = () =>
  queryOptions({ queryKey: clientKeys.syncCenter(), queryFn: () => panelApi.syncCenter().then(reads(SyncCenterShape)), retry: false });

export const diagnosticsQuery = (enabled: boolean) =>
  queryOptions({ queryKey: clientKeys.diagnostics(), queryFn: () => panelApi.diagnostics().then(reads(DiagnosticsShape)), retry: false, enabled });

export const notificationsQuery = (enabled: boolean) =>
  queryOptions({
    queryKey: clientKeys.notifications(),
    queryFn: () => panelApi.notifications<unknown>().then(reads(NotificationsShape)),
    retry: false,
    enabled,
  });

export const authorizationLinksQuery = () =>
  queryOptions({ queryKey: clientKeys.authorizationLinks(), queryFn: () => panelApi.authorizationLinks<unknown>().then(reads(AuthorizationLinksShape)) });

export const accountMembersQuery = (accountId: string) =>
  queryOptions({
    queryKey: clientKeys.accountMembers(accountId),
    queryFn: () => panelApi.accountMembers<unknown>(accountId).then(reads(AccountMembersShape)),
  });

export const compareAccountsQuery = (accountIds: readonly string[], periodDays: number) =>
  queryOptions({
    queryKey: clientKeys.compareAccounts(accountIds, periodDays),
    queryFn: () => panelApi.compareAccounts([...accountIds], { periodDays }).then(reads(ComparisonShape)),
    retry: false,
  });

// What the account list shows comes from both lists.
export const refreshAccounts = (client: QueryClient) =>
  Promise.all([client.invalidateQueries({ queryKey: clientKeys.accounts() }), client.invalidateQueries({ queryKey: clientKeys.syncCenter() })]);

export const refreshEverything = (client: QueryClient) =>
  Promise.all([
    refreshAccounts(client),
    client.invalidateQueries({ queryKey: clientKeys.diagnostics() }),
    client.invalidateQueries({ queryKey: clientKeys.notifications() }),
  ]);

const SYNC_CALLS: Record<SyncActionKind, (accountId: string) => Promise<unknown>> = {
  sync: (id) => panelApi.syncAccount(id),
  retry: (id) => panelApi.retrySync(id),
  cancel: (id) => panelApi.cancelSync(id),
  recover: (id) => panelApi.recoverSync(id),
};

// Successful or not, what the server now says about the account is fetched again.
export function useSyncAction(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (kind: SyncActionKind) => SYNC_CALLS[kind](accountId),
    meta: LOCAL,
    onSettled: () => void refreshAccounts(client),
  });
}

export function useSetBackfill(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ domain, action }: { domain: string; action: BackfillAction }) => panelApi.setBackfill(accountId, domain, action),
    meta: LOCAL,
    onSettled: () => void refreshAccounts(client),
  });
}

export function useRenameAccount(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (label: string) => panelApi.renameAccount(accountId, label),
    meta: LOCAL,
    onSuccess: () => refreshAccounts(client),
  });
}

export function useMemberChange(accountId: string) {
  const client = useQueryClient();
  const settled = () =>
    Promise.all([client.invalidateQueries({ queryKey: clientKeys.accountMembers(accountId) }), client.invalidateQueries({ queryKey: clientKeys.accounts() })]);
  const add = useMutation({
    mutationFn: (body: { userId: string; permission: "manage" | "view" }) => panelApi.addAccountMember(accountId, body),
    meta: LOCAL,
    onSettled: settled,
  });
  const remove = useMutation({
    mutationFn: (userId: string) => panelApi.removeAccountMember(accountId, userId),
    meta: LOCAL,
    onSettled: settled,
  });
  return { add, remove };
}

export function useRemoveAccount(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (removal: { confirmationMeliUserId: string; reason: string }) => panelApi.removeAccountPermanently(accountId, removal),
    meta: LOCAL,
    onSuccess: () => refreshEverything(client),
  });
}

// The marketplace's authorisation page, opened outside the page; a refusal reaches the error toast.
export function useOpenMeliAuthorization() {
  return useMutation({
    mutationFn: async () => {
      const { url } = readAnswer(AddressShape, await panelApi.meliAuthorizationUrl());
      await openExternalUrl(url);
    },
  });
}

export function useLinkActions() {
  const client = useQueryClient();
  const refresh = () => client.invalidateQueries({ queryKey: clientKeys.authorizationLinks() });
  const create = useMutation({
    mutationFn: (body: { clientName: string; expiresHours: number }) => panelApi.createAuthorizationLink(body).then(reads(CreatedLinkShape)),
    meta: LOCAL,
    onSuccess: refresh,
  });
  const reveal = useMutation({ mutationFn: (id: string) => panelApi.revealAuthorizationLink(id).then(reads(AddressShape)), meta: LOCAL });
  const revoke = useMutation({ mutationFn: (id: string) => panelApi.revokeAuthorizationLink(id), meta: LOCAL, onSuccess: refresh });
  const archive = useMutation({ mutationFn: (id: string) => panelApi.archiveAuthorizationLink(id), meta: LOCAL, onSuccess: refresh });
  return { create, reveal, revoke, archive };
}

export type { Account };
export type { AccountMember, Diagnostics, OperationalNotification } from "./clients-answers";
