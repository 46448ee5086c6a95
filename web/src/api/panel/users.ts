// Users, invitations, audit and team.
import { auditQuery, seg, type AuditFilter } from "./query";
import { del, get, patch, pick, post } from "./request";

const A = "/api/admin";

export interface Invite {
  email: string;
  displayName: string;
  role: string;
  accountIds: string[];
  [key: string]: unknown;
}

export const usersApi = {
  platformUsers: <T = unknown[]>() => pick<T>(get(`${A}/users`), "users"),
  desktopVersionSummary: () => get(`${A}/desktop-version-summary`),
  updatePlatformUser: (userId: string, change: { displayName: string } | { isActive: boolean }) =>
    patch(`${A}/users/${seg(userId)}`, change),
  removePlatformUser: (userId: string, body: { confirmationUsername: string; [key: string]: unknown }) =>
    del(`${A}/users/${seg(userId)}`, body),
  platformInvites: <T = unknown[]>() => pick<T>(get(`${A}/invites`), "invites"),
  invitePlatformUser: (invite: Invite) => post(`${A}/invites`, invite),
  revokePlatformInvite: (inviteId: string) => post(`${A}/invites/${seg(inviteId)}/revoke`),
  resendPlatformInvite: (inviteId: string) => post(`${A}/invites/${seg(inviteId)}/resend`),
  identityAuditLog: (filter?: AuditFilter) => get(`${A}/identity-audit${auditQuery(filter)}`),
  teamMatrix: () => get(`${A}/team/matrix`),
  bulkAssignTeamAccounts: (body: { accountIds: string[]; userId: string; permission: string; [key: string]: unknown }) =>
    post(`${A}/team/bulk-assign`, body),
  transferTeamPortfolio: (body: { fromUserId: string; toUserId: string; [key: string]: unknown }) =>
    post(`${A}/team/transfer-portfolio`, body),
};
