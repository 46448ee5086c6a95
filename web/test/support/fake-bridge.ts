// A stand-in for the objects the desktop shell injects: installed before the page's own scripts,
// it records every call and answers from a table the test gives. Channels deliver the scripted
// events of a command before the command answers.
export interface FakeAnswer {
  ok?: unknown;
  err?: unknown;
  events?: unknown[];
  // The events go out at once, the answer waits for `window.__fakeBridgeRelease(cmd)`; a held
  // call that is never released never answers, as a restart does not.
  hold?: boolean;
}

export interface FakeBridgeScript {
  // Answer per command name: { ok: value } resolves, { err: value } rejects; events go to the
  // call's channel arguments first. A list answers successive calls in turn, its last entry
  // every call after that.
  answers?: Record<string, FakeAnswer | FakeAnswer[]>;
  // `desktop_api` calls without a scripted answer go to the page's own origin, as the importer
  // companion relays them to the panel: the answer's JSON, or its error body with the status.
  relayApi?: boolean;
}

// Runs in the page (serialised by Playwright), so it must not close over anything.
export function installFakeBridge(script: FakeBridgeScript) {
  const calls: { cmd: string; args: unknown }[] = [];
  const channels = new Map<number, (value: unknown) => void>();
  const held: { cmd: string; release: () => void }[] = [];
  const answered = new Map<string, number>();
  let nextChannel = 1;
  const wire = (value: unknown): unknown => JSON.parse(JSON.stringify(value ?? null));

  function answerFor(cmd: string): FakeAnswer | undefined {
    const given = (script.answers ?? {})[cmd];
    if (!Array.isArray(given)) return given;
    const index = answered.get(cmd) ?? 0;
    answered.set(cmd, index + 1);
    return given[Math.min(index, given.length - 1)];
  }

  async function relay(args: { method?: string; path?: string; body?: unknown }) {
    const headers: Record<string, string> = { Accept: "application/json", "X-Quorvane-Admin": "1" };
    if ("body" in args) headers["Content-Type"] = "application/json";
    const response = await fetch(String(args.path), {
      method: args.method,
      headers,
      credentials: "same-origin",
      body: "body" in args ? JSON.stringify(args.body) : undefined,
    });
    const text = await response.text();
    let value: unknown = null;
    try {
      value = text === "" ? null : JSON.parse(text);
    } catch {
      value = { message: text };
    }
    if (response.ok) return value;
    throw { ...(value && typeof value === "object" ? value : {}), status: response.status };
  }

  const bridge = {
    invoke(cmd: string, args?: Record<string, unknown>) {
      // What the native side would receive: channel objects travel as {"__channel": id}.
      const sent = JSON.parse(
        JSON.stringify(args ?? {}, (_key, value) =>
          value && typeof value === "object" && value.__isFakeChannel ? { __channel: value.id } : value,
        ),
      );
      calls.push({ cmd, args: sent });
      const scripted = answerFor(cmd);
      if (!scripted && script.relayApi && cmd === "desktop_api") {
        return relay(sent).then(wire, (error) => Promise.reject(wire(error)));
      }
      const answer = scripted ?? { ok: null };
      return new Promise((resolve, reject) => {
        setTimeout(() => {
          for (const value of Object.values(sent as Record<string, unknown>)) {
            const id = value && typeof value === "object" ? (value as { __channel?: number }).__channel : undefined;
            if (id !== undefined) for (const event of answer.events ?? []) channels.get(id)?.(wire(event));
          }
          const settle = () => {
            if ("err" in answer) reject(wire(answer.err));
            else resolve(wire(answer.ok));
          };
          if (answer.hold) held.push({ cmd, release: settle });
          else settle();
        }, 0);
      });
    },
    channel(onMessage: (value: unknown) => void) {
      const id = nextChannel++;
      channels.set(id, onMessage);
      return Object.freeze({ id, __isFakeChannel: true });
    },
  };
  Object.defineProperty(window, "__QUORVANE_BRIDGE__", { value: Object.freeze(bridge) });
  Object.defineProperty(window, "__QUORVANE_SHELL__", {
    value: Object.freeze({ windowLabel: "main", webviewLabel: "main" }),
  });
  Object.defineProperty(window, "__fakeBridgeCalls", { value: calls });
  // Answers the held calls of a command; gives how many there were.
  Object.defineProperty(window, "__fakeBridgeRelease", {
    value: (cmd: string) => {
      const due = held.filter((h) => h.cmd === cmd);
      for (const h of due) held.splice(held.indexOf(h), 1);
      for (const h of due) h.release();
      return due.length;
    },
  });
}
