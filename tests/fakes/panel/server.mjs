// Stand-in for the panel's server, on 127.0.0.1 only. The domain modules (domains.mjs) answer the
// page's routes with fixture data and keep state where a flow needs it; this file wires them
// together: routing, authentication and the controls a test drives it with (recorded requests,
// failures, scripted answers, held answers, reset).
//
// Browser requests authenticate with the session cookie and must carry the admin marker on every
// state-changing request; the importer companion sends "Authorization: Bearer <sessionToken>".
//
// As a program: node server.mjs [--port N]   prints {"origin": "..."} on one line, then serves.
// Control routes: GET /__panel/requests, POST /__panel/fail {method, path, status, body, times, after},
// POST /__panel/script {method, path, answers}, POST /__panel/reset.
import { randomBytes } from "node:crypto";
import { createServer } from "node:http";
import { fileURLToPath } from "node:url";
import { carriesMarker, error, json, markerMissing, notFound } from "./common.mjs";
import * as DOMAINS from "./domains.mjs";
import { sessionCaller } from "./domains/session.mjs";
import { initialState } from "./fixtures.mjs";

export { ADMIN_MARKER, PENDING_COOKIE, SESSION_COOKIE } from "./common.mjs";
export { EXECUTION_RUN_SEEDS, seedExecutionRun } from "./domains/proposals.mjs";

const ADMIN_PREFIX = "/api/admin/";

// One table of every domain's routes, each with its answer. A repeated route, or a handler or
// fixture that answers no route of its own domain, is a slip of the domain's author, caught when
// the server loads.
function compileRoutes(domains) {
  const table = [];
  const names = new Set();
  const shapes = new Set();
  for (const [domainName, domain] of Object.entries(domains)) {
    const own = new Set();
    for (const [name, method, pattern, wraps] of domain.ROUTES) {
      if (names.has(name)) throw new Error(`stand-in panel: route ${name} of domain ${domainName} is named twice`);
      names.add(name);
      own.add(name);
      // Two routes of one shape would leave the second unreachable.
      const shape = `${method} ${pattern.replace(/:[^/]+/g, ":")}`;
      if (shapes.has(shape)) throw new Error(`stand-in panel: route ${name} of domain ${domainName} repeats ${shape}`);
      shapes.add(shape);
      const handler = domain.HANDLERS?.[name];
      const fixtures = domain.FIXTURES ?? {};
      const answer = handler ?? (name in fixtures ? () => json(200, fixtures[name]) : () => json(200, wraps ? { [wraps]: [] } : {}));
      const segments = pattern.split("/");
      table.push({ name, method, pattern, answer, segments, literals: segments.filter((s) => !s.startsWith(":")).length });
    }
    for (const name of [...Object.keys(domain.HANDLERS ?? {}), ...Object.keys(domain.FIXTURES ?? {})]) {
      if (!own.has(name)) throw new Error(`stand-in panel: ${name} of domain ${domainName} answers no route of that domain`);
    }
  }
  return table;
}

const TABLE = compileRoutes(DOMAINS);

// Matches raw (still percent-encoded) path segments, so an encoded "/" stays inside its segment.
// The route with more literal segments wins, then the one that names the verb over "*".
function matchRoute(method, pathname) {
  const parts = pathname.split("/");
  const rank = (route) => route.literals * 2 + (route.method === method ? 1 : 0);
  let best = null;
  for (const route of TABLE) {
    if ((route.method !== method && route.method !== "*") || route.segments.length !== parts.length) continue;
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
    if (ok && (!best || rank(route) > rank(best.route))) best = { route, params };
  }
  return best;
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

// Controls name a route by verb and path without its query; a mistake there would never match,
// so it is refused at once.
function checkTarget(method, path) {
  if (typeof method !== "string" || typeof path !== "string" || !path.startsWith("/") || path.includes("?")) {
    throw new TypeError(`stand-in panel: a control names a verb and a path without query, not ${JSON.stringify([method, path])}`);
  }
}

function checkStatus(status) {
  if (!Number.isInteger(status) || status < 200 || status > 599) throw new TypeError(`stand-in panel: no answer has the status ${JSON.stringify(status)}`);
}

export function createPanelServer() {
  let state = initialState();
  const requests = [];
  // Answers set by failOn and script, taken in the order they were set, before the route's own.
  const overrides = [];
  const holds = [];
  // Routes whose own answer goes out reshaped (malformOn).
  const reshapes = [];

  // 43 characters: the page takes a verification challenge only with a token of at least 32.
  const newToken = () => randomBytes(32).toString("base64url");
  const newId = (prefix) => `${prefix}-${state.nextId++}`;

  function route(request, url, body) {
    const context = { state, request, query: url.searchParams, body, newId, newToken };
    if (url.pathname.startsWith(ADMIN_PREFIX)) {
      const who = sessionCaller(state, request);
      if (!who) return error(401, "Sessão expirada. Entre novamente.", "session_expired");
      if (who.viaCookie && request.method !== "GET" && !carriesMarker(request)) return markerMissing();
      context.who = who;
    }
    const found = matchRoute(request.method, url.pathname);
    if (!found) return notFound();
    return found.route.answer({ ...context, params: found.params });
  }

  function takeOverride(method, path) {
    for (const override of overrides) {
      if (override.method !== method || override.path !== path || override.remaining <= 0) continue;
      // A failure set to start later lets this call through to what comes after it.
      if (override.passing > 0) {
        override.passing--;
        continue;
      }
      override.remaining--;
      return override.answer;
    }
    return undefined;
  }

  function reshaped(method, path, answer) {
    const reshape = reshapes.find((r) => r.method === method && r.path === path && r.remaining > 0);
    if (!reshape || answer.body === undefined) return answer;
    reshape.remaining--;
    return { ...answer, body: reshape.reshape(structuredClone(answer.body)) };
  }

  function control(request, url) {
    const order = () => JSON.parse(request.body.toString("utf8") || "{}");
    const at = `${request.method} ${url.pathname}`;
    try {
      if (at === "GET /__panel/requests") return json(200, { requests: panel.requests });
      if (at === "POST /__panel/fail") {
        const { method, path, status, body, times, after } = order();
        panel.failOn(method, path, { status, body, times, after });
        return { status: 204 };
      }
      if (at === "POST /__panel/script") {
        const { method, path, answers } = order();
        panel.script(method, path, answers);
        return { status: 204 };
      }
      if (at === "POST /__panel/reset") {
        panel.reset();
        return { status: 204 };
      }
    } catch (fault) {
      if (fault instanceof SyntaxError || fault instanceof TypeError) return error(400, fault.message, "invalid_control");
      throw fault;
    }
    return notFound();
  }

  const panel = {
    requests,
    get state() {
      return state;
    },
    // Answer `status` (with `body`) for method and path (without query), `times` times or always,
    // once the first `after` calls (default none) have gone through.
    failOn(method, path, { status = 500, body = { message: "Falha simulada do servidor." }, times = Infinity, after = 0 } = {}) {
      checkTarget(method, path);
      checkStatus(status);
      if (!Number.isInteger(after) || after < 0) throw new TypeError(`stand-in panel: a failure starts after a whole number of calls, not ${JSON.stringify(after)}`);
      overrides.push({ method: method.toUpperCase(), path, answer: json(status, body), remaining: times, passing: after });
    },
    // Each request to method and path (without query) takes the next of `answers` ({status, body,
    // headers?}); once they are used up the route answers as usual again.
    script(method, path, answers) {
      checkTarget(method, path);
      if (!Array.isArray(answers)) throw new TypeError("stand-in panel: scripted answers come as a list");
      for (const answer of answers) checkStatus(answer?.status);
      for (const { status, body, headers = {} } of answers) {
        overrides.push({ method: method.toUpperCase(), path, answer: json(status, body, headers), remaining: 1 });
      }
    },
    // The route's own answer to method and path (without query) with its body passed through
    // `reshape` (given a copy), `times` times or always: a malformed answer of the right status.
    malformOn(method, path, reshape, { times = Infinity } = {}) {
      checkTarget(method, path);
      if (typeof reshape !== "function") throw new TypeError("stand-in panel: a malformed answer is made by a function of the route's own body");
      reshapes.push({ method: method.toUpperCase(), path, reshape, remaining: times });
    },
    // Holds the answers to method and path (without query) until the returned release is called,
    // so a test can see what the page shows while a request is on its way.
    holdOn(method, path) {
      checkTarget(method, path);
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
    // Every domain's state afresh, and no recorded requests, failures, scripts or holds.
    reset() {
      state = initialState();
      requests.length = 0;
      overrides.length = 0;
      reshapes.length = 0;
      holds.length = 0;
    },
    // Handles one request given as {method, path, headers, body: Buffer}; false when the path
    // is neither the API nor a control route.
    handle(request, response) {
      const url = new URL(request.path, "http://127.0.0.1");
      if (url.pathname.startsWith("/__panel/")) {
        send(response, control(request, url));
        return true;
      }
      if (!url.pathname.startsWith("/api/")) return false;
      const body = parseBody(request);
      requests.push({
        method: request.method,
        path: request.path,
        query: Object.fromEntries(url.searchParams),
        headers: { ...request.headers },
        body: body ?? (request.body.length > 0 ? request.body.toString("latin1") : null),
      });
      // Decided when the answer goes out, so a held request sees what was set meanwhile.
      const answer = () => send(response, takeOverride(request.method, url.pathname) ?? reshaped(request.method, url.pathname, route(request, url, body)));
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
      if (!panel.handle(request, response)) send(response, notFound());
    });
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    panel,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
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
