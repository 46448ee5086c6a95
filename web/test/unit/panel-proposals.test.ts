// The stand-in panel's proposals over HTTP: the queues' records, approvals by several people,
// the password checks, rejection, execution, execution runs that advance as they are polled, and
// the seeds the browser tests start runs from.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { EXECUTION_RUN_SEEDS, seedExecutionRun, startPanelServer, type PanelServer } from "../../../tests/fakes/panel/server.mjs";

let panel: PanelServer;
let origin: string;
let close: () => Promise<void>;
let ana: string;
let bruno: string;

beforeAll(async () => {
  ({ panel, origin, close } = await startPanelServer());
});
afterAll(() => close());

async function signIn(username: string, password: string): Promise<string> {
  const response = await fetch(`${origin}/api/desktop/session`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ workspace: "aurora", username, password }),
  });
  return (await response.json()).sessionToken;
}

beforeEach(async () => {
  panel.reset();
  ana = await signIn("ana", "senha-da-ana");
  // Bruno's sign-in has the verification-code step; the tests need only a second person.
  panel.state.users.find((u) => u.username === "bruno")!.totpEnabled = false;
  bruno = await signIn("bruno", "senha-do-bruno");
});

async function api(method: string, path: string, { token = ana, body }: { token?: string; body?: unknown } = {}) {
  const headers: Record<string, string> = { Authorization: `Bearer ${token}` };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const response = await fetch(origin + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : undefined };
}

const P = "/api/admin/proposals";
const pendingIds = async () => (await api("GET", `${P}/pending?limit=50`)).body.proposals.map((p: { id: string }) => p.id);
const approvedIds = async () => (await api("GET", `${P}/approved?limit=50`)).body.proposals.map((p: { id: string }) => p.id);

describe("queues", () => {
  it("deliver the records the page reads, with expiry from the clock and the accounts' names", async () => {
    const pending = (await api("GET", `${P}/pending?limit=50`)).body.proposals;
    expect(pending[0]).toEqual({
      id: "prop-1",
      accountId: "acc-1",
      accountName: "Loja Centro",
      operationType: "listing.price.update",
      targetId: "MLB4012345678",
      targetTitle: "Fone de ouvido Bluetooth sem fio com estojo de carga",
      targetThumbnailUrl: expect.stringMatching(/^data:image\/png;base64,/),
      requestedChange: { price: 119.9 },
      previousValues: { price: 139.9 },
      rationale: expect.any(String),
      riskLevel: "normal",
      expiresAt: expect.any(String),
      batchId: null,
    });
    const expired = pending.filter((p: { expiresAt: string }) => Date.parse(p.expiresAt) <= Date.now()).map((p: { id: string }) => p.id);
    expect(expired).toEqual(["prop-expired"]);
    expect(pending.find((p: { id: string }) => p.id === "prop-usd").requestedChange).toEqual({ price: 89.9, currency_id: "USD" });
    expect(new Set(pending.map((p: { accountName: string }) => p.accountName))).toEqual(new Set(["Loja Centro", "Casa & Jardim"]));

    const approved = (await api("GET", `${P}/approved?limit=2`)).body.proposals;
    expect(approved).toHaveLength(2);
    expect(approved[0]).toMatchObject({ id: "prop-approved-a", batchId: "batch-approved", status: "approved", isExpired: false, approvedAt: expect.any(String) });
    expect(await approvedIds()).toContain("prop-interrupted");
  });
});

describe("approval", () => {
  it("takes two people for a proposal that needs two, once each", async () => {
    const steps: [string, string, number, unknown][] = [
      ["ana", "prop-two-approvals", 200, { status: "pending_approvals", approvalCount: 1, requiredApprovals: 2 }],
      ["ana", "prop-two-approvals", 409, { code: "proposal_already_approved", message: expect.any(String) }],
      ["bruno", "prop-two-approvals", 200, { status: "approved", approvalCount: 2, requiredApprovals: 2 }],
      ["bruno", "prop-two-approvals", 409, { code: "proposal_not_approvable", message: expect.any(String) }],
      ["ana", "prop-1", 200, { status: "approved", approvalCount: 1, requiredApprovals: 1 }],
      ["ana", "prop-expired", 409, { code: "proposal_expired", message: expect.any(String) }],
      ["ana", "prop-nowhere", 404, { code: "proposal_not_found", message: "Proposta não encontrada." }],
    ];
    for (const [who, id, status, body] of steps) {
      expect(await api("POST", `${P}/${id}/approve`, { token: who === "ana" ? ana : bruno }), `${who} approves ${id}`).toEqual({ status, body });
    }
    expect(await pendingIds()).not.toContain("prop-two-approvals");
    expect(await approvedIds()).toEqual(expect.arrayContaining(["prop-two-approvals", "prop-1"]));
  });

  it("approves a selection only with the right password, one result per proposal", async () => {
    const ids = ["prop-1", "prop-two-approvals", "prop-expired", "prop-nowhere"];
    expect(await api("POST", `${P}/approve-selected`, { body: { proposalIds: ids, currentPassword: "errada" } })).toEqual({
      status: 403,
      body: { code: "invalid_password", message: "Senha atual incorreta." },
    });
    expect(await approvedIds()).not.toContain("prop-1");

    const { status, body } = await api("POST", `${P}/approve-selected`, { body: { proposalIds: ids, currentPassword: "senha-da-ana" } });
    expect(status).toBe(200);
    expect(body.results.map((r: { proposalId: string; outcome: string }) => [r.proposalId, r.outcome])).toEqual([
      ["prop-1", "approved"],
      ["prop-two-approvals", "awaiting_others"],
      ["prop-expired", "error"],
      ["prop-nowhere", "error"],
    ]);
    expect(body.results.every((r: { detail: unknown }) => typeof r.detail === "string" && r.detail !== "")).toBe(true);
    expect(await approvedIds()).toContain("prop-1");
    expect(await pendingIds()).toContain("prop-two-approvals");
  });
});

describe("rejection, deletion and execution", () => {
  it("rejects only with a reason and a known category, then the proposal leaves the queue", async () => {
    const cases: [unknown, number, string | undefined][] = [
      [{ category: "not_right_now" }, 400, "rejection_reason_required"],
      [{ reason: "   ", category: "not_right_now" }, 400, "rejection_reason_required"],
      [{ reason: "Fora de hora" }, 400, "rejection_category_required"],
      [{ reason: "Fora de hora", category: "timing" }, 400, "rejection_category_invalid"],
      [{ reason: "Fora de hora", category: "not_right_now" }, 200, undefined],
      [{ reason: "De novo", category: "not_right_now" }, 409, "proposal_not_rejectable"],
    ];
    for (const [body, status, code] of cases) {
      const answer = await api("POST", `${P}/prop-2/reject`, { body });
      expect([answer.status, answer.body.code], JSON.stringify(body)).toEqual([status, code]);
    }
    expect(panel.state.proposals.find((p) => p.id === "prop-2")?.rejection).toMatchObject({ reason: "Fora de hora", category: "not_right_now", userId: "user-ana" });
    expect(await pendingIds()).not.toContain("prop-2");

    expect(await api("DELETE", `${P}/prop-2`)).toEqual({ status: 200, body: { deleted: 1 } });
    expect((await api("DELETE", `${P}/prop-2`)).body.code).toBe("proposal_not_found");
  });

  it("executes only what is approved, answers the evidence and takes it off the approved queue", async () => {
    expect((await api("POST", `${P}/prop-1/execute`)).body.code).toBe("proposal_not_executable");
    const { status, body } = await api("POST", `${P}/prop-approved-c/execute`);
    expect(status).toBe(200);
    expect(body).toEqual({
      ok: true,
      targetId: "MLB4012345789",
      endpoint: "PUT /items/MLB4012345789",
      before: { price: 174.9 },
      after: { price: 159.9 },
      verifiedAt: expect.any(String),
    });
    expect(await approvedIds()).not.toContain("prop-approved-c");
    expect((await api("POST", `${P}/prop-approved-c/execute`)).body.code).toBe("proposal_not_executable");
  });
});

type Run = { runId: string; status: string; finishedAt?: string; counts: Record<string, number>; progress: unknown; items: { proposalId: string; state: string }[]; failedByReason: unknown[] };
const RUNS = `${P}/execution-runs`;
const enqueue = (body: Record<string, unknown>) => api("POST", RUNS, { body: { currentPassword: "senha-da-ana", ...body } });
const states = (run: Run) => run.items.map((i) => i.state);

describe("execution runs", () => {
  it("advance one item per look, at the run or at the list, and finish with the failure grouped", async () => {
    expect((await api("GET", `${RUNS}?limit=10`)).body).toEqual({ runs: [] });
    expect((await enqueue({ batchId: "batch-approved", accountId: "acc-1", currentPassword: "errada" })).body.code).toBe("invalid_password");

    const created = await enqueue({ batchId: "batch-approved", accountId: "acc-1" });
    expect(created.status).toBe(201);
    const run: Run = created.body;
    expect(run).toMatchObject({
      status: "queued",
      createdAt: expect.any(String),
      scope: { batchId: "batch-approved", accountId: "acc-1" },
      total: 3,
      counts: { queued: 3, running: 0, done: 0, failed: 0, cancelled: 0 },
      progress: { done: 0, total: 3, percent: 0 },
      failedByReason: [],
    });
    expect(run.finishedAt).toBeUndefined();
    expect(run.items.map((i) => i.proposalId)).toEqual(["prop-approved-a", "prop-approved-b", "prop-approved-c"]);

    // The list answers summaries, so there the item states are checked through the counts.
    const polls: ["run" | "list", string, string[], number][] = [
      ["run", "running", ["running", "queued", "queued"], 0],
      ["list", "running", ["done", "running", "queued"], 33],
      ["run", "running", ["done", "failed", "running"], 67],
      ["list", "finished", ["done", "failed", "done"], 100],
      ["run", "finished", ["done", "failed", "done"], 100],
    ];
    for (const [where, status, itemStates, percent] of polls) {
      const counts = { queued: 0, running: 0, done: 0, failed: 0, cancelled: 0 };
      for (const state of itemStates) counts[state as keyof typeof counts]++;
      const seen: Run = where === "list" ? (await api("GET", `${RUNS}?limit=10`)).body.runs[0] : await peek(run.runId);
      expect([seen.status, seen.counts, (seen.progress as { percent: number }).percent], `${where} poll`).toEqual([status, counts, percent]);
      if (where === "run") expect(states(seen)).toEqual(itemStates);
      else expect(seen).not.toHaveProperty("items");
    }
    const finished: Run = (await api("GET", `${RUNS}/${run.runId}`)).body;
    expect(finished.finishedAt).toEqual(expect.any(String));
    expect(finished.failedByReason).toEqual([{ reason: expect.stringMatching(/^\[MELI:rate_limit\] /), count: 1 }]);
    expect(finished.items[1]).toMatchObject({ state: "failed", error: expect.stringMatching(/^\[MELI:rate_limit\] /) });
    // The failed one stays approved and can go into another run, where it no longer fails.
    expect(await approvedIds()).toEqual(expect.arrayContaining(["prop-approved-b"]));
    expect(await approvedIds()).not.toContain("prop-approved-a");
  });

  it("cancel takes the queued items off; the running one ends, and a run that executed nothing is cancelled", async () => {
    const byAccount: Run = (await enqueue({ accountId: "acc-1", label: "Loja Centro" })).body;
    expect(byAccount.items).toHaveLength(3);
    await api("GET", `${RUNS}/${byAccount.runId}`);
    expect(await api("POST", `${RUNS}/${byAccount.runId}/cancel`)).toEqual({ status: 200, body: { cancelled: 2 } });
    // The item under way goes on until the next look.
    expect(panel.state.executionRuns[0]).toMatchObject({ runId: byAccount.runId, status: "running" });
    const ended = await peek(byAccount.runId);
    expect([ended.status, states(ended), ended.finishedAt]).toEqual(["finished", ["done", "cancelled", "cancelled"], expect.any(String)]);

    const untouched: Run = (await enqueue({ accountId: "acc-2", label: "Casa & Jardim" })).body;
    expect(await api("POST", `${RUNS}/${untouched.runId}/cancel`)).toEqual({ status: 200, body: { cancelled: 1 } });
    const listed = (await api("GET", `${RUNS}?limit=10`)).body.runs;
    expect(listed.map((r: Run) => [r.runId, r.status])).toEqual([
      [untouched.runId, "cancelled"],
      [byAccount.runId, "finished"],
    ]);
    expect(listed[0]).toMatchObject({ scope: { accountId: "acc-2", label: "Casa & Jardim" }, finishedAt: expect.any(String), counts: { cancelled: 1 } });
    expect((await api("POST", `${RUNS}/${untouched.runId}/cancel`)).body).toEqual({ cancelled: 0 });
    expect((await api("POST", `${RUNS}/run-nowhere/cancel`)).status).toBe(404);
  });

  it("refuses to enqueue what it cannot run", async () => {
    expect((await enqueue({ accountId: "acc-2", label: "Casa & Jardim" })).status).toBe(201);
    const cases: [Record<string, unknown>, number, string][] = [
      [{}, 400, "execution_scope_required"],
      [{ batchId: "batch-waiting", accountId: "acc-2" }, 409, "nothing_to_execute"],
      [{ batchId: "batch-nowhere", accountId: "acc-1" }, 404, "batch_not_found"],
      [{ batchId: "batch-approved", accountId: "acc-2" }, 400, "batch_account_mismatch"],
      [{ accountId: "acc-9", label: "?" }, 404, "account_not_found"],
      // What already waits in an active run does not go into another.
      [{ accountId: "acc-2", label: "Casa & Jardim" }, 409, "nothing_to_execute"],
    ];
    for (const [body, status, code] of cases) {
      const answer = await enqueue(body);
      expect([answer.status, answer.body.code], JSON.stringify(body)).toEqual([status, code]);
      expect(answer.body.message).toEqual(expect.any(String));
    }
    expect(panel.state.executionRuns).toHaveLength(1);
  });

  it("starts from seeds: finished with two failure groups, cancelled before starting, thirty items frozen or moving", async () => {
    expect(EXECUTION_RUN_SEEDS).toEqual(["finished-with-failures", "cancelled-before-start", "thirty-items"]);
    seedExecutionRun(panel.state, "finished-with-failures");
    seedExecutionRun(panel.state, "cancelled-before-start");
    const frozen = seedExecutionRun(panel.state, "thirty-items", { frozen: true });

    const finished = await peek("run-finished");
    expect([finished.status, finished.counts, finished.failedByReason]).toEqual([
      "finished",
      { queued: 0, running: 0, done: 2, failed: 3, cancelled: 0 },
      [
        { reason: expect.stringMatching(/^\[MELI:rate_limit\]/), count: 2 },
        { reason: expect.stringMatching(/^\[MELI:authorization\]/), count: 1 },
      ],
    ]);
    expect(await peek("run-cancelled")).toMatchObject({ status: "cancelled", finishedAt: expect.any(String), counts: { cancelled: 3 } });
    const thirty = await peek(frozen.runId);
    expect([thirty.status, thirty.counts]).toEqual(["running", { queued: 26, running: 1, done: 1, failed: 2, cancelled: 0 }]);
    expect((await peek(frozen.runId)).counts).toEqual(thirty.counts);

    seedExecutionRun(panel.state, "thirty-items");
    expect((await peek("run-thirty")).counts).toMatchObject({ queued: 25, running: 1, done: 2 });
    expect(panel.state.executionRuns.map((r) => r.runId)).toEqual(["run-thirty", "run-cancelled", "run-finished"]);
    expect(() => seedExecutionRun(panel.state, "nowhere" as never)).toThrow(TypeError);
  });

  it("lists batches with what is approved and what still waits for approval", async () => {
    const { batches } = (await api("GET", `${P}/batches?status=approved&limit=20`)).body;
    expect(batches[0]).toEqual({
      batchId: "batch-approved",
      label: "Campanha de dezembro",
      accountId: "acc-1",
      accountName: "Loja Centro",
      approved: 3,
      pendingApproval: 0,
      total: 3,
      operationTypes: [
        { operationType: "promotion.item.indicate", count: 2 },
        { operationType: "listing.price.update", count: 1 },
      ],
      riskCounts: { fiscal: 0, high: 1 },
    });
    const counts = Object.fromEntries(batches.map((b: { batchId: string; approved: number; pendingApproval: number; riskCounts: object }) => [b.batchId, [b.approved, b.pendingApproval, b.riskCounts]]));
    expect(counts).toEqual({
      "batch-approved": [3, 0, { fiscal: 0, high: 1 }],
      "batch-centro": [0, 3, { fiscal: 1, high: 1 }],
      "batch-solo": [0, 1, { fiscal: 0, high: 0 }],
      "batch-waiting": [0, 2, { fiscal: 0, high: 0 }],
    });
    // Once run, the batch has nothing left to offer.
    const run: Run = (await enqueue({ batchId: "batch-approved", accountId: "acc-1" })).body;
    for (let i = 0; i < 4; i++) await peek(run.runId);
    const after = (await api("GET", `${P}/batches?status=approved`)).body.batches.find((b: { batchId: string }) => b.batchId === "batch-approved");
    expect(after).toMatchObject({ approved: 1, total: 3 });
  });
});

describe("autonomy policies", () => {
  it("measure the account's history and record a signed policy", async () => {
    const measured = await api("GET", "/api/admin/accounts/acc-1/autonomy-policies/measurement?windowDays=30");
    expect(measured.body.rows).toContainEqual({ operationType: "promotion.item.indicate", approvedCount: 14, autoApprovedCount: 0, executedCount: 12, failedCount: 1 });
    expect((await api("GET", "/api/admin/accounts/acc-2/autonomy-policies/measurement?windowDays=30")).body).toEqual({ rows: [] });

    const policy = { operationType: "promotion.item.indicate", maxActionsPerHour: 20, allAccounts: false };
    expect((await api("POST", "/api/admin/accounts/acc-1/autonomy-policies", { body: { ...policy, maxActionsPerHour: 0 } })).status).toBe(400);
    const signed = await api("POST", "/api/admin/accounts/acc-1/autonomy-policies", { body: policy });
    expect(signed).toMatchObject({ status: 201, body: { policy: { ...policy, accountId: "acc-1", status: "active", signedBy: "user-ana" } } });
    expect((await api("GET", "/api/admin/accounts/acc-1/autonomy-policies")).body.policies).toEqual([signed.body.policy]);
    expect((await api("GET", "/api/admin/accounts/acc-2/autonomy-policies")).body.policies).toEqual([]);
  });
});

// One look at a run, which advances it when it is active.
async function peek(runId: string): Promise<Run> {
  return (await api("GET", `${RUNS}/${runId}`)).body;
}
