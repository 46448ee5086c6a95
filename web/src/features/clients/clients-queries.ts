// The clients screen's requests. The sync center, diagnostics, notifications and comparison are not
// retried: each fails alone with its own text. Writes show their failure beside their control, so
// the global toast is kept for opening the marketplace's page.
import { queryOptions, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { openExternalUrl } from "@/api/external";
import { panelApi } from "@/api/panel";
import type { Account } from "@/domain/accounts/vocabulary";
import type { BackfillAction, SyncActionKind, SyncCenter } from "./account-rules";
import type { Comparison } from "./compare-rules";
import type { AuthorizationLink } from "./connection-rules";
import { clientKeys } from "./keys";

const LOCAL = { errorHandledLocally: true } as const;
const list = <T,>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

export const syncCenterQuery = () =>
  queryOptions({ queryKey: clientKeys.syncCenter(), queryFn: () => panelApi.syncCenter() as Promise<SyncCenter>, retry: false });

export interface Diagnostics {
  status?: string;
  application?: { environment?: string; version?: string; uptimeSeconds?: number };
  database?: { status?: string; latencyMs?: number };
  meliRateLimit?: import("./sync-situation-rules").RateLimit;
  integrations?: Record<string, unknown>;
  warnings?: { code: string; severity: string; message: string }[];
}

export const diagnosticsQuery = (enabled: boolean) =>
  queryOptions({ queryKey: clientKeys.diagnostics(), queryFn: () => panelApi.diagnostics() as Promise<Diagnostics>, retry: false, enabled });

export interface OperationalNotification {
  id: string;
  severity: string;
  title: string;
  message: string;
  createdAt?: string | null;
}

export const notificationsQuery = (enabled: boolean) =>
  queryOptions({
    queryKey: clientKeys.notifications(),
    queryFn: async () => list<OperationalNotification>(await panelApi.notifications<unknown>()),
    retry: false,
    enabled,
  });

export const authorizationLinksQuery = () =>
  queryOptions({ queryKey: clientKeys.authorizationLinks(), queryFn: async () => list<AuthorizationLink>(await panelApi.authorizationLinks<unknown>()) });

export interface AccountMember {
  id: string;
  display_name?: string | null;
  username?: string | null;
  role?: string | null;
  permission?: "manage" | "view" | null;
}

export const accountMembersQuery = (accountId: string) =>
  queryOptions({ queryKey: clientKeys.accountMembers(accountId), queryFn: async () => list<AccountMember>(await panelApi.accountMembers<unknown>(accountId)) });

export const compareAccountsQuery = (accountIds: readonly string[], periodDays: number) =>
  queryOptions({
    queryKey: clientKeys.compareAccounts(accountIds, periodDays),
    queryFn: () => panelApi.compareAccounts([...accountIds], { periodDays }) as Promise<Comparison>,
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
      const { url } = (await panelApi.meliAuthorizationUrl()) as { url: string };
      await openExternalUrl(url);
    },
  });
}

export function useLinkActions() {
  const client = useQueryClient();
  const refresh = () => client.invalidateQueries({ queryKey: clientKeys.authorizationLinks() });
  const create = useMutation({
    mutationFn: (body: { clientName: string; expiresHours: number }) =>
      panelApi.createAuthorizationLink(body) as Promise<{ url: string; warning?: string | null; expiresAt?: string | null }>,
    meta: LOCAL,
    onSuccess: refresh,
  });
  const reveal = useMutation({ mutationFn: (id: string) => panelApi.revealAuthorizationLink(id) as Promise<{ url: string }>, meta: LOCAL });
  const revoke = useMutation({ mutationFn: (id: string) => panelApi.revokeAuthorizationLink(id), meta: LOCAL, onSuccess: refresh });
  const archive = useMutation({ mutationFn: (id: string) => panelApi.archiveAuthorizationLink(id), meta: LOCAL, onSuccess: refresh });
  return { create, reveal, revoke, archive };
}

export type { Account };
