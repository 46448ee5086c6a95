// The Brain check gate, the page's update job and the panel's automatic checks, on a clock the
// tests move by hand.
import { afterEach, describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import { beginActivity, setApplicationUpdateInstalling } from "@/core/brain-activity";
import type { BrainCalls } from "./brain-calls";
import { BRAIN_CHECK_INTERVAL_MS, brainCheckAllowed, FAILED_CHECK_RETRY_MS, type BrainCheckInputs } from "./check-gate";
import { BrainPanelModel } from "./panel-model";
import { brainBadge, statusFromOperation, type BrainOperationResult, type BrainStatus } from "./status";
import { createBrainUpdateJob } from "./update-job";
import { createCompanionStore } from "@/domain/companions/companion-store";

const HOUR = 3_600_000;
const MINUTE = 60_000;

describe("Brain check gate", () => {
  const base: BrainCheckInputs = {
    path: "C:\\Users\\ana\\Documents\\Quorvane\\quorvane-brain",
    brainOperationRunning: false,
    importRunning: false,
    applicationUpdateInstalling: false,
    online: true,
    forced: false,
    lastCheck: 0,
    now: 10 * HOUR,
  };
  const cases: [string, Partial<BrainCheckInputs>, boolean][] = [
    ["six hours after the last check", { lastCheck: 4 * HOUR }, true],
    ["a moment before six hours", { lastCheck: 4 * HOUR + 1 }, false],
    ["forced, just after a check", { lastCheck: 10 * HOUR, forced: true }, true],
    ["no path", { path: null, forced: true }, false],
    ["a blank path", { path: "  ", forced: true }, false],
    ["a Brain operation running", { brainOperationRunning: true, forced: true }, false],
    ["an import running", { importRunning: true, forced: true }, false],
    ["an application update installing", { applicationUpdateInstalling: true, forced: true }, false],
    ["offline", { online: false, forced: true }, false],
  ];
  it.each(cases)("%s", (_name, patch, allowed) => {
    expect(brainCheckAllowed({ ...base, ...patch })).toBe(allowed);
  });
});

const profile = {
  installationId: "i",
  consultancyId: "c",
  profileId: "p",
  userId: "u",
  username: "ana",
  displayName: "Ana Lima",
  consultancyName: "Consultoria Aurora",
  consultancySlug: "aurora",
  channel: "stable",
};

const status = (patch: Partial<BrainStatus> = {}): BrainStatus => ({
  installed: true,
  root: "C:\\B",
  currentVersion: "1.0.0",
  availableVersion: "1.0.0",
  updateAvailable: false,
  profile,
  ...patch,
});

const operation = (patch: Partial<BrainOperationResult> = {}): BrainOperationResult => ({
  command: "update",
  root: "C:\\B",
  coreVersion: "1.1.0",
  installedFiles: 12,
  backupDirectory: null,
  alreadyCurrent: null,
  profile,
  ...patch,
});

describe("Brain status as shown", () => {
  it("after an operation: installed, both versions the core's, no update", () => {
    expect(statusFromOperation(operation({ root: "D:\\Dados\\quorvane-brain" }))).toEqual({
      installed: true,
      root: "D:\\Dados\\quorvane-brain",
      currentVersion: "1.1.0",
      availableVersion: "1.1.0",
      updateAvailable: false,
      profile,
    });
  });

  it.each([
    [null, "neutral", "Não verificado"],
    [status({ installed: false }), "neutral", "Nenhum Brain nesta pasta"],
    [status({ updateAvailable: true }), "warning", "Atualização disponível"],
    [status({ updateAvailable: null }), "positive", "Core atualizado"],
  ])("badge of %j", (s, tone, text) => {
    expect(brainBadge(s)).toEqual({ tone, text });
  });
});

// A stand-in for everything outside: a hand-moved clock, scripted answers, a record of calls.
function fakeCalls(script: { status?: () => Promise<BrainStatus>; update?: () => Promise<BrainOperationResult>; prepare?: () => Promise<string> } = {}) {
  const log: string[] = [];
  const toasts: string[] = [];
  const clock = { now: 1_000_000_000_000 };
  const calls: BrainCalls = {
    isDesktop: () => true,
    now: () => clock.now,
    online: () => true,
    prepareBrainDirectory: async (base) => (log.push(`prepare ${base}`), (script.prepare ?? (async () => "C:\\Docs\\Quorvane\\quorvane-brain"))()),
    brainStatus: async (path) => (log.push(`status ${path}`), (script.status ?? (async () => status()))()),
    provisionBrain: async (args) => (log.push(`provision ${args.brainPath}`), operation({ command: "provision" })),
    updateBrain: async (path) => (log.push(`update ${path}`), (script.update ?? (async () => operation()))()),
    openLocalFolder: async (path) => log.push(`open ${path}`),
    provisionBrainDevice: async () => (log.push("device"), { token: "t" }),
    chooseFolder: async () => "D:\\Dados",
    toastSuccess: (m) => toasts.push(`ok ${m}`),
    toastError: (m) => toasts.push(`erro ${m}`),
  };
  return { calls, log, toasts, clock };
}

const memoryPaths = (initial: string | null = null) => {
  const box = { path: initial };
  return { box, store: { read: () => box.path, store: (p: string) => void (box.path = p) } };
};

afterEach(() => setApplicationUpdateInstalling(false));

describe("Brain update job", () => {
  it("first run: prepares and stores the folder, checks, updates and tells the new version", async () => {
    const { calls, log, toasts } = fakeCalls({ status: async () => status({ updateAvailable: true }) });
    const { box, store } = memoryPaths();
    const job = createBrainUpdateJob(calls, store);
    const states: string[] = [];
    job.subscribe(() => states.push(job.getState().kind));
    await job.run();
    expect(box.path).toBe("C:\\Docs\\Quorvane\\quorvane-brain");
    expect(log).toEqual(["prepare null", "status C:\\Docs\\Quorvane\\quorvane-brain", "update C:\\Docs\\Quorvane\\quorvane-brain"]);
    expect(states).toEqual(["checking", "ready", "updating", "updated"]);
    expect(job.getState()).toEqual({ kind: "updated", version: "1.1.0" });
    expect(toasts).toEqual(["ok Brain atualizado para 1.1.0."]);
  });

  it("says nothing when the update found the core already current", async () => {
    const { calls, toasts } = fakeCalls({ status: async () => status({ updateAvailable: true }), update: async () => operation({ alreadyCurrent: true }) });
    await createBrainUpdateJob(calls, memoryPaths("C:\\B").store).run();
    expect(toasts).toEqual([]);
  });

  it("a run asked for while one is under way joins it", async () => {
    let release: (s: BrainStatus) => void = () => {};
    const { calls, log } = fakeCalls({ status: () => new Promise((resolve) => (release = resolve)) });
    const job = createBrainUpdateJob(calls, memoryPaths("C:\\B").store);
    const first = job.run();
    const second = job.run();
    expect(second).toBe(first);
    await Promise.resolve();
    release(status());
    await first;
    expect(log).toEqual(["status C:\\B"]);
  });

  it("after a success the next check waits six hours", async () => {
    const { calls, log, clock } = fakeCalls();
    const job = createBrainUpdateJob(calls, memoryPaths("C:\\B").store);
    await job.run();
    clock.now += 30 * MINUTE;
    await job.run();
    clock.now += BRAIN_CHECK_INTERVAL_MS - 30 * MINUTE;
    await job.run();
    expect(log).toEqual(["status C:\\B", "status C:\\B"]);
  });

  it("a failed run is unavailable with its message, and the next attempt waits six hours", async () => {
    let fail = true;
    const { calls, log, clock } = fakeCalls({ status: async () => (fail ? Promise.reject(new ApiError("Não foi possível verificar o Brain local.")) : status()) });
    const job = createBrainUpdateJob(calls, memoryPaths("C:\\B").store);
    await job.run();
    expect(job.getState()).toEqual({ kind: "unavailable", reason: "Não foi possível verificar o Brain local." });
    expect(job.lastCheck()).toBe(clock.now);
    fail = false;
    clock.now += FAILED_CHECK_RETRY_MS;
    await job.run();
    clock.now += 5 * HOUR;
    await job.run();
    expect(log).toHaveLength(1);
    clock.now += HOUR - FAILED_CHECK_RETRY_MS;
    await job.run();
    expect(log).toHaveLength(2);
    expect(job.getState().kind).toBe("ready");
  });

  it("waits while a Brain operation or an import is counted, or an application update installs", async () => {
    const { calls, log } = fakeCalls();
    const job = createBrainUpdateJob(calls, memoryPaths("C:\\B").store);
    for (const hold of [() => beginActivity("brain"), () => beginActivity("import")]) {
      const release = hold();
      await job.run();
      release();
    }
    setApplicationUpdateInstalling(true);
    await job.run();
    expect(log).toEqual([]);
    // The very first run was spent waiting, so only the six-hour rule (from 0) lets it through now.
    setApplicationUpdateInstalling(false);
    await job.run();
    expect(log).toEqual(["status C:\\B"]);
  });

  it("a folder that cannot be prepared ends the run quietly", async () => {
    const { calls, log } = fakeCalls({ prepare: async () => Promise.reject(new ApiError("Não foi possível localizar a pasta Documentos deste usuário.")) });
    const job = createBrainUpdateJob(calls, memoryPaths().store);
    await job.run();
    expect(log).toEqual(["prepare null"]);
    expect(job.getState()).toEqual({ kind: "idle" });
  });
});

describe("Brain panel automatic check", () => {
  function panel(script: Parameters<typeof fakeCalls>[0] = {}) {
    const fake = fakeCalls(script);
    const { box, store } = memoryPaths("C:\\Velho\\quorvane-brain");
    const companion = createCompanionStore("brain", { isDesktop: () => true, companionStatus: async () => [], ensureCompanion: async () => null });
    const model = new BrainPanelModel(fake.calls, store, companion);
    return { ...fake, box, model, companion };
  }

  it("drawn twice, the panel prepares the default folder once", async () => {
    const fake = fakeCalls();
    const { box, store } = memoryPaths();
    const model = new BrainPanelModel(fake.calls, store, createCompanionStore("brain"));
    const first = model.open();
    model.dispose();
    await Promise.all([first, model.open()]);
    expect(fake.log).toEqual(["prepare null"]);
    expect(box.path).toBe("C:\\Docs\\Quorvane\\quorvane-brain");
  });

  it("after Mudar local: prepares the chosen folder, forgets the status and checks at once", async () => {
    const { model, log, box, toasts } = panel({ prepare: async () => "D:\\Dados\\quorvane-brain", status: async () => status({ installed: false }) });
    await model.open();
    model.dispose();
    await model.changeLocation();
    expect(log).toEqual(["prepare D:\\Dados", "status D:\\Dados\\quorvane-brain"]);
    expect(box.path).toBe("D:\\Dados\\quorvane-brain");
    expect(model.getView()).toMatchObject({ path: "D:\\Dados\\quorvane-brain", status: { installed: false }, busy: null, pendingMessage: null });
    expect(toasts).toEqual([]);
  });

  it("a failed automatic check allows the next one 15 minutes later", async () => {
    let fail = true;
    const { model, log, clock } = panel({
      prepare: async () => "D:\\Dados\\quorvane-brain",
      status: async () => (fail ? Promise.reject(new ApiError("Falha do instalador.")) : status()),
    });
    await model.open();
    model.dispose();
    await model.changeLocation();
    expect(model.getView().pendingMessage).toBe("Falha do instalador.");
    fail = false;
    clock.now += FAILED_CHECK_RETRY_MS - 1;
    await model.automaticCheck(false);
    expect(log.filter((l) => l.startsWith("status"))).toHaveLength(1);
    clock.now += 1;
    await model.automaticCheck(false);
    expect(log.filter((l) => l.startsWith("status"))).toHaveLength(2);
    expect(model.getView().pendingMessage).toBeNull();
    // A success waits the full six hours again.
    clock.now += FAILED_CHECK_RETRY_MS;
    await model.automaticCheck(false);
    expect(log.filter((l) => l.startsWith("status"))).toHaveLength(2);
  });

  it("applies an available update unless an application update is installing", async () => {
    const { model, log, toasts } = panel({ status: async () => status({ updateAvailable: true }) });
    await model.open();
    model.dispose();
    setApplicationUpdateInstalling(true);
    await model.check({ toasts: false, autoUpdate: true });
    expect(log).toEqual(["status C:\\Velho\\quorvane-brain"]);
    setApplicationUpdateInstalling(false);
    await model.check({ toasts: false, autoUpdate: true });
    expect(log.slice(1)).toEqual(["status C:\\Velho\\quorvane-brain", "update C:\\Velho\\quorvane-brain"]);
    expect(toasts).toEqual(["ok Brain atualizado automaticamente para 1.1.0."]);
    expect(model.getView().status).toMatchObject({ currentVersion: "1.1.0", updateAvailable: false });
  });

  it("does not run while an import is counted", async () => {
    const { model, log } = panel();
    await model.open();
    model.dispose();
    const release = beginActivity("import");
    await model.automaticCheck(true);
    release();
    expect(log).toEqual([]);
  });

  it("a companion-required answer hands over to the notice and leaves no message", async () => {
    const required = new ApiError("Componente do Brain ainda não está neste computador.", {
      code: "companion_required",
      details: { companion: "brain", label: "Componente do Brain", downloadBytes: 23_068_672 },
    });
    const { model, toasts, companion } = panel({ status: async () => Promise.reject(required) });
    await model.open();
    model.dispose();
    await model.verify();
    expect(toasts).toEqual([]);
    expect(model.getView().pendingMessage).toBeNull();
    expect(companion.getState()).toEqual({ kind: "missing", label: "Componente do Brain", downloadBytes: 23_068_672 });
  });
});
