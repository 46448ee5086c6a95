// Sign-in with the verification-code step, sign-out, the caller's identity and own security
// (sessions, password, verification code), and the consultancy's two-step requirement.
import { createHash } from "node:crypto";
import {
  bearerToken,
  carriesMarker,
  consultancySummary,
  error,
  json,
  markerMissing,
  parseCookies,
  PENDING_COOKIE,
  publicUser,
  SESSION_COOKIE,
  wrongPassword,
} from "../common.mjs";

export const TOTP_CODE = "123456";

// The answer of a verification-code setup: a 1 × 1 PNG stands for the QR image.
export const TOTP_SETUP = {
  qrDataUrl: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  secret: "JBSWY3DPEHPK3PXP",
};

export const RECOVERY_CODES = ["k7q2-9xm4", "p3v8-2nd6", "w5t1-8hc3", "r9j4-6fb2", "m2z7-4ks9", "d6g3-1wy5", "h8n5-7pe4", "s4c9-3qa1", "b1x6-5tr8", "f7l2-9uv3"];

export const ROUTES = [
  // Asked through the transport, without a session.
  ["login", "POST", "/api/desktop/session"],
  ["logout", "DELETE", "/api/desktop/session"],
  ["sessionMethodNotAllowed", "*", "/api/desktop/session"],
  ["verifyLoginTotp", "POST", "/api/desktop/session/totp"],
  ["identity", "GET", "/api/admin/identity"],
  ["changeOwnPassword", "PATCH", "/api/admin/me/password"],
  ["setupTotp", "POST", "/api/admin/me/totp/setup"],
  ["confirmTotp", "POST", "/api/admin/me/totp/confirm"],
  ["disableTotp", "POST", "/api/admin/me/totp/disable"],
  ["tenantSecurity", "GET", "/api/admin/tenant/require-2fa"],
  ["setTenantRequireTwoFactor", "PATCH", "/api/admin/tenant/require-2fa"],
  ["resetUserTotp", "POST", "/api/admin/users/:userId/totp/reset"],
  ["ownSessions", "GET", "/api/admin/me/sessions", "sessions"],
  ["revokeOtherOwnSessions", "DELETE", "/api/admin/me/sessions/others"],
  ["revokeOwnSession", "DELETE", "/api/admin/me/sessions/:sessionId"],
];

// One consultancy with three users; bruno signs in with the verification code.
export function initialState() {
  return {
    consultancy: { id: "cons-1", name: "Consultoria Aurora", slug: "aurora", requireTwoFactor: false },
    users: [
      { id: "user-ana", workspace: "aurora", username: "ana", password: "senha-da-ana", displayName: "Ana Lima", role: "owner", totpEnabled: false, isActive: true },
      { id: "user-bruno", workspace: "aurora", username: "bruno", password: "senha-do-bruno", displayName: "Bruno Reis", role: "admin", totpEnabled: true, isActive: true },
      { id: "user-carla", workspace: "aurora", username: "carla", password: "senha-da-carla", displayName: "Carla Dias", role: "consultant", totpEnabled: false, isActive: true },
    ],
    // token -> { id, tokenHash, userId, userAgent, createdAt, lastSeenAt, expiresAt, pending }
    sessions: new Map(),
    // userId -> secret of a verification-code setup not yet confirmed
    totpSetups: new Map(),
  };
}

const SESSION_HOURS = 12;

// Who is calling: the session of the bearer token (the companion) or of the cookie (the browser),
// and how it came; null without a signed-in session.
export function sessionCaller(state, request) {
  const bearer = bearerToken(request);
  const token = bearer ?? parseCookies(request.headers.cookie)[SESSION_COOKIE];
  const session = token ? state.sessions.get(token) : undefined;
  if (!session || session.pending) return null;
  session.lastSeenAt = new Date().toISOString();
  const user = state.users.find((u) => u.id === session.userId && u.isActive);
  return user ? { user, session, token, viaCookie: bearer === undefined } : null;
}
const sessionCookie = (token) => `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; SameSite=Strict`;

function sessionAnswer({ state }, user, token, headers) {
  return json(
    200,
    {
      sessionToken: token,
      expiresAt: new Date(Date.now() + SESSION_HOURS * 3600_000).toISOString(),
      user: publicUser(user),
      consultancy: consultancySummary(state.consultancy),
    },
    headers,
  );
}

function startSession({ state, request, newId, newToken }, user) {
  const token = newToken();
  const now = new Date();
  state.sessions.set(token, {
    id: newId("sess"),
    tokenHash: createHash("sha256").update(token).digest("hex"),
    userId: user.id,
    userAgent: String(request.headers["user-agent"] ?? ""),
    createdAt: now.toISOString(),
    lastSeenAt: now.toISOString(),
    expiresAt: new Date(now.getTime() + SESSION_HOURS * 3600_000).toISOString(),
    pending: false,
  });
  return token;
}

// Ends the user's sessions other than the caller's; answers how many.
function endOtherSessions(state, who) {
  let ended = 0;
  for (const [token, s] of state.sessions) {
    if (s.userId === who.user.id && token !== who.token) {
      state.sessions.delete(token);
      ended++;
    }
  }
  return ended;
}

export const HANDLERS = {
  login: (ctx) => {
    const { state, body } = ctx;
    const user = state.users.find(
      (u) => u.workspace === body?.workspace && u.username === body?.username && u.password === body?.password && u.isActive,
    );
    if (!user) return error(401, "Workspace, usuário ou senha incorretos.", "invalid_credentials");
    if (user.totpEnabled) {
      const pending = ctx.newToken();
      state.sessions.set(pending, { id: ctx.newId("pend"), userId: user.id, createdAt: new Date().toISOString(), pending: true });
      const answer = sessionAnswer(ctx, user, pending, { "Set-Cookie": `${PENDING_COOKIE}=${pending}; Path=/; HttpOnly; SameSite=Strict` });
      answer.body = { mfaRequired: true, ...answer.body };
      return answer;
    }
    const token = startSession(ctx, user);
    return sessionAnswer(ctx, user, token, { "Set-Cookie": sessionCookie(token) });
  },
  logout: ({ state, request }) => {
    const who = sessionCaller(state, request);
    if (who?.viaCookie && !carriesMarker(request)) return markerMissing();
    if (who) state.sessions.delete(who.token);
    return { status: 204, headers: { "Set-Cookie": `${SESSION_COOKIE}=; Path=/; Max-Age=0` } };
  },
  sessionMethodNotAllowed: () => error(405, "Método não permitido."),
  verifyLoginTotp: (ctx) => {
    const { state, request, body } = ctx;
    const pendingToken = body?.sessionToken ?? bearerToken(request) ?? parseCookies(request.headers.cookie)[PENDING_COOKIE];
    const pending = pendingToken ? state.sessions.get(pendingToken) : undefined;
    if (!pending || !pending.pending) {
      return error(401, "A sessão pendente de verificação expirou. Volte e entre novamente.", "mfa_session_expired");
    }
    if (String(body?.code ?? "").trim() !== TOTP_CODE) return error(401, "Código inválido.", "invalid_totp");
    state.sessions.delete(pendingToken);
    const user = state.users.find((u) => u.id === pending.userId);
    const token = startSession(ctx, user);
    return sessionAnswer(ctx, user, token, { "Set-Cookie": sessionCookie(token) });
  },
  identity: ({ state, who }) =>
    json(200, {
      user: publicUser(who.user),
      consultancy: consultancySummary(state.consultancy),
      totpEnrollmentRequired: state.consultancy.requireTwoFactor && !who.user.totpEnabled,
    }),
  ownSessions: ({ state, who }) =>
    json(200, {
      sessions: [...state.sessions.entries()]
        .filter(([, s]) => s.userId === who.user.id && !s.pending)
        .map(([token, s]) => ({
          id: s.id,
          tokenHash: s.tokenHash,
          userAgent: s.userAgent,
          createdAt: s.createdAt,
          lastSeenAt: s.lastSeenAt,
          expiresAt: s.expiresAt,
          current: token === who.token,
        })),
    }),
  revokeOtherOwnSessions: ({ state, who }) => json(200, { revoked: endOtherSessions(state, who) }),
  revokeOwnSession: ({ state, who, params }) => {
    for (const [token, s] of state.sessions) {
      if (s.userId === who.user.id && (s.tokenHash === params.sessionId || s.id === params.sessionId)) {
        state.sessions.delete(token);
        return json(200, { revoked: 1 });
      }
    }
    return error(404, "Sessão não encontrada.", "not_found");
  },
  changeOwnPassword: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const next = String(body?.newPassword ?? "");
    if (next !== body?.confirmPassword) return error(400, "A nova senha e a confirmação não conferem.", "password_mismatch");
    if (next.length < 12) return error(400, "A senha nova precisa ter pelo menos 12 caracteres.", "password_too_short");
    who.user.password = next;
    return json(200, { revokedSessions: endOtherSessions(state, who) });
  },
  setupTotp: ({ state, who }) => {
    if (who.user.totpEnabled) return error(409, "A verificação em duas etapas já está ativada.", "totp_already_enabled");
    state.totpSetups.set(who.user.id, TOTP_SETUP.secret);
    return json(200, TOTP_SETUP);
  },
  confirmTotp: ({ state, who, body }) => {
    if (!state.totpSetups.has(who.user.id)) return error(409, "Gere um novo QR antes de confirmar.", "totp_setup_missing");
    if (String(body?.code ?? "").trim() !== TOTP_CODE) return error(400, "Código inválido.", "invalid_totp");
    state.totpSetups.delete(who.user.id);
    who.user.totpEnabled = true;
    return json(200, { recoveryCodes: RECOVERY_CODES });
  },
  disableTotp: ({ who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    who.user.totpEnabled = false;
    return json(200, { disabled: true });
  },
};
