// What the stand-in panel's domains share: the shape of answers, the browser's session cookies and
// admin marker, and the records several domains answer with.

export const ADMIN_MARKER = "x-quorvane-admin";
export const SESSION_COOKIE = "quorvane_session";
export const PENDING_COOKIE = "quorvane_pending";

// An answer: status, JSON body (none when undefined) and extra headers; `raw` instead of `body`
// sends text as it is.
export const json = (status, body, headers = {}) => ({ status, body, headers });
export const error = (status, message, code, details) =>
  json(status, { message, ...(code ? { code } : {}), ...(details !== undefined ? { details } : {}) });
export const notFound = (message = "Rota não encontrada.") => error(404, message, "not_found");

// The browser must mark every state-changing request; the companion, with its bearer token, need not.
export const carriesMarker = (request) => request.headers[ADMIN_MARKER] === "1";
export const markerMissing = () => error(403, "Requisição administrativa sem o cabeçalho esperado.", "admin_marker_required");

export function parseCookies(header = "") {
  const cookies = {};
  for (const part of header.split(";")) {
    const eq = part.indexOf("=");
    if (eq > 0) cookies[part.slice(0, eq).trim()] = decodeURIComponent(part.slice(eq + 1).trim());
  }
  return cookies;
}

export function bearerToken(request) {
  const auth = request.headers.authorization ?? "";
  return auth.startsWith("Bearer ") ? auth.slice(7) : undefined;
}

export function publicUser(user) {
  return { id: user.id, username: user.username, displayName: user.displayName, role: user.role, totpEnabled: user.totpEnabled };
}

export function consultancySummary(consultancy) {
  return { id: consultancy.id, name: consultancy.name, slug: consultancy.slug };
}

// Operations that ask for the current password again answer this when it is wrong, else null.
export const wrongPassword = (who, password) =>
  who.user.password === password ? null : error(403, "Senha atual incorreta.", "invalid_password");
