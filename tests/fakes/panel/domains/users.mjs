// The consultancy's users, invitations, identity audit and team. The users themselves are the
// session domain's state.
import { json, publicUser } from "../common.mjs";

export const ROUTES = [
  ["platformUsers", "GET", "/api/admin/users", "users"],
  ["desktopVersionSummary", "GET", "/api/admin/desktop-version-summary"],
  ["updatePlatformUser", "PATCH", "/api/admin/users/:userId"],
  ["removePlatformUser", "DELETE", "/api/admin/users/:userId"],
  ["platformInvites", "GET", "/api/admin/invites", "invites"],
  ["invitePlatformUser", "POST", "/api/admin/invites"],
  ["revokePlatformInvite", "POST", "/api/admin/invites/:inviteId/revoke"],
  ["resendPlatformInvite", "POST", "/api/admin/invites/:inviteId/resend"],
  ["identityAuditLog", "GET", "/api/admin/identity-audit"],
  ["teamMatrix", "GET", "/api/admin/team/matrix"],
  ["bulkAssignTeamAccounts", "POST", "/api/admin/team/bulk-assign"],
  ["transferTeamPortfolio", "POST", "/api/admin/team/transfer-portfolio"],
];

export const HANDLERS = {
  platformUsers: ({ state }) => json(200, { users: state.users.map((u) => ({ ...publicUser(u), isActive: u.isActive !== false })) }),
};
