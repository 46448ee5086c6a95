// The queries the skeleton itself reads. Neither is retried: a failed identity means the session
// is gone, and the sign-in screen is the answer to that.
import { queryOptions } from "@tanstack/react-query";
import { toApiError } from "@/api/errors";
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
const text = (value: unknown): string => (typeof value === "string" ? value : "");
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
      id: text(user.id),
      role: text(user.role),
      displayName: text(user.displayName),
      ...optional("username", user.username, isString),
      ...optional("totpEnabled", user.totpEnabled, isBoolean),
    },
    consultancy: { name: text(consultancy.name), ...optional("id", consultancy.id, isString), ...optional("slug", consultancy.slug, isString) },
    totpEnrollmentRequired: answer.totpEnrollmentRequired === true,
  };
}

export const identityQuery = () =>
  queryOptions({ queryKey: identityKey(), queryFn: async () => readIdentity(await identityApi.identity()), retry: false });

export const accountsQuery = () =>
  queryOptions({
    queryKey: accountsKey(),
    queryFn: async () => {
      const list = await accountsApi.accounts<Account[] | undefined>();
      return Array.isArray(list) ? list : [];
    },
    retry: false,
  });

export const isOwnerOrAdmin = (identity: Identity | undefined) =>
  identity?.user.role === "owner" || identity?.user.role === "admin";
