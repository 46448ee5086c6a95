// The consultancy's users, invitations, identity audit and team. The users who sign in are the
// session domain's state; this domain adds what the users screen shows of them (e-mail, last
// access, the rows of activity that block a removal), a viewer who never signs in here, the
// invites, the team's assignments and the audit log.
import { error, json, publicUser } from "../common.mjs";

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

const INVITABLE = ["admin", "consultant", "viewer"];

export function initialState() {
  return {
    // By user id: what the list shows beyond the session's record; `blockedBy` names the table
    // whose rows make the server refuse the removal.
    userProfiles: {
      "user-ana": { email: "ana@aurora.exemplo", lastLoginAt: "2026-12-05T11:00:00Z", blockedBy: "proposals" },
      "user-bruno": { email: "bruno@aurora.exemplo", lastLoginAt: "2026-12-04T22:30:00Z", blockedBy: "proposal_approvals" },
      "user-carla": { email: null, lastLoginAt: null, blockedBy: null },
    },
    viewerUsers: [{ id: "user-davi", username: "davi", displayName: "Davi Souza", role: "viewer", totpEnabled: false, isActive: false }],
    invites: [
      invite("inv-1", "eva@exemplo.com", "Eva Prado", "consultant", "pending", "2026-12-12T12:00:00Z", null),
      invite("inv-2", "fabio@exemplo.com", "Fábio Luz", "admin", "accepted", "2026-11-30T12:00:00Z", "2026-11-25T15:00:00Z"),
      invite("inv-3", "gil@exemplo.com", "Gil Mota", "viewer", "revoked", "2026-11-20T12:00:00Z", null),
      invite("inv-4", "hana@exemplo.com", "Hana Reis", "consultant", "expired", "2026-11-01T12:00:00Z", null),
    ],
    // acc-1 is managed by carla and seen by bruno; acc-2 and the extra account have nobody.
    teamAccounts: [
      { id: "acc-1", name: "Loja Centro" },
      { id: "acc-2", name: "Casa & Jardim" },
      { id: "acc-9", name: "" },
    ],
    assignments: [
      { userId: "user-carla", accountId: "acc-1", permission: "manage" },
      { userId: "user-bruno", accountId: "acc-1", permission: "view" },
    ],
    identityAudit: [
      { id: "ev-1", userId: "user-ana", event: "login_succeeded", userDisplayName: "Ana Lima", createdAt: "2026-12-05T11:00:00Z" },
      { id: "ev-2", userId: "user-carla", event: "login_failed", userDisplayName: "Carla Dias", createdAt: "2026-12-05T09:00:00Z" },
      { id: "ev-3", userId: "user-bruno", event: "mcp_token.issued", userDisplayName: "Bruno Reis", createdAt: "2026-12-04T20:00:00Z" },
      { id: "ev-4", userId: null, event: "custom.event", userDisplayName: null, createdAt: "não é data" },
    ],
  };
}

function invite(id, email, displayName, role, status, expiresAt, acceptedAt) {
  return { id, email, display_name: displayName, role, created_by_name: "Ana Lima", status, expires_at: expiresAt, accepted_at: acceptedAt };
}

const managing = (who) => who.user.role === "owner" || who.user.role === "admin";
const forbidden = () => error(403, "Apenas proprietários e administradores veem isto.", "forbidden");
const allUsers = (state) => [...state.users, ...state.viewerUsers];
const findUser = (state, id) => allUsers(state).find((u) => u.id === id);
const accountCount = (state, userId) => state.assignments.filter((a) => a.userId === userId).length;

function platformUser(state, user) {
  const profile = state.userProfiles[user.id] ?? {};
  return {
    ...publicUser(user),
    email: profile.email ?? null,
    isActive: user.isActive !== false,
    twoFactorEnabled: Boolean(user.totpEnabled),
    accountCount: accountCount(state, user.id),
    lastLoginAt: profile.lastLoginAt ?? null,
  };
}

function audit(state, who, event) {
  state.identityAudit.unshift({ id: `ev-${state.identityAudit.length + 1}`, userId: who.user.id, event, userDisplayName: who.user.displayName, createdAt: new Date().toISOString() });
}

const teamUsers = (state) => allUsers(state).filter((u) => u.isActive !== false).map((u) => ({ id: u.id, displayName: u.displayName, username: u.username, role: u.role }));

export const HANDLERS = {
  platformUsers: ({ state }) => json(200, { users: allUsers(state).map((u) => platformUser(state, u)) }),
  desktopVersionSummary: () => json(200, { versions: [{ version: "5.10.1", consultants: 2 }, { version: "5.9.0", consultants: 1 }], unknown: 1 }),
  updatePlatformUser: ({ state, who, params, body }) => {
    if (!managing(who)) return forbidden();
    const user = findUser(state, params.userId);
    if (!user) return error(404, "Usuário não encontrado.", "user_not_found");
    if (typeof body?.displayName === "string") {
      const name = body.displayName.trim();
      if (name === "" || name.length > 120) return error(400, "Nome de exibição inválido.", "invalid_display_name");
      user.displayName = name;
    } else if (typeof body?.isActive === "boolean") {
      if (user.role === "owner" || user.id === who.user.id) return error(409, "O proprietário e você mesmo não podem ser desativados.", "cannot_deactivate");
      user.isActive = body.isActive;
    } else return error(400, "Nada a alterar.", "invalid_patch");
    return json(200, platformUser(state, user));
  },
  removePlatformUser: ({ state, who, params, body }) => {
    if (!managing(who)) return forbidden();
    const user = findUser(state, params.userId);
    if (!user) return error(404, "Usuário não encontrado.", "user_not_found");
    if (body?.confirmationUsername !== user.username) return error(400, "O usuário digitado não confere.", "confirmation_mismatch");
    if (user.role === "owner" || user.id === who.user.id) return error(409, "O proprietário e você mesmo não podem ser removidos.", "cannot_remove");
    const blockedBy = state.userProfiles[user.id]?.blockedBy;
    if (blockedBy) {
      return error(409, `Este usuário tem registros na tabela ${blockedBy}. Transfira os registros antes de remover.`, "user_has_activity", { table: blockedBy });
    }
    state.users = state.users.filter((u) => u.id !== user.id);
    state.viewerUsers = state.viewerUsers.filter((u) => u.id !== user.id);
    state.assignments = state.assignments.filter((a) => a.userId !== user.id);
    audit(state, who, "team.user_removed");
    return json(200, { removed: true });
  },
  platformInvites: ({ state }) => json(200, { invites: state.invites }),
  invitePlatformUser: ({ state, who, body, newId }) => {
    if (!managing(who)) return forbidden();
    const email = typeof body?.email === "string" ? body.email.trim() : "";
    if (!email.includes("@")) return error(400, "E-mail inválido.", "invalid_email");
    if (!INVITABLE.includes(body.role)) return error(400, "Papel inválido.", "invalid_role");
    if (state.invites.some((i) => i.email === email && i.status === "pending")) return error(409, "Já existe um convite pendente para este e-mail.", "invite_exists");
    const record = invite(newId("inv"), email, String(body.displayName ?? "").trim(), body.role, "pending", new Date(Date.now() + 7 * 86_400_000).toISOString(), null);
    record.created_by_name = who.user.displayName;
    state.invites.unshift(record);
    return json(201, record);
  },
  resendPlatformInvite: ({ state, params }) => {
    const found = state.invites.find((i) => i.id === params.inviteId);
    if (!found) return error(404, "Convite não encontrado.", "invite_not_found");
    if (found.status !== "pending") return error(409, "Só convites pendentes podem ser reenviados.", "invite_not_pending");
    found.expires_at = new Date(Date.now() + 7 * 86_400_000).toISOString();
    return json(200, found);
  },
  revokePlatformInvite: ({ state, params }) => {
    const found = state.invites.find((i) => i.id === params.inviteId);
    if (!found) return error(404, "Convite não encontrado.", "invite_not_found");
    if (found.status !== "pending") return error(409, "Só convites pendentes podem ser revogados.", "invite_not_pending");
    found.status = "revoked";
    return json(200, found);
  },
  identityAuditLog: ({ state, who, query }) => {
    if (who.user.role !== "owner") return error(403, "Só o proprietário vê a auditoria de identidade.", "forbidden");
    const userId = query.get("userId");
    return json(200, { events: state.identityAudit.filter((e) => !userId || e.userId === userId).map(({ userId: _u, ...e }) => e) });
  },
  teamMatrix: ({ state, who }) =>
    managing(who) ? json(200, { users: teamUsers(state), accounts: state.teamAccounts, assignments: state.assignments }) : forbidden(),
  bulkAssignTeamAccounts: ({ state, who, body }) => {
    if (!managing(who)) return forbidden();
    if (!findUser(state, body?.userId)) return error(404, "Usuário não encontrado.", "user_not_found");
    if (!["manage", "view"].includes(body.permission)) return error(400, "Permissão inválida.", "invalid_permission");
    const ids = Array.isArray(body.accountIds) ? body.accountIds : [];
    if (ids.length === 0) return error(400, "Escolha ao menos uma conta.", "no_accounts");
    for (const accountId of ids) {
      if (state.assignments.some((a) => a.userId === body.userId && a.accountId === accountId)) continue;
      state.assignments.push({ userId: body.userId, accountId, permission: body.permission });
    }
    audit(state, who, "team.bulk_assign");
    return json(200, { assignedCount: ids.length });
  },
  transferTeamPortfolio: ({ state, who, body }) => {
    if (!managing(who)) return forbidden();
    if (!findUser(state, body?.fromUserId) || !findUser(state, body?.toUserId)) return error(404, "Usuário não encontrado.", "user_not_found");
    if (body.fromUserId === body.toUserId) return error(400, "Escolha outra pessoa.", "same_user");
    let transferredCount = 0;
    for (const assignment of state.assignments.filter((a) => a.userId === body.fromUserId)) {
      const existing = state.assignments.find((a) => a.userId === body.toUserId && a.accountId === assignment.accountId);
      if (existing) state.assignments.splice(state.assignments.indexOf(assignment), 1);
      else assignment.userId = body.toUserId;
      transferredCount++;
    }
    audit(state, who, "team.portfolio_transfer");
    return json(200, { transferredCount });
  },
};
