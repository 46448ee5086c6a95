// Account connection and account members.
import { seg } from "./query";
import { del, get, patch, pick, post, type Body } from "./request";

const A = "/api/admin";
const link = (linkId: string) => `${A}/authorization-links/${seg(linkId)}`;
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export interface PermanentRemoval {
  confirmationMeliUserId: string | number;
  reason: string;
  [key: string]: unknown;
}

export const connectionApi = {
  authorizationLinks: <T = unknown[]>() => pick<T>(get(`${A}/authorization-links`), "links"),
  createAuthorizationLink: (body: Body) => post(`${A}/authorization-links`, body),
  revealAuthorizationLink: (linkId: string) => post(`${link(linkId)}/copy`),
  revokeAuthorizationLink: (linkId: string) => post(`${link(linkId)}/revoke`),
  archiveAuthorizationLink: (linkId: string) => del(link(linkId)),
  meliAuthorizationUrl: () => post(`${A}/meli/authorization-url`),
  renameAccount: (accountId: string, label: string) => patch(account(accountId), { label }),
  removeAccountPermanently: (accountId: string, removal: PermanentRemoval) => del(`${account(accountId)}/permanent`, removal),
  accountMembers: <T = unknown[]>(accountId: string) => pick<T>(get(`${account(accountId)}/members`), "members"),
  addAccountMember: (accountId: string, body: Body) => post(`${account(accountId)}/members`, body),
  removeAccountMember: (accountId: string, memberId: string) => del(`${account(accountId)}/members/${seg(memberId)}`),
};
