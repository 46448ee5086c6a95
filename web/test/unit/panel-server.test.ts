// The stand-in panel server as another process uses it: started as a program, driven over HTTP
// with a bearer token (as the stand-in importer companion does) and through its control routes;
// then in-process, as the browser tests mount it.
import { spawn, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createPanelServer, startPanelServer, type PanelServer } from "../../../tests/fakes/panel/server.mjs";

const serverPath = fileURLToPath(new URL("../../../tests/fakes/panel/server.mjs", import.meta.url));

let child: ChildProcess;
let origin: string;

beforeAll(async () => {
  child = spawn(process.execPath, [serverPath, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const [line] = await once(createInterface({ input: child.stdout! }), "line");
  origin = JSON.parse(line).origin;
});

afterAll(() => {
  if (child.exitCode === null) child.kill("SIGKILL");
});

interface CallOptions {
  token?: string;
  body?: unknown;
  headers?: Record<string, string>;
  at?: string;
}

async function api(method: string, path: string, options: CallOptions = {}) {
  const headers: Record<string, string> = { ...options.headers };
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  const text = typeof options.body === "string";
  if (options.body !== undefined && !text) headers["Content-Type"] = "application/json";
  const response = await fetch((options.at ?? origin) + path, {
    method,
    headers,
    body: options.body === undefined ? undefined : text ? (options.body as string) : JSON.stringify(options.body),
  });
  const answer = await response.text();
  const isJson = response.headers.get("content-type")?.startsWith("application/json");
  return { status: response.status, body: answer ? (isJson ? JSON.parse(answer) : answer) : undefined };
}

const signIn = async (username: string, password: string, at?: string) =>
  (await api("POST", "/api/desktop/session", { at, body: { workspace: "aurora", username, password } })).body.sessionToken as string;

const TWO_ACCOUNTS = { accounts: [expect.objectContaining({ id: "acc-1" }), expect.objectContaining({ id: "acc-2" })] };

describe("stand-in panel server program", () => {
  it("listens on loopback only", () => {
    expect(origin).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
  });

  it("signs in with the verification-code step and answers with the bearer token", async () => {
    const first = await api("POST", "/api/desktop/session", { body: { workspace: "aurora", username: "bruno", password: "senha-do-bruno" } });
    expect(first).toMatchObject({ status: 200, body: { mfaRequired: true, user: { id: "user-bruno" } } });
    // A pending session is not a session.
    expect((await api("GET", "/api/admin/identity", { token: first.body.sessionToken })).status).toBe(401);
    const verified = await api("POST", "/api/desktop/session/totp", { body: { sessionToken: first.body.sessionToken, code: "123456" } });
    expect(verified.status).toBe(200);
    const token = verified.body.sessionToken;
    // The companion needs no admin marker: it is not a browser.
    expect(await api("POST", "/api/admin/proposals/prop-1/approve", { token })).toMatchObject({ status: 200, body: { status: "approved" } });
    expect(await api("GET", "/api/admin/identity", { token })).toMatchObject({ status: 200, body: { user: { role: "admin" } } });
  });

  it("fails a path when told to, records requests, and resets", async () => {
    const login = await api("POST", "/api/desktop/session", { body: { workspace: "aurora", username: "ana", password: "senha-da-ana" } });
    const token = login.body.sessionToken;
    expect((await api("POST", "/__panel/fail", { body: { method: "GET", path: "/api/admin/accounts", status: 502, times: 1 } })).status).toBe(204);
    expect(await api("GET", "/api/admin/accounts", { token })).toEqual({ status: 502, body: { message: "Falha simulada do servidor." } });
    expect((await api("GET", "/api/admin/accounts", { token })).body.accounts).toHaveLength(2);
    expect((await api("GET", "/api/admin/no-such-route", { token })).status).toBe(404);

    const recorded = (await api("GET", "/__panel/requests")).body.requests.map((r: { method: string; path: string }) => `${r.method} ${r.path}`);
    expect(recorded.slice(-3)).toEqual(["GET /api/admin/accounts", "GET /api/admin/accounts", "GET /api/admin/no-such-route"]);

    expect((await api("POST", "/__panel/reset")).status).toBe(204);
    expect((await api("GET", "/__panel/requests")).body.requests).toEqual([]);
    expect((await api("GET", "/api/admin/identity", { token })).status).toBe(401);
  });

  // Each case sets its answers through the control routes, then asks GET /api/admin/accounts.
  it.each([
    {
      name: "scripted answers are taken in turn, whatever the query, then the route answers as usual",
      orders: [["script", { method: "GET", path: "/api/admin/accounts", answers: [{ status: 503, body: { message: "Manutenção." } }, { status: 200, body: { accounts: [] } }] }]],
      answers: [
        [503, { message: "Manutenção." }],
        [200, { accounts: [] }],
        [200, TWO_ACCOUNTS],
      ],
    },
    {
      name: "a failure answers its status and body the given number of times",
      orders: [["fail", { method: "get", path: "/api/admin/accounts", status: 403, body: { code: "invalid_password" }, times: 2 }]],
      answers: [
        [403, { code: "invalid_password" }],
        [403, { code: "invalid_password" }],
        [200, TWO_ACCOUNTS],
      ],
    },
    {
      name: "failures and scripts answer in the order they were set",
      orders: [
        ["fail", { method: "GET", path: "/api/admin/accounts", status: 429, times: 1 }],
        ["script", { method: "GET", path: "/api/admin/accounts", answers: [{ status: 204 }] }],
        ["fail", { method: "GET", path: "/api/admin/accounts", status: 502, times: 1 }],
      ],
      answers: [
        [429, { message: "Falha simulada do servidor." }],
        [204, undefined],
        [502, { message: "Falha simulada do servidor." }],
        [200, TWO_ACCOUNTS],
      ],
    },
  ] as const)("$name", async ({ orders, answers }) => {
    expect((await api("POST", "/__panel/reset")).status).toBe(204);
    const token = await signIn("ana", "senha-da-ana");
    for (const [control, order] of orders) expect((await api("POST", `/__panel/${control}`, { body: order })).status).toBe(204);
    const got = [];
    for (let i = 0; i < answers.length; i++) {
      const { status, body } = await api("GET", `/api/admin/accounts${i % 2 ? "?page=2" : ""}`, { token });
      got.push([status, body]);
    }
    expect(got).toEqual(answers);
  });

  it("refuses a control order it could never apply, and sets nothing from it", async () => {
    expect((await api("POST", "/__panel/reset")).status).toBe(204);
    const token = await signIn("ana", "senha-da-ana");
    const accounts = "/api/admin/accounts";
    const orders: [string, unknown][] = [
      ["fail", "{not json"],
      ["fail", { path: accounts, status: 500 }],
      ["fail", { method: "GET", path: `${accounts}?page=2`, status: 500 }],
      ["fail", { method: "GET", path: accounts, status: "500" }],
      ["script", { method: "GET", path: accounts }],
      ["script", { method: "GET", path: accounts, answers: { status: 500 } }],
      // One bad answer refuses the whole list.
      ["script", { method: "GET", path: accounts, answers: [{ status: 500 }, { body: {} }] }],
      ["script", { method: "GET", path: accounts, answers: [{ status: 99 }] }],
    ];
    for (const [control, order] of orders) {
      const headers = typeof order === "string" ? { "Content-Type": "application/json" } : undefined;
      expect(await api("POST", `/__panel/${control}`, { body: order, headers }), JSON.stringify(order)).toMatchObject({ status: 400, body: { code: "invalid_control" } });
    }
    expect(await api("GET", accounts, { token })).toEqual({ status: 200, body: TWO_ACCOUNTS });
  });

  it("records each request's method, path, query and parsed body", async () => {
    expect((await api("POST", "/__panel/reset")).status).toBe(204);
    const token = await signIn("ana", "senha-da-ana");
    await api("POST", "/api/admin/proposals/approve-selected?dry=1&x=a%20b", { token, body: { currentPassword: "senha-da-ana", proposalIds: ["prop-1"] } });
    await api("POST", "/api/signup", { body: "texto solto", headers: { "Content-Type": "text/plain" } });
    const { requests } = (await api("GET", "/__panel/requests")).body;
    expect(requests.map(({ headers: _headers, ...r }: Record<string, unknown>) => r)).toEqual([
      { method: "POST", path: "/api/desktop/session", query: {}, body: { workspace: "aurora", username: "ana", password: "senha-da-ana" } },
      { method: "POST", path: "/api/admin/proposals/approve-selected?dry=1&x=a%20b", query: { dry: "1", x: "a b" }, body: { currentPassword: "senha-da-ana", proposalIds: ["prop-1"] } },
      { method: "POST", path: "/api/signup", query: {}, body: "texto solto" },
    ]);
    expect(requests[1].headers.authorization).toBe(`Bearer ${token}`);
  });

  it("routes public paths, sessions and the admin marker as the panel does", async () => {
    expect((await api("POST", "/__panel/reset")).status).toBe(204);
    const token = await signIn("ana", "senha-da-ana");
    const cookie = { Cookie: `quorvane_session=${token}` };
    const cases: [string, string, CallOptions, number, unknown][] = [
      ["GET", "/api/signup/plans", {}, 200, { plans: [expect.objectContaining({ planCode: "essencial" })] }],
      ["POST", "/api/signup", { body: { email: "dora@boreal.com.br" } }, 201, { ok: true, email: "dora@boreal.com.br" }],
      ["GET", "/api/desktop/session", {}, 405, { message: "Método não permitido." }],
      ["PUT", "/api/desktop/session", {}, 405, { message: "Método não permitido." }],
      ["GET", "/api/desktop/session/totp", {}, 404, { message: "Rota não encontrada.", code: "not_found" }],
      ["GET", "/api/elsewhere", {}, 404, { message: "Rota não encontrada.", code: "not_found" }],
      ["GET", "/api/admin/no-such-route", {}, 401, expect.objectContaining({ code: "session_expired" })],
      ["GET", "/api/admin/no-such-route", { token }, 404, { message: "Rota não encontrada.", code: "not_found" }],
      ["GET", "/api/admin/identity", { headers: cookie }, 200, expect.objectContaining({ user: expect.objectContaining({ id: "user-ana" }) })],
      ["POST", "/api/admin/proposals/prop-1/reject", { headers: cookie }, 403, expect.objectContaining({ code: "admin_marker_required" })],
      [
        "POST",
        "/api/admin/proposals/prop-1/reject",
        { headers: { ...cookie, "X-Quorvane-Admin": "1" }, body: { reason: "Fora de hora", category: "not_right_now" } },
        200,
        { ok: true },
      ],
      ["GET", "/api/admin/ai/chat/threads", { token }, 200, { threads: expect.arrayContaining([expect.objectContaining({ id: "thread-1" })]) }],
      ["GET", "/api/admin/sync-center", { token }, 200, expect.objectContaining({ accounts: expect.any(Array) })],
      ["POST", "/api/admin/ai/chat/threads/t%2F1/messages/stream", { token, body: {} }, 200, expect.stringMatching(/^data: \{"type":"tool_call_started".*"type":"done"\}\n\n$/s)],
    ];
    for (const [method, path, options, status, body] of cases) {
      expect(await api(method, path, options), `${method} ${path}`).toEqual({ status, body });
    }
  });

  it("stops on SIGTERM", async () => {
    child.kill("SIGTERM");
    const [code] = await once(child, "exit");
    expect(code).toBe(0);
  });
});

describe("stand-in panel server in-process", () => {
  let panel: PanelServer;
  let at: string;
  let close: () => Promise<void>;

  beforeAll(async () => {
    ({ panel, origin: at, close } = await startPanelServer());
  });
  afterAll(() => close());
  beforeEach(() => panel.reset());

  it("answers a scripted answer without running the route, which runs once they are used up", async () => {
    const token = await signIn("ana", "senha-da-ana", at);
    panel.script("post", "/api/admin/proposals/prop-1/approve", [{ status: 409, body: { code: "invalid_proposal_status" }, headers: { "Retry-After": "1" } }]);
    const first = await fetch(`${at}/api/admin/proposals/prop-1/approve`, { method: "POST", headers: { Authorization: `Bearer ${token}` } });
    expect([first.status, first.headers.get("retry-after"), await first.json()]).toEqual([409, "1", { code: "invalid_proposal_status" }]);
    expect(panel.state.proposals.find((p) => p.id === "prop-1")?.status).toBe("pending");
    expect(await api("POST", "/api/admin/proposals/prop-1/approve", { at, token })).toMatchObject({ status: 200, body: { status: "approved" } });
  });

  it("reshapes the route's own answer as many times as told, then answers it whole", async () => {
    const token = await signIn("ana", "senha-da-ana", at);
    const whole = await api("GET", "/api/admin/accounts", { at, token });
    panel.malformOn("GET", "/api/admin/accounts", (body) => ({ accounts: body.accounts.map((a: { id: string }) => ({ ...a, id: 7 })) }), { times: 1 });
    const malformed = await api("GET", "/api/admin/accounts", { at, token });
    expect(malformed.status).toBe(200);
    expect(malformed.body.accounts.map((a: { id: unknown }) => a.id)).toEqual(whole.body.accounts.map(() => 7));
    // The copy was reshaped, not the state: the next answer is whole again.
    expect(await api("GET", "/api/admin/accounts", { at, token })).toEqual(whole);
    expect(() => panel.malformOn("GET", "/api/admin/accounts", {} as never)).toThrow(TypeError);
  });

  it("takes a held request's answer when it is released, so what was set meanwhile applies", async () => {
    const token = await signIn("ana", "senha-da-ana", at);
    const release = panel.holdOn("GET", "/api/admin/accounts");
    const held = api("GET", "/api/admin/accounts", { at, token });
    await expect.poll(() => panel.requests.length).toBe(2);
    panel.script("GET", "/api/admin/accounts", [{ status: 503, body: { message: "Manutenção." } }]);
    release();
    expect(await held).toEqual({ status: 503, body: { message: "Manutenção." } });
  });

  it("reset rebuilds every domain's state and forgets requests, failures, scripts and holds", async () => {
    const token = await signIn("ana", "senha-da-ana", at);
    const before = panel.state;
    await api("POST", "/api/admin/proposals/prop-1/approve", { at, token });
    panel.state.consultancy.requireTwoFactor = true;
    panel.state.accounts.pop();
    panel.failOn("GET", "/api/admin/identity", { status: 500 });
    panel.script("GET", "/api/signup/plans", [{ status: 503 }]);
    panel.holdOn("GET", "/api/signup/plans");

    // Fixture times follow the clock, so both states are made at the same instant.
    vi.useFakeTimers({ toFake: ["Date"], now: Date.now() });
    try {
      panel.reset();
      expect(panel.state).toEqual(createPanelServer().state);
    } finally {
      vi.useRealTimers();
    }
    expect(panel.requests).toEqual([]);
    expect(panel.state).not.toBe(before);
    // The old session is gone with the old state; a new one meets no failure, script or hold.
    expect((await api("GET", "/api/admin/identity", { at, token })).status).toBe(401);
    const fresh = await signIn("ana", "senha-da-ana", at);
    expect(await api("GET", "/api/admin/identity", { at, token: fresh })).toMatchObject({ status: 200, body: { totpEnrollmentRequired: false } });
    expect((await api("GET", "/api/signup/plans", { at })).status).toBe(200);
    expect(await api("GET", "/api/admin/accounts", { at, token: fresh })).toEqual({ status: 200, body: TWO_ACCOUNTS });
  });

  it("refuses in-process orders that could never match", () => {
    expect(() => panel.script("GET", "/api/admin/accounts?page=2", [{ status: 200 }])).toThrow(TypeError);
    expect(() => panel.failOn("GET", "/api/admin/accounts", { status: 1000 })).toThrow(TypeError);
    expect(() => panel.holdOn("GET", "api/admin/accounts")).toThrow(TypeError);
  });
});
