// The queries the skeleton itself reads. Neither is retried: a failed identity means the session
// is gone, and the sign-in screen is the answer to that.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { Account } from "./accounts";
import { accountsKey, identityKey } from "./query-keys";

export interface Identity {
  user: { id: string; role: string; displayName: string; username?: string; totpEnabled?: boolean };
  consultancy: { id?: string; name: string; slug?: string };
  totpEnrollmentRequired: boolean;
}

export { accountsKey, identityKey };

export const identityQuery = () =>
  queryOptions({ queryKey: identityKey(), queryFn: () => panelApi.identity<Identity>(), retry: false });

export const accountsQuery = () =>
  queryOptions({
    queryKey: accountsKey(),
    queryFn: async () => {
      const list = await panelApi.accounts<Account[] | undefined>();
      return Array.isArray(list) ? list : [];
    },
    retry: false,
  });

export const isOwnerOrAdmin = (identity: Identity | undefined) =>
  identity?.user.role === "owner" || identity?.user.role === "admin";
