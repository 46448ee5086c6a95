// The panel API client in Chromium against the stand-in panel server: every method's exact
// request through the browser transport, results, the stateful flows, and a few methods through
// the desktop transport with the injected bridge.
import type { BrowserContext, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { installFakeBridge } from "../support/fake-bridge";
import { describe, expect, gotoHarness, it, type Harness } from "../support/fixture";
import { PATH_ONLY_CASES, QUERY_AND_BODY_CASES, type RequestCase } from "./panel-cases";

// Most cases share one page, and the panel's state with it, across a suite.
let harness: Harness;
let panel: PanelServer;

it.beforeAll(({ harness: shared }) => {
  harness = shared;
  panel = shared.panel;
  panel.reset();
});

async function openHarness(desktop = false): Promise<{ context: BrowserContext; page: Page }> {
  const context = await harness.browser.newContext();
  if (desktop) await context.addInitScript(installFakeBridge, {});
  const page = await context.newPage();
  await gotoHarness(page, harness.server.origin + "/");
  return { context, page };
}

type Settled = { ok?: unknown; err?: Record<string, unknown> };
function call(page: Page, source: string): Promise<Settled> {
  return page.evaluate((code) => {
    const operation = new Function("api", `return api.${code};`);
    return window.qv.settle(Promise.resolve().then(() => operation(window.qv.panelApi)));
  }, source) as Promise<Settled>;
}

const signIn = (page: Page, username: string, password: string) =>
  call(page, `login({ server: "", workspace: "aurora", username: "${username}", password: "${password}" })`);

describe("through the browser transport", () => {
  let context: BrowserContext;
  let page: Page;

  it.beforeAll(async () => {
    ({ context, page } = await openHarness());
    expect((await signIn(page, "ana", "senha-da-ana")).ok).toMatchObject({ user: { id: "user-ana" } });
  });
  it.afterAll(() => context?.close());

  it.each([...PATH_ONLY_CASES, ...QUERY_AND_BODY_CASES] as RequestCase[])("%s", async (source, method, path, body) => {
    const before = panel.requests.length;
    const settled = await call(page, source);
    const sent = panel.requests.slice(before);
    expect(sent, "one request").toHaveLength(1);
    expect({ method: sent[0].method, path: sent[0].path, body: sent[0].body }).toEqual({ method, path, body: body ?? null });
    const plain = path.startsWith("/api/signup");
    expect(sent[0].headers["x-quorvane-admin"]).toBe(method === "GET" || plain ? undefined : "1");
    // Every path is one the server knows: a wrong path would come back as "route not found".
    expect(settled.err?.code === "not_found" && settled.err.message === "Rota não encontrada.").toBe(false);
  });

  it("takes the named field of the answer and renames records", async () => {
    panel.reset();
    await signIn(page, "ana", "senha-da-ana");
    expect((await call(page, "accounts()")).ok).toEqual(panel.state.accounts);
    expect((await call(page, "proposalsPending(1)")).ok).toEqual([expect.objectContaining({ id: "prop-1" })]);
    expect((await call(page, "ownSessions()")).ok).toEqual([expect.objectContaining({ current: true })]);
    expect((await call(page, "whatsappPairings()")).ok).toEqual([
      { id: "wp-1", appUserId: "user-ana", displayName: "Ana Lima", status: "paired", phoneHint: "•••• 4321", pairedAt: "2026-11-02T10:00:00Z", createdAt: "2026-11-01T10:00:00Z" },
    ]);
    expect((await call(page, 'accountWhatsappPairings("acc-1")')).ok).toEqual([
      { id: "awp-1", status: "pending", phoneHint: null, pairedAt: null, createdAt: "2026-11-03T08:00:00Z" },
    ]);
    expect((await call(page, "brainShareDevices()")).ok).toEqual([
      { id: "dev-1", deviceLabel: "Notebook", fingerprint: "ab:cd", status: "active", createdAt: "2026-10-01T00:00:00Z", revokedAt: null },
    ]);
    expect((await call(page, "brainShareLinks()")).ok).toContainEqual({ id: "lnk-boreal", direction: "proposed_by_me", counterpartyName: "Consultoria Boreal", status: "aceito", createdAt: "2026-10-02T12:00:00Z", acceptedAt: "2026-10-03T12:00:00Z", revokedAt: null });
    expect((await call(page, "brainShareFolders()")).ok).toContainEqual({ id: "fold-seed-2", direction: "received", counterpartyName: "Diego Souza", status: "active", createdAt: "2026-11-02T12:00:00Z", revokedAt: null });
  });

  it.each([
    ["approveProposal", "../accounts/acc-1/sync", "/api/admin/proposals/..%2Faccounts%2Facc-1%2Fsync/approve"],
    ["approveProposal", "prop-1/execute?x=1#y", "/api/admin/proposals/prop-1%2Fexecute%3Fx%3D1%23y/approve"],
    ["executeProposal", "https://outro.example/", "/api/admin/proposals/https%3A%2F%2Foutro.example%2F/execute"],
    ["approveProposal", "%2e%2e", "/api/admin/proposals/%252e%252e/approve"],
  ])("keeps %s(%j) on its own endpoint", async (method, id, path) => {
    const before = panel.requests.length;
    const settled = await call(page, `${method}(${JSON.stringify(id)})`);
    expect(panel.requests.slice(before).map((r) => r.path)).toEqual([path]);
    expect(settled.err).toMatchObject({ status: 404, message: "Proposta não encontrada." });
    expect(panel.state.proposals.map((p) => p.status)).not.toContain("executed");
  });

  it.each([".", ".."])("never sends a path whose argument is the dot segment %j", async (id) => {
    const before = panel.requests.length;
    for (const source of [`deleteProposal(${JSON.stringify(id)})`, `pricing("acc-1", ${JSON.stringify(id)})`]) {
      expect(await call(page, source)).toEqual({ err: { name: "ApiError", isApiError: true, message: "Identificador inválido." } });
    }
    expect(panel.requests.length).toBe(before);
  });

  it("moves a proposal through approval and execution, and refuses to execute it unapproved", async () => {
    panel.reset();
    expect((await signIn(page, "ana", "senha-da-ana")).ok).toBeDefined();
    expect((await call(page, 'executeProposal("prop-2")')).err).toMatchObject({ status: 409, code: "proposal_not_executable" });
    expect((await call(page, 'approveProposal("prop-2")')).ok).toEqual({ status: "approved", approvalCount: 1, requiredApprovals: 1 });
    expect((await call(page, 'executeProposal("prop-2")')).ok).toMatchObject({ ok: true, targetId: "MLB4012345690", verifiedAt: expect.any(String) });
    expect(panel.state.proposals.find((p) => p.id === "prop-2")?.status).toBe("executed");
    expect((await call(page, 'approveAllProposals("errada")')).err).toMatchObject({ status: 403, code: "invalid_password" });
    const all = (await call(page, 'approveAllProposals("senha-da-ana")')).ok as { results: { proposalId: string; outcome: string }[] };
    expect(all.results.find((r) => r.proposalId === "prop-1")?.outcome).toBe("approved");
    // What one approval cannot settle stays: the expired one, and the one that needs a second person.
    expect(((await call(page, "proposalsPending(50)")).ok as { id: string }[]).map((p) => p.id)).toEqual(["prop-expired", "prop-two-approvals"]);
  });

  it("answers the error status it is told to for a path", async () => {
    panel.failOn("GET", "/api/admin/accounts", { status: 503, body: { message: "Manutenção.", code: "maintenance" }, times: 1 });
    expect((await call(page, "accounts()")).err).toEqual({ name: "ApiError", isApiError: true, message: "Manutenção.", status: 503, code: "maintenance" });
    expect((await call(page, "accounts()")).ok).toHaveLength(2);
  });

  it("sends a chat attachment as a multipart form and streams a chat answer", async () => {
    const before = panel.requests.length;
    await call(page, 'uploadChatAttachment("th-1", { filename: "nota.txt", mimeType: "text/plain", dataBase64: "b2zDoQ==" })');
    const sent = panel.requests[before];
    expect(sent.path).toBe("/api/admin/ai/chat/threads/th-1/attachments");
    expect(String(sent.headers["content-type"])).toMatch(/^multipart\/form-data/);
    expect(Buffer.from(String(sent.body), "latin1").toString("utf8")).toContain('filename="nota.txt"\r\nContent-Type: text/plain\r\n\r\nolá');

    const events = await page.evaluate(async () => {
      const received: unknown[] = [];
      await window.qv.panelApi.streamChat("th-1", { requestId: "r1", message: "e aí?", mode: "pro", effort: "high" }, (e) => received.push(e));
      return received;
    });
    expect(events.map((e) => (e as { type: string }).type)).toEqual(["tool_call_started", "tool_call_completed", "text_delta", "done"]);
    expect(panel.requests.at(-1)?.body).toEqual({ requestId: "r1", message: "e aí?", mode: "pro", effort: "high" });
  });
});

describe("sessions of the stand-in", () => {
  it("asks for the verification code, then signs in with it", async ({ openPage }) => {
    const { page } = await openPage({ path: "/" });
    expect((await call(page, "identity()")).err).toMatchObject({ status: 401, code: "session_expired" });
    const first = await signIn(page, "bruno", "senha-do-bruno");
    expect(first.err).toMatchObject({ status: 401, code: "mfa_required", details: { user: { id: "user-bruno" }, consultancy: { name: "Consultoria Aurora" } } });
    const pendingToken = (first.err?.details as { sessionToken: string }).sessionToken;
    expect((await call(page, "identity()")).err).toMatchObject({ status: 401 });
    const verify = (code: string) => call(page, `verifyLoginTotp({ server: "", sessionToken: ${JSON.stringify(pendingToken)}, code: "${code}" })`);
    expect((await verify("000000")).err).toMatchObject({ status: 401, code: "invalid_totp" });
    expect((await verify("123456")).ok).toMatchObject({ user: { id: "user-bruno", totpEnabled: true } });
    expect((await call(page, "identity()")).ok).toMatchObject({ user: { id: "user-bruno", role: "admin" }, totpEnrollmentRequired: false });
    expect((await call(page, "logout()")).ok).toBeUndefined();
    expect((await call(page, "identity()")).err).toMatchObject({ status: 401 });
  });

  it("refuses wrong credentials and state-changing requests without the admin marker", async ({ openPage, panel }) => {
    const { page } = await openPage({ path: "/" });
    expect((await signIn(page, "ana", "errada")).err).toMatchObject({ status: 401, code: "invalid_credentials" });
    await signIn(page, "ana", "senha-da-ana");
    const status = await page.evaluate(() => fetch("/api/admin/proposals/prop-1/approve", { method: "POST" }).then((r) => r.status));
    expect(status).toBe(403);
    expect(panel.state.proposals.find((p) => p.id === "prop-1")?.status).toBe("pending");
  });
});

describe("through the desktop transport", () => {
  let context: BrowserContext;
  let page: Page;
  it.beforeAll(async () => {
    ({ context, page } = await openHarness(true));
  });
  it.afterAll(() => context?.close());

  const bridgeCalls = () => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: unknown[] }).__fakeBridgeCalls.splice(0));

  it.each([
    ["identity()", { method: "GET", path: "/api/admin/identity" }],
    [
      'accountListings("acc/1", { status: "all", search: " ", limit: 50, offset: 0 }, { by: "title", direction: "asc" })',
      { method: "GET", path: "/api/admin/accounts/acc%2F1/listings?limit=50&offset=0&sortBy=title&sortDir=asc" },
    ],
    [
      'sendChatMessage("th-1", { requestId: "r", message: "oi", mode: "pro" })',
      { method: "POST", path: "/api/admin/ai/chat/threads/th-1/messages", body: { requestId: "r", message: "oi", mode: "speed", effort: "medium" } },
    ],
    ['cleanupProposalCount(["a", "b"])', { method: "GET", path: "/api/admin/proposals/deletable-count?statuses=a&statuses=b" }],
    ["runProposalCleanup([])", { method: "POST", path: "/api/admin/proposals/delete-terminal", body: {} }],
    ['approveProposal("prop-1")', { method: "POST", path: "/api/admin/proposals/prop-1/approve" }],
    [
      'uploadChatAttachment("th-1", { filename: "a.txt", mimeType: "text/plain", dataBase64: "YQ==" })',
      { method: "POST", path: "/api/admin/ai/chat/threads/th-1/attachments", body: { filename: "a.txt", mimeType: "text/plain", dataBase64: "YQ==" } },
    ],
  ])("%s relays exactly these desktop_api arguments", async (source, args) => {
    await call(page, source);
    expect(await bridgeCalls()).toEqual([{ cmd: "desktop_api", args }]);
  });

  it("hands desktop-local operations to their own commands", async () => {
    await call(page, 'importReferences({ inputPath: "/in", outputPath: "/out", accountSelector: "acc-1", extra: 1 }, () => {})');
    await call(page, 'streamChat("th-1", { requestId: "r", message: "m", mode: "pro", effort: "low", folderContext: null }, () => {})');
    expect(await bridgeCalls()).toEqual([
      { cmd: "import_references", args: { inputPath: "/in", outputPath: "/out", accountSelector: "acc-1", onEvent: { __channel: expect.any(Number) } } },
      { cmd: "desktop_chat_stream", args: { threadId: "th-1", requestId: "r", message: "m", mode: "pro", effort: "low", onEvent: { __channel: expect.any(Number) } } },
    ]);
  });
});
