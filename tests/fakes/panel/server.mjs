// Stand-in for the panel's server, on 127.0.0.1 only. It answers every route of the page's client
// (routes.mjs) with fixture data, keeps state where a flow needs it (sign-in with the verification
// code step, sessions, proposals), records every request, and can be told to fail a path.
//
// Browser requests authenticate with the session cookie and must carry the admin marker on every
// state-changing request; the importer companion sends "Authorization: Bearer <sessionToken>".
//
// As a program: node server.mjs [--port N]   prints {"origin": "..."} on one line, then serves.
// Control routes: GET /__panel/requests, POST /__panel/fail {method, path, status, body, times},
// POST /__panel/reset.
import { createHash, randomBytes } from "node:crypto";
import { createServer } from "node:http";
import { fileURLToPath } from "node:url";
import { FIXTURES, initialState, RECOVERY_CODES, TOTP_CODE, TOTP_SETUP } from "./fixtures.mjs";
import { ROUTES } from "./routes.mjs";

export const ADMIN_MARKER = "x-quorvane-admin";
export const SESSION_COOKIE = "quorvane_session";
export const PENDING_COOKIE = "quorvane_pending";

const COMPILED = ROUTES.map(([name, method, pattern, wraps]) => {
  const segments = pattern.split("/");
  return { name, method, pattern, wraps, segments, literals: segments.filter((s) => !s.startsWith(":")).length };
});

// Matches raw (still percent-encoded) path segments, so an encoded "/" stays inside its segment.
function matchRoute(method, pathname) {
  const parts = pathname.split("/");
  let best = null;
  for (const route of COMPILED) {
    if (route.method !== method || route.segments.length !== parts.length) continue;
    const params = {};
    let ok = true;
    for (let i = 0; i < parts.length; i++) {
      const seg = route.segments[i];
      if (seg.startsWith(":")) {
        if (parts[i] === "") ok = false;
        else params[seg.slice(1)] = decodeURIComponent(parts[i]);
      } else if (seg !== parts[i]) ok = false;
      if (!ok) break;
    }
    if (ok && (!best || route.literals > best.route.literals)) best = { route, params };
  }
  return best;
}

function parseCookies(header = "") {
  const cookies = {};
  for (const part of header.split(";")) {
    const eq = part.indexOf("=");
    if (eq > 0) cookies[part.slice(0, eq).trim()] = decodeURIComponent(part.slice(eq + 1).trim());
  }
  return cookies;
}

const json = (status, body, headers = {}) => ({ status, body, headers });
const error = (status, message, code, details) =>
  json(status, { message, ...(code ? { code } : {}), ...(details !== undefined ? { details } : {}) });

function publicUser(user) {
  return { id: user.id, username: user.username, displayName: user.displayName, role: user.role, totpEnabled: user.totpEnabled };
}

export function createPanelServer() {
  let state = initialState();
  const requests = [];
  const failures = [];
  const holds = [];

  const newToken = () => randomBytes(18).toString("base64url");
  const newId = (prefix) => `${prefix}-${state.nextId++}`;

  function sessionAnswer(user, token, extraHeaders = {}) {
    return json(
      200,
      {
        sessionToken: token,
        expiresAt: new Date(Date.now() + 12 * 3600_000).toISOString(),
        user: publicUser(user),
        consultancy: { id: state.consultancy.id, name: state.consultancy.name, slug: state.consultancy.slug },
      },
      extraHeaders,
    );
  }

  function startSession(user, request) {
    const token = newToken();
    const now = new Date();
    state.sessions.set(token, {
      id: newId("sess"),
      tokenHash: createHash("sha256").update(token).digest("hex"),
      userId: user.id,
      userAgent: String(request?.headers["user-agent"] ?? ""),
      createdAt: now.toISOString(),
      lastSeenAt: now.toISOString(),
      expiresAt: new Date(now.getTime() + 12 * 3600_000).toISOString(),
      pending: false,
    });
    return token;
  }

  // Who is calling: the session of the bearer token or of the cookie, and how it came.
  function caller(request) {
    const auth = request.headers.authorization ?? "";
    const cookies = parseCookies(request.headers.cookie);
    const bearer = auth.startsWith("Bearer ") ? auth.slice(7) : undefined;
    const token = bearer ?? cookies[SESSION_COOKIE];
    const session = token ? state.sessions.get(token) : undefined;
    if (!session || session.pending) return null;
    session.lastSeenAt = new Date().toISOString();
    const user = state.users.find((u) => u.id === session.userId && u.isActive);
    return user ? { user, session, token, viaCookie: bearer === undefined } : null;
  }

  const sessionCookie = (token) => `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; SameSite=Strict`;

  function desktopSession(request, body) {
    const { method } = request;
    if (method === "POST") {
      const user = state.users.find(
        (u) => u.workspace === body?.workspace && u.username === body?.username && u.password === body?.password && u.isActive,
      );
      if (!user) return error(401, "Workspace, usuário ou senha incorretos.", "invalid_credentials");
      if (user.totpEnabled) {
        const pending = newToken();
        state.sessions.set(pending, { id: newId("pend"), userId: user.id, createdAt: new Date().toISOString(), pending: true });
        const answer = sessionAnswer(user, pending, { "Set-Cookie": `${PENDING_COOKIE}=${pending}; Path=/; HttpOnly; SameSite=Strict` });
        answer.body = { mfaRequired: true, ...answer.body };
        return answer;
      }
      const token = startSession(user, request);
      return sessionAnswer(user, token, { "Set-Cookie": sessionCookie(token) });
    }
    if (method === "DELETE") {
      const who = caller(request);
      if (who?.viaCookie && request.headers[ADMIN_MARKER] !== "1") return markerMissing();
      if (who) state.sessions.delete(who.token);
      return { status: 204, headers: { "Set-Cookie": `${SESSION_COOKIE}=; Path=/; Max-Age=0` } };
    }
    return error(405, "Método não permitido.");
  }

  function desktopTotp(request, body) {
    const cookies = parseCookies(request.headers.cookie);
    const auth = request.headers.authorization ?? "";
    const pendingToken = body?.sessionToken ?? (auth.startsWith("Bearer ") ? auth.slice(7) : cookies[PENDING_COOKIE]);
    const pending = pendingToken ? state.sessions.get(pendingToken) : undefined;
    if (!pending || !pending.pending) {
      return error(401, "A sessão pendente de verificação expirou. Volte e entre novamente.", "mfa_session_expired");
    }
    if (String(body?.code ?? "").trim() !== TOTP_CODE) return error(401, "Código inválido.", "invalid_totp");
    state.sessions.delete(pendingToken);
    const user = state.users.find((u) => u.id === pending.userId);
    const token = startSession(user, request);
    return sessionAnswer(user, token, { "Set-Cookie": sessionCookie(token) });
  }

  const markerMissing = () => error(403, "Requisição administrativa sem o cabeçalho esperado.", "admin_marker_required");

  function setProposalStatus(id, from, to) {
    const proposal = state.proposals.find((p) => p.id === id);
    if (!proposal) return error(404, "Proposta não encontrada.", "not_found");
    if (!from.includes(proposal.status)) {
      return error(409, `A proposta está ${proposal.status} e não pode passar a ${to}.`, "invalid_proposal_status");
    }
    proposal.status = to;
    return json(200, { proposal });
  }

  const checkPassword = (who, password) => who.user.password === password;

  // Routes whose answer depends on the state.
  const handlers = {
    identity: (who) =>
      json(200, {
        user: publicUser(who.user),
        consultancy: { id: state.consultancy.id, name: state.consultancy.name, slug: state.consultancy.slug },
        totpEnrollmentRequired: state.consultancy.requireTwoFactor && !who.user.totpEnabled,
      }),
    ownSessions: (who) =>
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
    revokeOtherOwnSessions: (who) => {
      let revoked = 0;
      for (const [token, s] of state.sessions) {
        if (s.userId === who.user.id && token !== who.token) {
          state.sessions.delete(token);
          revoked++;
        }
      }
      return json(200, { revoked });
    },
    revokeOwnSession: (who, { params }) => {
      for (const [token, s] of state.sessions) {
        if (s.userId === who.user.id && (s.tokenHash === params.sessionId || s.id === params.sessionId)) {
          state.sessions.delete(token);
          return json(200, { revoked: 1 });
        }
      }
      return error(404, "Sessão não encontrada.", "not_found");
    },
    changeOwnPassword: (who, { body }) => {
      if (!checkPassword(who, body?.currentPassword)) return error(403, "Senha atual incorreta.", "invalid_password");
      const next = String(body?.newPassword ?? "");
      if (next !== body?.confirmPassword) return error(400, "A nova senha e a confirmação não conferem.", "password_mismatch");
      if (next.length < 12) return error(400, "A senha nova precisa ter pelo menos 12 caracteres.", "password_too_short");
      who.user.password = next;
      let revokedSessions = 0;
      for (const [token, s] of state.sessions) {
        if (s.userId === who.user.id && token !== who.token) {
          state.sessions.delete(token);
          revokedSessions++;
        }
      }
      return json(200, { revokedSessions });
    },
    setupTotp: (who) => {
      if (who.user.totpEnabled) return error(409, "A verificação em duas etapas já está ativada.", "totp_already_enabled");
      state.totpSetups.set(who.user.id, TOTP_SETUP.secret);
      return json(200, TOTP_SETUP);
    },
    confirmTotp: (who, { body }) => {
      if (!state.totpSetups.has(who.user.id)) return error(409, "Gere um novo QR antes de confirmar.", "totp_setup_missing");
      if (String(body?.code ?? "").trim() !== TOTP_CODE) return error(400, "Código inválido.", "invalid_totp");
      state.totpSetups.delete(who.user.id);
      who.user.totpEnabled = true;
      return json(200, { recoveryCodes: RECOVERY_CODES });
    },
    disableTotp: (who, { body }) => {
      if (!checkPassword(who, body?.currentPassword)) return error(403, "Senha atual incorreta.", "invalid_password");
      who.user.totpEnabled = false;
      return json(200, { disabled: true });
    },
    accounts: () => json(200, { accounts: state.accounts }),
    platformUsers: () => json(200, { users: state.users.map(publicUser) }),
    proposalsPending: (_who, { query }) =>
      json(200, { proposals: state.proposals.filter((p) => p.status === "pending").slice(0, Number(query.get("limit") ?? 50)) }),
    proposalsApprovedAwaitingExecution: (_who, { query }) =>
      json(200, { proposals: state.proposals.filter((p) => p.status === "approved").slice(0, Number(query.get("limit") ?? 50)) }),
    approveProposal: (_who, { params }) => setProposalStatus(params.proposalId, ["pending"], "approved"),
    rejectProposal: (_who, { params }) => setProposalStatus(params.proposalId, ["pending"], "rejected"),
    executeProposal: (_who, { params }) => setProposalStatus(params.proposalId, ["approved"], "executed"),
    deleteProposal: (_who, { params }) => {
      const before = state.proposals.length;
      state.proposals = state.proposals.filter((p) => p.id !== params.proposalId);
      return before === state.proposals.length ? error(404, "Proposta não encontrada.", "not_found") : json(200, { deleted: 1 });
    },
    approveAllProposals: (who, { body }) => {
      if (!checkPassword(who, body?.currentPassword)) return error(403, "Senha atual incorreta.", "invalid_password");
      const pending = state.proposals.filter((p) => p.status === "pending");
      for (const p of pending) p.status = "approved";
      return json(200, { approved: pending.length });
    },
    approveSelectedProposals: (who, { body }) => {
      if (!checkPassword(who, body?.currentPassword)) return error(403, "Senha atual incorreta.", "invalid_password");
      const ids = new Set(Array.isArray(body?.proposalIds) ? body.proposalIds : []);
      const chosen = state.proposals.filter((p) => ids.has(p.id) && p.status === "pending");
      for (const p of chosen) p.status = "approved";
      return json(200, { approved: chosen.length });
    },
    executeAllProposals: (who, { body }) => {
      if (!checkPassword(who, body?.currentPassword)) return error(403, "Senha atual incorreta.", "invalid_password");
      const approved = state.proposals.filter((p) => p.status === "approved").slice(0, Number(body?.maxProposals ?? Infinity));
      for (const p of approved) p.status = "executed";
      return json(200, { executed: approved.length });
    },
  };

  // An assistant answer as a server-sent event stream (the browser edition's chat path).
  function chatStream() {
    const events = [
      { type: "tool_call_started", name: "sales_overview" },
      { type: "tool_call_completed", name: "sales_overview" },
      { type: "text_delta", text: "Vendas estáveis na semana." },
      { type: "done" },
    ];
    return { status: 200, headers: { "Content-Type": "text/event-stream" }, raw: events.map((e) => `data: ${JSON.stringify(e)}\n\n`).join("") };
  }

  function route(request, url, body) {
    const { method } = request;
    const pathname = url.pathname;
    if (pathname === "/api/desktop/session") return desktopSession(request, body);
    if (pathname === "/api/desktop/session/totp" && method === "POST") return desktopTotp(request, body);
    if (pathname === "/api/signup/plans" && method === "GET") return json(200, FIXTURES.signupPlans);
    if (pathname === "/api/signup" && method === "POST") return json(201, { ok: true, email: body?.email ?? null });
    if (!pathname.startsWith("/api/admin/")) return error(404, "Rota não encontrada.", "not_found");

    const who = caller(request);
    if (!who) return error(401, "Sessão expirada. Entre novamente.", "session_expired");
    if (who.viaCookie && method !== "GET" && request.headers[ADMIN_MARKER] !== "1") return markerMissing();

    if (method === "POST" && /^\/api\/admin\/ai\/chat\/threads\/[^/]+\/messages\/stream$/.test(pathname)) return chatStream();
    const found = matchRoute(method, pathname);
    if (!found) return error(404, "Rota não encontrada.", "not_found");
    const handler = handlers[found.route.name];
    if (handler) return handler(who, { params: found.params, query: url.searchParams, body });
    if (found.route.name in FIXTURES) return json(200, FIXTURES[found.route.name]);
    return json(200, found.route.wraps ? { [found.route.wraps]: [] } : {});
  }

  function parseBody(request) {
    const text = request.body.toString("utf8");
    const type = request.headers["content-type"] ?? "";
    if (text === "" || !type.startsWith("application/json")) return undefined;
    try {
      return JSON.parse(text);
    } catch {
      return undefined;
    }
  }

  function send(response, answer) {
    const headers = { ...answer.headers };
    if (answer.raw !== undefined) {
      response.writeHead(answer.status, headers);
      response.end(answer.raw);
    } else if (answer.body === undefined) {
      response.writeHead(answer.status, headers);
      response.end();
    } else {
      response.writeHead(answer.status, { "Content-Type": "application/json; charset=utf-8", ...headers });
      response.end(JSON.stringify(answer.body));
    }
  }

  function control(request, url, response) {
    if (url.pathname === "/__panel/requests" && request.method === "GET") {
      send(response, json(200, { requests: panel.requests }));
    } else if (url.pathname === "/__panel/fail" && request.method === "POST") {
      const order = JSON.parse(request.body.toString("utf8") || "{}");
      panel.failOn(order.method, order.path, { status: order.status, body: order.body, times: order.times });
      send(response, { status: 204 });
    } else if (url.pathname === "/__panel/reset" && request.method === "POST") {
      panel.reset();
      send(response, { status: 204 });
    } else {
      send(response, error(404, "Rota não encontrada.", "not_found"));
    }
  }

  const panel = {
    requests,
    get state() {
      return state;
    },
    // Answer `status` (with `body`) for method and path (without query), `times` times or always.
    failOn(method, path, { status = 500, body = { message: "Falha simulada do servidor." }, times = Infinity } = {}) {
      failures.push({ method: method.toUpperCase(), path, status, body, remaining: times });
    },
    // Holds the answers to method and path (without query) until the returned release is called,
    // so a test can see what the page shows while a request is on its way.
    holdOn(method, path) {
      let release;
      const gate = new Promise((resolve) => (release = resolve));
      const hold = { method: method.toUpperCase(), path, gate };
      holds.push(hold);
      return () => {
        const index = holds.indexOf(hold);
        if (index >= 0) holds.splice(index, 1);
        release();
      };
    },
    reset() {
      state = initialState();
      requests.length = 0;
      failures.length = 0;
      holds.length = 0;
    },
    // Handles one request given as {method, path, headers, body: Buffer}; false when the path
    // is neither the API nor a control route.
    handle(request, response) {
      const url = new URL(request.path, "http://127.0.0.1");
      if (url.pathname.startsWith("/__panel/")) {
        control(request, url, response);
        return true;
      }
      if (!url.pathname.startsWith("/api/")) return false;
      const body = parseBody(request);
      requests.push({
        method: request.method,
        path: request.path,
        headers: { ...request.headers },
        body: body ?? (request.body.length > 0 ? request.body.toString("latin1") : null),
      });
      const answer = () => {
        const failure = failures.find((f) => f.method === request.method && f.path === url.pathname && f.remaining > 0);
        if (failure) {
          failure.remaining--;
          send(response, json(failure.status, failure.body));
        } else {
          send(response, route(request, url, body));
        }
      };
      const hold = holds.find((h) => h.method === request.method && h.path === url.pathname);
      if (hold) hold.gate.then(answer);
      else answer();
      return true;
    },
  };
  return panel;
}

// Serves the stand-in on 127.0.0.1; resolves to {origin, panel, close}.
export async function startPanelServer({ port = 0 } = {}) {
  const panel = createPanelServer();
  const server = createServer((incoming, response) => {
    const parts = [];
    incoming.on("data", (part) => parts.push(part));
    incoming.on("end", () => {
      const request = { method: incoming.method, path: incoming.url, headers: incoming.headers, body: Buffer.concat(parts) };
      if (!panel.handle(request, response)) send404(response);
    });
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    panel,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function send404(response) {
  response.writeHead(404, { "Content-Type": "application/json; charset=utf-8" });
  response.end(JSON.stringify({ message: "Rota não encontrada.", code: "not_found" }));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const index = process.argv.indexOf("--port");
  const port = index > 0 ? Number(process.argv[index + 1]) : 0;
  const { origin, close } = await startPanelServer({ port });
  console.log(JSON.stringify({ origin }));
  const stop = () => close().then(() => process.exit(0));
  process.on("SIGTERM", stop);
  process.on("SIGINT", stop);
}
