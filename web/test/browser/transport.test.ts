// The transport and file helpers in Chromium: the browser kind against a real HTTP server, the
// desktop kind against a stand-in bridge injected before the page's scripts.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { installFakeBridge, type FakeBridgeScript } from "../support/fake-bridge";
import { startStaticServer, type RecordedRequest, type StaticServer } from "../support/static-server";

const harnessDir = inject("harnessDir");
const MARKER = "x-quorvane-admin";

let browser: Browser;
let server: StaticServer;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: harnessDir });
});

afterAll(async () => {
  await server?.close();
});

async function openHarness(bridge?: FakeBridgeScript): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ acceptDownloads: true });
  if (bridge) await context.addInitScript(installFakeBridge, bridge);
  const page = await context.newPage();
  await page.goto(server.origin + "/");
  await page.waitForFunction(() => document.documentElement.dataset.harnessReady === "1");
  return { context, page };
}

// Runs a transport operation in the page and gives {ok} or {err} with the ApiError's fields.
type Settled = { ok?: unknown; err?: Record<string, unknown> };
function run(page: Page, source: string): Promise<Settled> {
  return page.evaluate((code) => {
    const operation = new Function("qv", "t", `return (${code});`);
    return window.qv.settle(Promise.resolve().then(() => operation(window.qv, window.qv.getTransport())));
  }, source) as Promise<Settled>;
}

const lastRequest = (prefix: string): RecordedRequest => {
  const found = server.requestsTo(prefix);
  expect(found.length, `a request to ${prefix}`).toBeGreaterThan(0);
  return found[found.length - 1];
};

const coreRequests = () => server.requests.filter((r) => /\/assets\/core-[\w-]{8}\.js$/.test(r.path));

describe("browser transport", () => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await openHarness());
    await context.addCookies([{ name: "quorvane_session", value: "s1", url: server.origin }]);
  });
  afterAll(() => context?.close());
  beforeEach(() => server.clearAnswers());

  it("is chosen outside the desktop window", async () => {
    expect(await page.evaluate(() => [window.qv.isDesktopShell(), window.qv.getTransport().kind])).toEqual([false, "browser"]);
  });

  // Each call as the exact HTTP request it makes.
  const shapes = [
    { name: "GET", call: `t.request("GET", "/api/admin/accounts?limit=5")`, method: "GET", path: "/api/admin/accounts?limit=5", body: undefined },
    { name: "POST with body", call: `t.request("POST", "/api/admin/proposals", { kind: "pause", ids: [1] })`, method: "POST", path: "/api/admin/proposals", body: { kind: "pause", ids: [1] } },
    { name: "POST with null body", call: `t.request("POST", "/api/admin/sync", null)`, method: "POST", path: "/api/admin/sync", body: null },
    { name: "DELETE without body", call: `t.request("DELETE", "/api/admin/tags/7")`, method: "DELETE", path: "/api/admin/tags/7", body: undefined },
    {
      name: "login sends no server",
      call: `t.login({ server: "https://painel.example", workspace: "acme", username: "ana", password: "s3nha" })`,
      method: "POST",
      path: "/api/desktop/session",
      body: { workspace: "acme", username: "ana", password: "s3nha" },
    },
    { name: "verification code", call: `t.verifyLoginTotp({ server: "https://x", sessionToken: "tok", code: "123456" })`, method: "POST", path: "/api/desktop/session/totp", body: { code: "123456" } },
    { name: "logout", call: `t.logout()`, method: "DELETE", path: "/api/desktop/session", body: undefined },
  ];

  it.each(shapes)("$name", async ({ call, method, path, body }) => {
    server.answer(method, path, { status: 200, headers: { "Content-Type": "application/json" }, body: '{"ok":true}' });
    expect(await run(page, call)).toEqual({ ok: { ok: true } });
    const sent = lastRequest(path);
    expect(sent.method).toBe(method);
    expect(sent.path).toBe(path);
    expect(sent.headers.accept).toBe("application/json");
    expect(sent.headers[MARKER]).toBe(method === "GET" ? undefined : "1");
    expect(sent.headers["content-type"]).toBe(body === undefined ? undefined : "application/json");
    expect(sent.body.length === 0 ? undefined : JSON.parse(sent.body.toString("utf8"))).toEqual(body);
    expect(sent.headers.cookie).toContain("quorvane_session=s1");
  });

  const longText = "é".repeat(300) + "x".repeat(300);
  const answers = [
    { name: "500 with a body that is not JSON", answer: { status: 500, body: "<html>boom</html>" }, expected: { err: { name: "ApiError", isApiError: true, message: "Erro desconhecido.", status: 500 } } },
    {
      name: "422 with the server's error",
      answer: { status: 422, body: JSON.stringify({ message: "Período inválido.", error: "invalid_period", details: { field: "from" }, status: 200 }) },
      expected: { err: { name: "ApiError", isApiError: true, message: "Período inválido.", status: 422, code: "invalid_period", details: { field: "from" } } },
    },
    { name: "404 with a list", answer: { status: 404, body: '["x"]' }, expected: { err: { name: "ApiError", isApiError: true, message: "Erro desconhecido.", status: 404 } } },
    { name: "200 with text that is not JSON", answer: { status: 200, body: longText }, expected: { ok: { message: longText.slice(0, 500) } } },
    { name: "200 empty", answer: { status: 200, body: "" }, expected: { ok: undefined } },
    { name: "204", answer: { status: 204 }, expected: { ok: undefined } },
    { name: "201 with JSON", answer: { status: 201, body: "[1,2]" }, expected: { ok: [1, 2] } },
    { name: "dropped connection", answer: { destroy: true }, expected: { err: { name: "ApiError", isApiError: true, message: "Failed to fetch" } } },
  ];

  it.each(answers)("$name", async ({ answer, expected }) => {
    server.answer("GET", "/api/admin/probe", answer);
    expect(await run(page, `t.request("GET", "/api/admin/probe")`)).toEqual(expected);
  });

  it("turns a sign-in that needs the verification code into mfa_required", async () => {
    const user = { id: "u1", displayName: "Ana" };
    server.answer("POST", "/api/desktop/session", {
      status: 200,
      body: JSON.stringify({ mfaRequired: true, sessionToken: "pending", expiresAt: "2026-01-01T00:00:00Z", user, consultancy: { name: "Acme" } }),
    });
    expect(await run(page, `t.login({ server: "", workspace: "acme", username: "ana", password: "x" })`)).toEqual({
      err: {
        name: "ApiError",
        isApiError: true,
        message: "Verificação em duas etapas necessária.",
        status: 401,
        code: "mfa_required",
        details: { sessionToken: "pending", expiresAt: "2026-01-01T00:00:00Z", user, consultancy: { name: "Acme" } },
      },
    });
  });

  it.each([
    ["application/pdf", "application/pdf"],
    ["", "application/octet-stream"],
  ])("sends a chat attachment of type %j as a multipart form", async (mimeType, partType) => {
    const path = "/api/admin/ai/chat/threads/th-9/attachments";
    server.answer("POST", path, { status: 201, body: '{"id":"att-1"}' });
    const call = `t.request("POST", "${path}", { filename: "nota fiscal.pdf", mimeType: "${mimeType}", dataBase64: "JVBERi0xLjcK/w==" })`;
    expect(await run(page, call)).toEqual({ ok: { id: "att-1" } });
    const sent = lastRequest(path);
    expect(sent.headers["content-type"]).toMatch(/^multipart\/form-data; boundary=/);
    expect(sent.headers.accept).toBe("application/json");
    expect(sent.headers[MARKER]).toBe("1");
    const text = sent.body.toString("latin1");
    expect(text).toContain('Content-Disposition: form-data; name="file"; filename="nota fiscal.pdf"');
    expect(text).toContain(`Content-Type: ${partType}\r\n\r\n%PDF-1.7\n\xff\r\n`);
  });

  it("sends other attachment bodies as JSON", async () => {
    const path = "/api/admin/ai/chat/threads/th-9/attachments";
    server.answer("POST", path, { status: 200, body: "{}" });
    await run(page, `t.request("POST", "${path}", { filename: "a.txt", mimeType: "text/plain" })`);
    expect(lastRequest(path).headers["content-type"]).toBe("application/json");
  });

  it("reads a chat stream whose events are split across reads", async () => {
    const path = "/api/admin/ai/chat/threads/th%2F1%3Fx/messages/stream";
    const stream =
      'data: {"type":"tool_call_started","name":"vendas"}\n\n' +
      'data: {"type":"text_delta","text":"Olá, ação"}\r\n\r\n' +
      "data: quebrado\n\n" +
      'data: {"type":"done"}\ndata: {"type":"extra"}\n\n' +
      'data: {"type":"unfinished"}';
    const bytes = Buffer.from(stream, "utf8");
    // Cut inside the JSON, inside "ç" (two bytes), and between the \r and \n of a block end.
    const cuts = [10, stream.indexOf("ação") + 2 + 1, Buffer.byteLength(stream.slice(0, stream.indexOf("\r\n\r\n") + 1)), bytes.length - 20];
    const chunks = [0, ...cuts].map((start, i) => bytes.subarray(start, [...cuts, bytes.length][i]));
    server.answer("POST", path, { status: 200, headers: { "Content-Type": "text/event-stream" }, chunks, chunkDelayMs: 40 });
    const events = await page.evaluate(async () => {
      const received: unknown[] = [];
      const result = await window.qv.settle(
        window.qv.getTransport().streamChat("th/1?x", { message: "oi", mode: "pro" }, (e) => received.push(e)),
      );
      return { result, received };
    });
    expect(events).toEqual({
      result: { ok: undefined },
      received: [{ type: "tool_call_started", name: "vendas" }, { type: "text_delta", text: "Olá, ação" }, { type: "done" }],
    });
    const sent = lastRequest(path);
    expect(sent.headers.accept).toBe("text/event-stream");
    expect(sent.headers["content-type"]).toBe("application/json");
    expect(sent.headers[MARKER]).toBe("1");
    expect(JSON.parse(sent.body.toString())).toEqual({ message: "oi", mode: "pro" });
  });

  it.each([
    ["an answer without a body", { status: 204 }, { message: "O Quorvane não retornou um stream de eventos." }],
    ["a refused stream", { status: 402, body: '{"message":"Sem créditos.","code":"ai_credits_insufficient"}' }, { message: "Sem créditos.", status: 402, code: "ai_credits_insufficient" }],
  ])("fails a chat stream with %s", async (_name, answer, expected) => {
    server.answer("POST", "/api/admin/ai/chat/threads/t1/messages/stream", answer);
    const settled = await run(page, `t.streamChat("t1", {}, () => {})`);
    expect(settled.err).toMatchObject({ isApiError: true, ...expected });
  });

  it.each([
    ["importReferences({}, () => {})", "Importar referências locais"],
    ["prepareBrainDirectory(null)", "Preparar a pasta do Brain"],
    ['brainStatus("/b")', "Ler o status do Brain local"],
    ['provisionBrain({ server: "", credential: "", brainPath: "", deviceName: "" })', "Instalação do Brain"],
    ['updateBrain("/b")', "Atualização do Brain"],
    ['openLocalFolder("/d")', "Abrir uma pasta local"],
    ['chatFolderScan("/d")', "Ler uma pasta local"],
    ['chatFolderRead("/d")', "Ler uma pasta local"],
  ])("%s is a desktop feature", async (call, feature) => {
    const before = server.requests.length;
    expect(await run(page, `t.${call}`)).toEqual({
      err: { name: "ApiError", isApiError: true, message: `${feature} só está disponível no Quorvane Desktop instalado.` },
    });
    expect(server.requests.length).toBe(before);
  });

  it("reports no companions and never blocks on them", async () => {
    expect(await run(page, "t.companionStatus()")).toEqual({ ok: [] });
    expect(await run(page, 't.ensureCompanion("importer", () => {})')).toEqual({ ok: undefined });
  });

  it("downloads files with the type of their extension and releases the address later", async () => {
    await page.evaluate(() => {
      const log: { type?: string; url?: string; at: number; revoked?: number }[] = [];
      const create = URL.createObjectURL.bind(URL);
      const revoke = URL.revokeObjectURL.bind(URL);
      URL.createObjectURL = (blob: Blob) => {
        const url = create(blob);
        log.push({ type: blob.type, url, at: performance.now() });
        return url;
      };
      URL.revokeObjectURL = (url: string) => {
        const entry = log.find((e) => e.url === url);
        if (entry) entry.revoked = performance.now() - entry.at;
        revoke(url);
      };
      (window as unknown as { __blobs: typeof log }).__blobs = log;
    });
    const cases = [
      ["vendas.csv", "text/csv;charset=utf-8"],
      ["LEIAME", "application/octet-stream"],
    ] as const;
    for (const [name, type] of cases) {
      const [download] = await Promise.all([page.waitForEvent("download"), page.evaluate((n) => window.qv.saveText(n, "ação;1\n"), name)]);
      expect(download.suggestedFilename()).toBe(name);
      const stream = await download.createReadStream();
      const parts: Buffer[] = [];
      for await (const part of stream) parts.push(part as Buffer);
      expect(Buffer.concat(parts).toString("utf8")).toBe("ação;1\n");
      expect(await page.evaluate(() => (window as unknown as { __blobs: { type: string }[] }).__blobs.at(-1)?.type)).toBe(type);
    }
    await page.waitForFunction(() => (window as unknown as { __blobs: { revoked?: number }[] }).__blobs.every((b) => b.revoked !== undefined));
    const revokedAfter = await page.evaluate(() => (window as unknown as { __blobs: { revoked: number }[] }).__blobs.map((b) => b.revoked));
    for (const ms of revokedAfter) expect(ms).toBeGreaterThanOrEqual(1990);
  });

  it("reads a chosen file as base64", async () => {
    await page.setInputFiles("#file", { name: "a.bin", mimeType: "application/octet-stream", buffer: Buffer.from([0, 1, 2, 250, 255]) });
    const base64 = await page.evaluate(() => window.qv.readFileAsBase64((document.getElementById("file") as HTMLInputElement).files![0]));
    expect(base64).toBe(Buffer.from([0, 1, 2, 250, 255]).toString("base64"));
  });

  it("opens outside links in a new tab without opener or referrer", async () => {
    const opened = await page.evaluate(async () => {
      const calls: unknown[][] = [];
      const original = window.open;
      window.open = (...args: unknown[]) => {
        calls.push(args);
        return null;
      };
      await window.qv.openExternalUrl("https://painel.example/terms");
      window.open = original;
      return calls;
    });
    expect(opened).toEqual([["https://painel.example/terms", "_blank", "noopener,noreferrer"]]);
  });

  it("never loads the bridge module", () => {
    expect(coreRequests()).toEqual([]);
  });
});

describe("desktop transport when the bridge module fails to load", () => {
  it("fails the call with an ApiError and loads the module again on the next call", async () => {
    const core = readdirSync(join(harnessDir, "assets")).find((name) => /^core-[\w-]{8}\.js$/.test(name));
    server.answer("GET", `/assets/${core}`, { destroy: true });
    const { context, page } = await openHarness({ answers: { desktop_api: { ok: 1 } } });
    try {
      const first = await run(page, `t.request("GET", "/api/admin/identity")`);
      expect(first.err).toMatchObject({ name: "ApiError", isApiError: true });
      server.clearAnswers();
      expect(await run(page, `t.request("GET", "/api/admin/identity")`)).toEqual({ ok: 1 });
    } finally {
      server.clearAnswers();
      await context.close();
    }
  });
});

describe("desktop transport over the injected bridge", () => {
  let context: BrowserContext;
  let page: Page;
  const bridge: FakeBridgeScript = {
    answers: {
      desktop_api: { ok: { accounts: [] } },
      desktop_chat_stream: { ok: null, events: [{ type: "text_delta", text: "a" }, { type: "done" }] },
      brain_status: { err: { message: "Baixe o Brain.", code: "companion_required", details: { companion: "brain", label: "Brain", downloadBytes: 123 } } },
      "plugin:dialog|save": { ok: "/home/ana/vendas.csv" },
    },
  };

  beforeAll(async () => {
    ({ context, page } = await openHarness(bridge));
  });
  afterAll(() => context?.close());

  const calls = () => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: unknown[] }).__fakeBridgeCalls.splice(0));

  it("loads the bridge module only on first use", async () => {
    const before = coreRequests().length;
    expect(await page.evaluate(() => [window.qv.isDesktopShell(), window.qv.getTransport().kind])).toEqual([true, "desktop"]);
    expect(coreRequests().length).toBe(before);
    expect(await run(page, `t.request("GET", "/api/admin/accounts")`)).toEqual({ ok: { accounts: [] } });
    expect(coreRequests().length).toBe(before + 1);
    await run(page, `t.request("POST", "/api/admin/x", null)`);
    expect(coreRequests().length).toBe(before + 1);
    expect(await calls()).toEqual([
      { cmd: "desktop_api", args: { method: "GET", path: "/api/admin/accounts" } },
      { cmd: "desktop_api", args: { method: "POST", path: "/api/admin/x", body: null } },
    ]);
  });

  it("hands a channel to a stream and delivers its events in order", async () => {
    const received = await page.evaluate(async () => {
      const events: unknown[] = [];
      await window.qv.getTransport().streamChat("t-1", { message: "oi" }, (e) => events.push(e));
      return events;
    });
    expect(received).toEqual([{ type: "text_delta", text: "a" }, { type: "done" }]);
    expect(await calls()).toEqual([
      { cmd: "desktop_chat_stream", args: { threadId: "t-1", message: "oi", onEvent: { __channel: expect.any(Number) } } },
    ]);
  });

  it("keeps a command error's message, code and details", async () => {
    expect(await run(page, `t.brainStatus("/b")`)).toEqual({
      err: {
        name: "ApiError",
        isApiError: true,
        message: "Baixe o Brain.",
        code: "companion_required",
        details: { companion: "brain", label: "Brain", downloadBytes: 123 },
      },
    });
    await calls();
  });

  it("saves through the shell's dialog and file writer", async () => {
    await page.evaluate(() => window.qv.saveText("vendas.csv", "a;b\n"));
    expect(await calls()).toEqual([
      { cmd: "plugin:dialog|save", args: { options: { defaultPath: "vendas.csv", filters: [{ name: "CSV", extensions: ["csv"] }] } } },
      { cmd: "plugin:fs|write_file", args: { path: "/home/ana/vendas.csv", data: Buffer.from("a;b\n").toString("base64") } },
    ]);
  });
});
