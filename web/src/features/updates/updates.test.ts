import { describe, expect, it } from "vitest";
import { updatePillText } from "./update-pill";
import { progressBarPercent, updateModalView } from "./update-modal";
import {
  CHECK_TIMEOUT_MS,
  createUpdaterStore,
  DEFAULT_NOTES,
  subscribeUpdateInstalling,
  type DownloadProgress,
  type PendingUpdate,
  type UpdaterShell,
  type UpdaterState,
} from "@/core/updater-store";

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (error: unknown) => void;
}
function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// A shell whose answers the test gives one by one, recording what the store asked of it.
function scriptedShell() {
  const log: string[] = [];
  const checks: Deferred<PendingUpdate | null>[] = [];
  const installs: { onEvent: (event: DownloadProgress) => void; answer: Deferred<void> }[] = [];
  const restarts: Deferred<void>[] = [];
  const update = (version: string, body: string | null, closeFails = false): PendingUpdate => ({
    version,
    body,
    downloadAndInstall(onEvent) {
      log.push(`install ${version}`);
      const answer = deferred<void>();
      installs.push({ onEvent, answer });
      return answer.promise;
    },
    close() {
      log.push(`close ${version}`);
      return closeFails ? Promise.reject("resource id 3 is invalid") : Promise.resolve();
    },
  });
  const shell: UpdaterShell = {
    check(timeout) {
      log.push(`check ${timeout}`);
      const answer = deferred<PendingUpdate | null>();
      checks.push(answer);
      return answer.promise;
    },
    restart() {
      log.push("restart");
      const answer = deferred<void>();
      restarts.push(answer);
      return answer.promise;
    },
  };
  const store = createUpdaterStore(async () => shell, () => true);
  const states: UpdaterState[] = [];
  store.subscribe(() => states.push(store.getState()));
  return { store, log, checks, installs, restarts, update, states };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("update check", () => {
  it("finds an update, with the default notes for an empty or blank body", async () => {
    for (const body of [null, "", "  \n\t "]) {
      const s = scriptedShell();
      const done = s.store.checkForUpdate();
      expect(s.store.getState()).toEqual({ status: "checking" });
      await flush();
      s.checks[0].resolve(s.update("5.11.0", body));
      await done;
      expect(s.store.getState()).toEqual({ status: "available", info: { version: "5.11.0", notes: DEFAULT_NOTES } });
      expect(s.log).toEqual([`check ${CHECK_TIMEOUT_MS}`]);
    }
  });

  it("keeps the notes trimmed, line breaks inside kept", async () => {
    const s = scriptedShell();
    const done = s.store.checkForUpdate();
    await flush();
    s.checks[0].resolve(s.update("5.11.0", "\n- Mais rápido\n- Menos erros\n"));
    await done;
    expect(s.store.getState()).toMatchObject({ info: { notes: "- Mais rápido\n- Menos erros" } });
  });

  it("a second check while one runs does nothing", async () => {
    const s = scriptedShell();
    const first = s.store.checkForUpdate();
    const second = s.store.checkForUpdate();
    await flush();
    expect(s.checks).toHaveLength(1);
    s.checks[0].resolve(null);
    await Promise.all([first, second]);
    expect(s.states.map((state) => state.status)).toEqual(["checking", "idle"]);
  });

  it("releases the previous handle on a new answer, ignoring a failed release", async () => {
    const s = scriptedShell();
    let done = s.store.checkForUpdate();
    await flush();
    s.checks[0].resolve(s.update("5.11.0", "a", true));
    await done;
    done = s.store.checkForUpdate();
    await flush();
    s.checks[1].resolve(s.update("5.11.1", "b"));
    await done;
    expect(s.store.getState()).toMatchObject({ status: "available", info: { version: "5.11.1" } });
    done = s.store.checkForUpdate();
    await flush();
    s.checks[2].resolve(null);
    await done;
    expect(s.log.filter((line) => line.startsWith("close"))).toEqual(["close 5.11.0", "close 5.11.1"]);
    expect(s.store.getState()).toEqual({ status: "idle" });
  });

  it("a failed check leaves idle with the failure remembered, until a check succeeds", async () => {
    const s = scriptedShell();
    let done = s.store.checkForUpdate();
    await flush();
    s.checks[0].resolve(s.update("5.11.0", "a"));
    await done;
    done = s.store.checkForUpdate();
    await flush();
    s.checks[1].reject("error sending request: operation timed out");
    await done;
    expect(s.store.getState()).toEqual({ status: "idle" });
    expect(s.store.getCheckFailure()).toBe("error sending request: operation timed out");
    // The handle went with the failure: there is nothing to install.
    await expect(s.store.installUpdate()).rejects.toMatchObject({ message: "A última verificação falhou: error sending request: operation timed out" });
    done = s.store.checkForUpdate();
    await flush();
    s.checks[2].resolve(null);
    await done;
    expect(s.store.getCheckFailure()).toBeNull();
  });

  it("is not run outside the desktop window", async () => {
    let asked = 0;
    const store = createUpdaterStore(async () => ({ check: async () => (asked++, null), restart: async () => {} }), () => false);
    await store.checkForUpdate();
    expect(asked).toBe(0);
    expect(store.getState()).toEqual({ status: "idle" });
  });
});

describe("install", () => {
  async function available(s: ReturnType<typeof scriptedShell>) {
    const done = s.store.checkForUpdate();
    await flush();
    s.checks[0].resolve(s.update("5.11.0", "Notas"));
    await done;
    s.states.length = 0;
  }

  it("without a found update fails and changes nothing", async () => {
    const s = scriptedShell();
    await expect(s.store.installUpdate()).rejects.toMatchObject({ message: "Nenhuma atualização foi localizada ainda. Verifique novamente." });
    expect(s.store.getState()).toEqual({ status: "idle" });
    expect(s.log).toEqual([]);
  });

  it("follows the download's events into the state, then restarts", async () => {
    const s = scriptedShell();
    await available(s);
    const installing: boolean[] = [];
    subscribeUpdateInstalling((now) => installing.push(now), s.store);
    void s.store.installUpdate();
    const info = { version: "5.11.0", notes: "Notas" };
    expect(s.store.getState()).toEqual({ status: "installing", info, downloaded: 0, total: 0 });
    const { onEvent, answer } = s.installs[0];
    onEvent({ event: "Started", data: { contentLength: 2000 } });
    onEvent({ event: "Progress", data: { chunkLength: 500 } });
    expect(updatePillText(s.store.getState())).toBe("Instalando atualização… 25%");
    onEvent({ event: "Progress", data: { chunkLength: 1000 } });
    onEvent({ event: "Finished" });
    expect(s.states.map((state) => (state.status === "installing" ? `${state.downloaded}/${state.total}` : state.status))).toEqual([
      "0/0",
      "0/2000",
      "500/2000",
      "1500/2000",
      "2000/2000",
    ]);
    answer.resolve();
    await flush();
    expect(s.log.slice(-2)).toEqual(["install 5.11.0", "restart"]);
    expect(installing).toEqual([true]);
  });

  it("with a size of 0 shows no percent and a sliver of bar", async () => {
    const s = scriptedShell();
    await available(s);
    void s.store.installUpdate();
    s.installs[0].onEvent({ event: "Started", data: { contentLength: null } });
    s.installs[0].onEvent({ event: "Progress", data: { chunkLength: 4096 } });
    const state = s.store.getState();
    expect(state).toMatchObject({ status: "installing", downloaded: 4096, total: 0 });
    expect(updatePillText(state)).toBe("Instalando atualização…");
    expect(progressBarPercent(state)).toBe(8);
    expect(updateModalView(state, "confirm")).toBe("progress");
  });

  it("caps the percent at 100 when the chunks outgrow the announced size", async () => {
    const s = scriptedShell();
    await available(s);
    void s.store.installUpdate();
    s.installs[0].onEvent({ event: "Started", data: { contentLength: 100 } });
    s.installs[0].onEvent({ event: "Progress", data: { chunkLength: 180 } });
    expect(updatePillText(s.store.getState())).toBe("Instalando atualização… 100%");
  });

  it("a failure, of the install or of the restart, ends in error; a retry uses the same handle", async () => {
    const s = scriptedShell();
    await available(s);
    const installing: boolean[] = [];
    subscribeUpdateInstalling((now) => installing.push(now), s.store);
    const first = s.store.installUpdate();
    s.installs[0].answer.reject("signature verification failed");
    await expect(first).rejects.toMatchObject({ message: "signature verification failed" });
    const info = { version: "5.11.0", notes: "Notas" };
    expect(s.store.getState()).toEqual({ status: "error", info, message: "signature verification failed" });
    expect(updatePillText(s.store.getState())).toBe("Atualização não instalada");
    expect(updateModalView(s.store.getState(), "notes")).toBe("error");

    const second = s.store.installUpdate();
    expect(s.store.getState()).toMatchObject({ status: "installing", downloaded: 0, total: 0 });
    s.installs[1].answer.resolve();
    await flush();
    s.restarts[0].reject("Command plugin:process|restart not allowed by ACL");
    await expect(second).rejects.toMatchObject({ message: "Command plugin:process|restart not allowed by ACL" });
    expect(s.store.getState()).toMatchObject({ status: "error", message: "Command plugin:process|restart not allowed by ACL" });
    expect(s.log).toEqual([`check ${CHECK_TIMEOUT_MS}`, "install 5.11.0", "install 5.11.0", "restart"]);
    expect(installing).toEqual([true, false, true, false]);
  });

  it("a check that answers after an install began leaves the install alone", async () => {
    const s = scriptedShell();
    await available(s);
    const check = s.store.checkForUpdate();
    const install = s.store.installUpdate();
    await flush();
    s.checks[1].resolve(s.update("5.11.1", "mais nova"));
    await check;
    expect(s.store.getState()).toMatchObject({ status: "installing", info: { version: "5.11.0" } });
    expect(s.log).toContain("close 5.11.1");
    s.installs[0].answer.reject("download failed");
    await expect(install).rejects.toMatchObject({ message: "download failed" });
    expect(s.store.getState()).toMatchObject({ status: "error", info: { version: "5.11.0" } });
  });

  it("a check is ignored while installing", async () => {
    const s = scriptedShell();
    await available(s);
    void s.store.installUpdate();
    await s.store.checkForUpdate();
    expect(s.checks).toHaveLength(1);
    expect(s.store.getState().status).toBe("installing");
  });
});

describe("pill", () => {
  it.each<[UpdaterState, string | null]>([
    [{ status: "idle" }, null],
    [{ status: "checking" }, null],
    [{ status: "available", info: { version: "5.11.0", notes: "" } }, "Atualização 5.11.0 disponível"],
    [{ status: "installing", info: { version: "5.11.0", notes: "" }, downloaded: 333, total: 1000 }, "Instalando atualização… 33%"],
  ])("%j reads %j", (state, text) => {
    expect(updatePillText(state)).toBe(text);
  });
});
