// Account connection (authorization links) and account members.
// Every route answers an empty record or list until a screen needs more.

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
