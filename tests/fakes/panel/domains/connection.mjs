// Account connection (the marketplace's authorization page and authorization links), renaming and
// removing an account, and account members. Links and members are kept in the state.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["authorizationLinks", "GET", "/api/admin/authorization-links", "links"],
  ["createAuthorizationLink", "POST", "/api/admin/authorization-links"],
  ["revealAuthorizationLink", "POST", "/api/admin/authorization-links/:linkId/copy"],
  ["revokeAuthorizationLink", "POST", "/api/admin/authorization-links/:linkId/revoke"],
  ["archiveAuthorizationLink", "DELETE", "/api/admin/authorization-links/:linkId"],
  ["meliAuthorizationUrl", "POST", "/api/admin/meli/authorization-url"],
  ["renameAccount", "PATCH", "/api/admin/accounts/:accountId"],
  ["removeAccountPermanently", "DELETE", "/api/admin/accounts/:accountId/permanent"],
  ["accountMembers", "GET", "/api/admin/accounts/:accountId/members", "members"],
  ["addAccountMember", "POST", "/api/admin/accounts/:accountId/members"],
  ["removeAccountMember", "DELETE", "/api/admin/accounts/:accountId/members/:memberId"],
];

// The marketplace's authorization page: the page opens it outside, a test only reads it.
export const MELI_AUTHORIZATION_URL = "https://auth.mercadolivre.com.br/authorization?response_type=code&client_id=quorvane-teste&state=st-1";
const linkUrl = (token) => `https://painel.quorvane.test/conectar/${token}`;

export function initialState() {
  return {
    authorizationLinks: [
      { id: "link-active", status: "active", can_copy: true, client_name: "Ótica Vejam", token_hint: "a1b2", token: "tok-ativo-a1b2", created_by_name: "Ana Lima", created_at: "2026-12-04T10:00:00Z", expires_at: "2026-12-07T10:00:00Z", used_at: null },
      { id: "link-used", status: "used", can_copy: false, client_name: "Mercearia Boa", token_hint: "c3d4", token: "tok-usado-c3d4", created_by_name: "Bruno Reis", created_at: "2026-11-20T10:00:00Z", expires_at: "2026-11-23T10:00:00Z", used_at: "2026-11-21T15:00:00Z" },
      { id: "link-expired", status: "expired", can_copy: false, client_name: "Papelaria Sol", token_hint: "e5f6", token: "tok-vencido-e5f6", created_by_name: null, created_at: null, expires_at: null, used_at: null },
    ],
    // By account id: user id → permission.
    accountMembers: { "acc-1": { "user-ana": "manage" }, "acc-2": {} },
  };
}

const publicLink = ({ token: _token, ...link }) => link;
const findLink = (state, id) => state.authorizationLinks.find((l) => l.id === id);
const findAccount = (state, id) => state.accounts.find((a) => a.id === id);
const missingAccount = () => error(404, "Conta não encontrada.", "account_not_found");

export const HANDLERS = {
  authorizationLinks: ({ state }) => json(200, { links: state.authorizationLinks.map(publicLink) }),
  createAuthorizationLink: ({ state, body, newId, newToken, who }) => {
    const clientName = typeof body?.clientName === "string" ? body.clientName.trim() : "";
    if (clientName.length < 3 || clientName.length > 120) return error(400, "Nome do cliente inválido.", "invalid_client_name");
    const hours = [24, 72, 168].includes(body?.expiresHours) ? body.expiresHours : null;
    if (hours === null) return error(400, "Validade inválida.", "invalid_expiry");
    const token = newToken();
    const expiresAt = new Date(Date.now() + hours * 3_600_000).toISOString();
    const link = { id: newId("link"), status: "active", can_copy: true, client_name: clientName, token_hint: token.slice(-4), token, created_by_name: who.user.displayName, created_at: new Date().toISOString(), expires_at: expiresAt, used_at: null };
    state.authorizationLinks.unshift(link);
    return json(201, { url: linkUrl(token), warning: "Quem tiver este link conecta a conta: envie só ao dono.", expiresAt });
  },
  revealAuthorizationLink: ({ state, params }) => {
    const link = findLink(state, params.linkId);
    if (!link) return error(404, "Link não encontrado.", "link_not_found");
    if (link.status !== "active" || !link.can_copy) return error(409, "Este link não pode mais ser copiado.", "link_not_copyable");
    return json(200, { url: linkUrl(link.token) });
  },
  revokeAuthorizationLink: ({ state, params }) => {
    const link = findLink(state, params.linkId);
    if (!link) return error(404, "Link não encontrado.", "link_not_found");
    link.status = "revoked";
    link.can_copy = false;
    return json(200, { ok: true });
  },
  archiveAuthorizationLink: ({ state, params }) => {
    const link = findLink(state, params.linkId);
    if (!link) return error(404, "Link não encontrado.", "link_not_found");
    if (link.status === "active") return error(409, "Revogue o link antes de arquivar.", "link_active");
    state.authorizationLinks = state.authorizationLinks.filter((l) => l !== link);
    return json(200, { ok: true });
  },
  meliAuthorizationUrl: () => json(200, { url: MELI_AUTHORIZATION_URL }),
  renameAccount: ({ state, params, body }) => {
    const account = findAccount(state, params.accountId);
    if (!account) return missingAccount();
    if (typeof body?.label !== "string" || body.label.length > 80) return error(400, "Nome de exibição inválido.", "invalid_label");
    account.label = body.label === "" ? null : body.label;
    return json(200, { ok: true, account });
  },
  removeAccountPermanently: ({ state, params, body }) => {
    const account = findAccount(state, params.accountId);
    if (!account) return missingAccount();
    const meli = account.meliUserId ?? account.meli_user_id;
    if (meli === undefined || meli === null || String(body?.confirmationMeliUserId ?? "") !== String(meli)) {
      return error(400, "A confirmação não corresponde ao ID MELI da conta.", "confirmation_mismatch");
    }
    const reason = typeof body?.reason === "string" ? body.reason.trim() : "";
    if (reason.length < 5 || reason.length > 500) return error(400, "Informe o motivo da remoção.", "invalid_reason");
    state.accounts = state.accounts.filter((a) => a !== account);
    return json(200, { ok: true, removed: account.id });
  },
  // Every active user of the consultancy, with the permission on this account (null without).
  accountMembers: ({ state, params }) => {
    if (!findAccount(state, params.accountId)) return missingAccount();
    const permissions = state.accountMembers[params.accountId] ?? {};
    const members = state.users
      .filter((u) => u.isActive)
      .map((u) => ({ id: u.id, display_name: u.displayName, username: u.username, role: u.role, permission: permissions[u.id] ?? null }));
    return json(200, { members });
  },
  addAccountMember: ({ state, params, body }) => {
    if (!findAccount(state, params.accountId)) return missingAccount();
    const user = state.users.find((u) => u.id === body?.userId && u.isActive);
    if (!user) return error(404, "Usuário não encontrado.", "user_not_found");
    if (body.permission !== "manage" && body.permission !== "view") return error(400, "Permissão inválida.", "invalid_permission");
    (state.accountMembers[params.accountId] ??= {})[user.id] = body.permission;
    return json(201, { ok: true });
  },
  removeAccountMember: ({ state, params }) => {
    const permissions = state.accountMembers[params.accountId];
    if (!permissions || !(params.memberId in permissions)) return error(404, "Acesso não encontrado.", "member_not_found");
    delete permissions[params.memberId];
    return json(200, { ok: true });
  },
};
