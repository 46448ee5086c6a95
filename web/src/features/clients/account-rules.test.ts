import { describe, expect, it } from "vitest";
import type { Account } from "@/domain/accounts/vocabulary";
import { backfillAction, canRemoveAccount, domainProgress, domainSummaryStatus, isStaleRun, syncActionFor } from "./account-rules";
import type { SyncCenterEntry } from "./clients-answers";

const NOW = Date.parse("2026-12-05T13:00:00Z");
const minutesAgo = (m: number) => new Date(NOW - m * 60_000).toISOString();
const account = (fields: Partial<Account>): Account => ({ id: "acc", ...fields }) as Account;

describe("a stuck synchronisation", () => {
  it.each([
    ["heartbeat 31 minutes old, no limit from the server", { syncState: "running", syncHeartbeatAt: minutesAgo(31) }, undefined, true],
    ["heartbeat 29 minutes old", { syncState: "running", syncHeartbeatAt: minutesAgo(29) }, undefined, false],
    ["the heartbeat wins over an old start", { syncState: "running", syncHeartbeatAt: minutesAgo(5), syncStartedAt: minutesAgo(300) }, undefined, false],
    ["only the start known, past the server's limit", { syncState: "running", syncStartedAt: minutesAgo(11) }, 10, true],
    ["running without any time", { syncState: "running" }, 30, true],
    ["an unreadable heartbeat falls back to the start", { syncState: "running", syncHeartbeatAt: "ontem", syncStartedAt: minutesAgo(1) }, 30, false],
    ["not running is never stuck", { syncState: "queued" }, 30, false],
  ] as const)("%s", (_name, fields, limit, stale) => {
    expect(isStaleRun(account(fields), NOW, limit)).toBe(stale);
  });
});

describe("the action a state offers", () => {
  it.each([
    ["running and stuck", { syncState: "running" }, true, { kind: "recover", requested: false }],
    ["running", { syncState: "running" }, false, { kind: "cancel", requested: false }],
    ["running, cancellation asked", { syncState: "running", syncCancellationRequested: true }, false, { kind: "cancel", requested: true }],
    ["queued", { syncState: "queued" }, false, { kind: "cancel", requested: false }],
    ["error", { syncState: "error" }, false, { kind: "retry", requested: false }],
    ["never", {}, false, { kind: "sync", requested: false }],
    ["ok", { syncState: "ok" }, false, { kind: "sync", requested: false }],
    ["cancelled", { syncState: "cancelled", syncCancellationRequested: true }, false, { kind: "sync", requested: false }],
  ] as const)("%s", (_name, fields, stale, expected) => {
    expect(syncActionFor(account(fields), stale)).toEqual(expected);
  });
});

describe("the per-domain summary", () => {
  const entry = (fields: Partial<SyncCenterEntry>) => ({ accountId: "acc", ...fields });
  it.each([
    ["stuck beats everything", entry({ syncState: "running", run: { status: "running" } }), true, "Travada", "negative"],
    ["a pending job", entry({ syncState: "ok", job: { status: "pending" } }), false, "Na fila", "accent"],
    ["queued", entry({ syncState: "queued" }), false, "Na fila", "accent"],
    ["a running run", entry({ syncState: "ok", run: { status: "running" } }), false, "Executando", "accent"],
    ["else the state's label", entry({ syncState: "error" }), false, "Erro de sincronização", "negative"],
    ["an unknown state reads as never", entry({ syncState: "??" }), false, "Nunca sincronizada", "warning"],
  ] as const)("%s", (_name, e, stale, label, tone) => {
    expect(domainSummaryStatus(e, stale)).toEqual({ label, tone });
  });

  it.each([
    ["the run's own, rounded", { run: { status: "running", progress: 41.6 } }, 42],
    ["kept at 100", { run: { progress: 140 } }, 100],
    ["kept at 0", { run: { progress: -3 } }, 0],
    ["unreadable", { run: { progress: "muito" } }, 0],
    ["50 while running without one", { syncState: "running" }, 50],
    ["100 when ok", { syncState: "ok" }, 100],
    ["else 0", { syncState: "error" }, 0],
  ] as const)("progress: %s", (_name, fields, expected) => {
    expect(domainProgress(entry(fields as Partial<SyncCenterEntry>))).toBe(expected);
  });

  it("pauses what is active and resumes what is paused or failed, nothing else", () => {
    expect(["active", "paused", "error", "completed", "pending"].map((s) => backfillAction(s)?.action)).toEqual(["pause", "resume", "resume", undefined, undefined]);
  });
});

describe("permanent removal", () => {
  const withMeli = account({ meliUserId: "991234" });
  it.each([
    ["the id typed back and a reason", withMeli, " 991234 ", "encerrou", true],
    ["another id", withMeli, "99123", "encerrou", false],
    ["a reason under five characters once trimmed", withMeli, "991234", "  curt  ", false],
    ["a reason over 500", withMeli, "991234", "x".repeat(501), false],
    ["an account without MELI id, whatever is typed", account({}), "—", "encerrou contrato", false],
  ])("%s", (_name, a, confirmation, reason, allowed) => {
    expect(canRemoveAccount(a, confirmation, reason)).toBe(allowed);
  });
});
