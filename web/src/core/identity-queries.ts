// The queries the skeleton itself reads. Neither is retried: a failed identity means the session
// is gone, and the sign-in screen is the answer to that. Nor is a failed identity asked again when
// another part that reads it is drawn: that would hold the sign-in screen back behind a second
// round trip with the same answer. Signing in starts from an empty cache.
import { queryOptions } from "@tanstack/react-query";
import type { Rows } from "@/api/answer";
import { ApiError, INVALID_ANSWER_CODE, INVALID_ANSWER_MESSAGE, toApiError } from "@/api/errors";
import { accountsApi } from "@/api/panel/accounts";
import { identityApi } from "@/api/panel/identity";
import type { Account } from "./accounts";
import { accountsKey, identityKey } from "./query-keys";

export interface Identity {
  user: { id: string; role: string; displayName: string; username?: string; totpEnabled?: boolean };
  consultancy: { id?: string; name: string; slug?: string };
  totpEnrollmentRequired: boolean;
}

export { accountsKey, identityKey };

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const textOf = (value: unknown): string => (typeof value === "string" ? value : "");
// The field when it holds what it should, else nothing.
const optional = <T>(key: string, value: unknown, is: (value: unknown) => value is T) => (is(value) ? { [key]: value } : {});
const isString = (value: unknown): value is string => typeof value === "string";
const isBoolean = (value: unknown): value is boolean => typeof value === "boolean";

// The answer read where it arrives. One without its user and consultancy is no identity: it fails
// as the request, in the answer's own words if it has any, and the frame takes that as a session
// that is gone.
export function readIdentity(answer: unknown): Identity {
  if (!isRecord(answer) || !isRecord(answer.user) || !isRecord(answer.consultancy)) throw toApiError(answer);
  const { user, consultancy } = answer;
  return {
    user: {
      id: textOf(user.id),
      role: textOf(user.role),
      displayName: textOf(user.displayName),
      ...optional("username", user.username, isString),
      ...optional("totpEnabled", user.totpEnabled, isBoolean),
    },
    consultancy: { name: textOf(consultancy.name), ...optional("id", consultancy.id, isString), ...optional("slug", consultancy.slug, isString) },
    totpEnrollmentRequired: answer.totpEnrollmentRequired === true,
  };
}

export const identityQuery = () =>
  queryOptions({ queryKey: identityKey(), queryFn: async () => readIdentity(await identityApi.identity()), retry: false, retryOnMount: false });

// The account list is read by hand, like the identity: both load with the shell, whose first
// bundle has no room for the answer kit.
const ACCOUNT_TEXTS = [
  "name",
  "label",
  "clientName",
  "client_name",
  "nickname",
  "syncState",
  "syncError",
  "lastSyncAt",
  "syncStartedAt",
  "syncHeartbeatAt",
  "tokenExpiresAt",
] as const;
// A MELI id may come as a number or as its text.
const isMeliId = (value: unknown): value is string | number => isString(value) || (typeof value === "number" && Number.isFinite(value));

// Every screen picks and links an account by its id: one without it is null, and left out.
export function readAccount(value: unknown): Account | null {
  if (!isRecord(value) || !isString(value.id) || value.id.trim() === "") return null;
  const account: Account = { id: value.id };
  for (const key of ACCOUNT_TEXTS) if (isString(value[key])) account[key] = value[key];
  if (isMeliId(value.meliUserId)) account.meliUserId = value.meliUserId;
  if (isMeliId(value.meli_user_id)) account.meli_user_id = value.meli_user_id;
  if (isBoolean(value.syncCancellationRequested)) account.syncCancellationRequested = value.syncCancellationRequested;
  account.assignedUsers = (Array.isArray(value.assignedUsers) ? value.assignedUsers : []).filter(isRecord).map((user) => ({
    ...optional("displayName", user.displayName, isString),
    ...optional("username", user.username, isString),
  }));
  return account;
}

// The panel's `accounts` field: anything but a list is the request's failure, in the transport's
// words; the accounts it cannot read are left out and counted.
export function readAccounts(answer: unknown): Rows<Account> {
  if (!Array.isArray(answer)) throw new ApiError(INVALID_ANSWER_MESSAGE, { code: INVALID_ANSWER_CODE });
  const rows = answer.map(readAccount).filter((account): account is Account => account !== null);
  return { rows, leftOut: answer.length - rows.length };
}

const rowsOnly = (answer: Rows<Account>) => answer.rows;

// The list with the count of accounts left out, for a screen that says so. Same key and request as
// `accountsQuery`, so both read one cached answer.
export const accountRowsQuery = () =>
  queryOptions({ queryKey: accountsKey(), queryFn: async () => readAccounts(await accountsApi.accounts()), retry: false });

export const accountsQuery = () => queryOptions({ ...accountRowsQuery(), select: rowsOnly });

export const isOwnerOrAdmin = (identity: Identity | undefined) =>
  identity?.user.role === "owner" || identity?.user.role === "admin";
