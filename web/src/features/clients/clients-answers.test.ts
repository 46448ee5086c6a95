import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { backfillRangeText, domainProgress } from "./account-rules";
import {
  AccountMembersShape,
  AddressShape,
  AuthorizationLinksShape,
  ComparisonShape,
  CreatedLinkShape,
  DiagnosticsShape,
  NotificationsShape,
  SyncCenterShape,
} from "./clients-answers";
import { limiterLine, readLimiter } from "./sync-situation-rules";

describe("an answer of another shape fails as its request", () => {
  it.each([
    ["a sync center that is a list", SyncCenterShape, []],
    ["a sync center that is null", SyncCenterShape, null],
    ["a diagnosis that is a text", DiagnosticsShape, "fora do ar"],
    ["a diagnosis that is a list", DiagnosticsShape, [{ status: "ok" }]],
    ["notifications missing from the answer", NotificationsShape, undefined],
    ["links that are a record", AuthorizationLinksShape, { id: "l-1" }],
    ["members that are null", AccountMembersShape, null],
    ["a comparison that is a list", ComparisonShape, []],
    ["an address without its url", AddressShape, {}],
    ["an address that is blank", AddressShape, { url: "  " }],
    ["an address that is a number", AddressShape, { url: 42 }],
    ["a created link without its url", CreatedLinkShape, { warning: "ok", expiresAt: "2026-12-08T00:00:00Z" }],
  ] as const)("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("the sync center", () => {
  it("drops entries without their account, reads mistyped fields as absent and lists that are none as no rows", () => {
    const center = readAnswer(SyncCenterShape, {
      staleAfterMinutes: "30",
      accounts: [
        { syncState: "ok" },
        {
          accountId: "acc-1",
          syncState: 7,
          run: { status: "running", progress: "muito", stageLabel: { text: "Pedidos" } },
          job: "pending",
          domains: [{ domain: "orders", status: 3, lastSuccessAt: ["ontem"] }, { status: "ok" }, null],
          backfills: [{ domain: "traffic", status: "paused", cursorTo: 20260901, rowsCollected: "12" }, { domain: " " }],
        },
        { accountId: "acc-2" },
      ],
      recentRuns: null,
    });
    expect(center.staleAfterMinutes).toBeUndefined();
    expect(center.accounts.map((e) => e.accountId)).toEqual(["acc-1", "acc-2"]);
    const [first, second] = center.accounts;
    expect(first).toMatchObject({ syncState: undefined, job: undefined, run: { status: "running", progress: "muito", stageLabel: undefined } });
    expect(first.domains).toEqual({ rows: [{ domain: "orders" }], leftOut: 2 });
    expect(first.backfills.leftOut).toBe(1);
    expect(backfillRangeText(first.backfills.rows[0])).toBe("— → — · — registros");
    // An unreadable progress while running is 0, not NaN.
    expect(domainProgress(first)).toBe(0);
    // Missing lists are no rows, counted as none.
    expect(second.domains).toEqual({ rows: [], leftOut: 0 });
    expect(second.backfills).toEqual({ rows: [], leftOut: 0 });
    expect(center.recentRuns).toEqual({ rows: [], leftOut: 0 });
  });

  it("keeps runs without an id, counts what is not a run", () => {
    const center = readAnswer(SyncCenterShape, { recentRuns: [{ accountName: "Loja", progress: "40%" }, "run-2", null] });
    expect(center.recentRuns.rows).toEqual([{ accountName: "Loja" }]);
    expect(center.recentRuns.leftOut).toBe(2);
    expect(center.accounts).toEqual([]);
  });
});

describe("the diagnosis", () => {
  it("reads mistyped facts, maps and flags as absent: no NaN nor [object Object] in the limiter line", () => {
    const diagnosis = readAnswer(DiagnosticsShape, {
      status: ["ok"],
      application: "staging",
      database: { status: "ok", latencyMs: "12" },
      meliRateLimit: { queued: { orders: "3", listings: 2 }, limitsPerSecond: [10, 5], blockedForMs: { orders: { ms: 1200 } }, rateLimitedResponses: "4" },
      integrations: { mcpEnabled: "true", meliOauthConfigured: true, mcpAuthentication: { kind: "token" } },
      warnings: [{ code: 1, severity: "warning", message: "Disco cheio." }, 7],
    });
    expect(diagnosis.status).toBeUndefined();
    expect(diagnosis.application).toBeUndefined();
    expect(diagnosis.database).toEqual({ status: "ok" });
    expect(diagnosis.integrations).toEqual({ meliOauthConfigured: true });
    expect(diagnosis.warnings).toEqual({ rows: [{ severity: "warning", message: "Disco cheio." }], leftOut: 1 });
    const limiter = readLimiter(diagnosis.meliRateLimit);
    expect(limiter.families.map((f) => `${f.label} ${f.text}`)).toEqual(["Pedidos —/fila · 0/s", "Anúncios 2/fila · 0/s"]);
    expect(limiterLine(diagnosis.meliRateLimit, limiter, undefined)).toBe("2 chamada(s) na fila local · sem cooldown ativo · — resposta(s) 429 até agora");
  });

  it("reads a missing warning list as none", () => {
    expect(readAnswer(DiagnosticsShape, { status: "ok" }).warnings).toEqual({ rows: [], leftOut: 0 });
  });
});

describe("the lists of the dialogs", () => {
  it("leaves out links and members without their id; a permission other than the two is no access", () => {
    const links = readAnswer(AuthorizationLinksShape, [
      { id: "l-1", status: "active", can_copy: "true", client_name: null, expires_at: 20261208 },
      { status: "active" },
      { id: "" },
    ]);
    expect(links).toEqual({ rows: [{ id: "l-1", status: "active" }], leftOut: 2 });
    const members = readAnswer(AccountMembersShape, [
      { id: "user-ana", display_name: "Ana", permission: "owner" },
      { id: "user-carla", permission: "view", role: ["admin"] },
      { display_name: "Sem id", permission: "manage" },
    ]);
    expect(members.rows.map((m) => [m.id, m.permission, m.role])).toEqual([
      ["user-ana", undefined, undefined],
      ["user-carla", "view", undefined],
    ]);
    expect(members.leftOut).toBe(1);
  });

  it("keeps notifications without an id, their mistyped fields absent", () => {
    expect(readAnswer(NotificationsShape, [{ severity: "critical", title: 5, message: "Token expirado.", createdAt: {} }])).toEqual({
      rows: [{ severity: "critical", message: "Token expirado." }],
      leftOut: 0,
    });
  });
});

describe("the comparison", () => {
  it("reads figures that are texts as not measured, and missing lists as none", () => {
    const comparison = readAnswer(ComparisonShape, {
      rows: [{ account: "acc-1", netRevenue: "120500", orders: 410, dataFreshness: { updatedAt: 1733400000 } }, null],
      period: "30 dias",
    });
    expect(comparison.rows).toEqual({ rows: [{ account: undefined, netRevenue: undefined, orders: 410, dataFreshness: {} }], leftOut: 1 });
    expect(comparison.unavailableAccounts).toEqual({ rows: [], leftOut: 0 });
    expect(comparison.period).toBeUndefined();
  });
});
