// The stand-in panel server as another process uses it: started as a program, driven over HTTP
// with a bearer token (as the stand-in importer companion does) and through its control routes.
import { spawn, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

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

async function api(method: string, path: string, options: { token?: string; body?: unknown } = {}) {
  const headers: Record<string, string> = {};
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  const response = await fetch(origin + path, {
    method,
    headers,
    body: options.body === undefined ? undefined : JSON.stringify(options.body),
  });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : undefined };
}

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
    expect(await api("POST", "/api/admin/proposals/prop-1/approve", { token })).toMatchObject({ status: 200, body: { proposal: { status: "approved" } } });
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

  it("stops on SIGTERM", async () => {
    child.kill("SIGTERM");
    const [code] = await once(child, "exit");
    expect(code).toBe(0);
  });
});
