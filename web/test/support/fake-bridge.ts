// A stand-in for the objects the desktop shell injects: installed before the page's own scripts,
// it records every call and answers from a table the test gives. Channels deliver the scripted
// events of a command before the command answers.
export interface FakeAnswer {
  ok?: unknown;
  err?: unknown;
  events?: unknown[];
  // The events go out at once, the answer waits for `window.__fakeBridgeRelease(key)`; a held
  // call that is never released never answers, as a restart does not.
  hold?: boolean;
}

export interface FakeBridgeScript {
  // Answer per command name: { ok: value } resolves, { err: value } rejects; events go to the
  // call's channel arguments first. A relayed panel request may be answered by
  // "desktop_api <METHOD> <path>" before "desktop_api". A list answers successive calls in turn,
  // its last entry every call after. The page can change the table as window.__fakeBridgeScript.
  answers?: Record<string, FakeAnswer | FakeAnswer[]>;
  // `desktop_api` calls without a scripted answer go to the page's own origin, as the importer
  // companion relays them to the panel: the answer's JSON, or its error body with the status.
  relayApi?: boolean;
}

// Runs in the page (serialised by Playwright), so it must not close over anything.
export function installFakeBridge(script: FakeBridgeScript) {
  const calls: { cmd: string; args: unknown }[] = [];
  const channels = new Map<number, (value: unknown) => void>();
  const held: { key: string; release: () => void }[] = [];
  const answered = new Map<string, number>();
  let nextChannel = 1;
  const wire = (value: unknown): unknown => JSON.parse(JSON.stringify(value ?? null));
  const pick = (cmd: string, sent: Record<string, unknown>) => {
    const answers = script.answers ?? {};
    const routed = cmd === "desktop_api" ? `${cmd} ${String(sent.method)} ${String(sent.path)}` : undefined;
    const key = routed !== undefined && routed in answers ? routed : cmd;
    const entry = answers[key];
    if (!Array.isArray(entry)) return { key, answer: entry };
    const n = answered.get(key) ?? 0;
    answered.set(key, n + 1);
    return { key, answer: entry[Math.min(n, entry.length - 1)] };
  };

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
      const { key, answer: scripted } = pick(cmd, sent);
      if (!scripted && script.relayApi && cmd === "desktop_api") {
        return relay(sent).then(wire, (error) => Promise.reject(wire(error)));
      }
      const answer = scripted ?? { ok: null };
      return new Promise((resolve, reject) => {
        const settle = () => {
          if ("err" in answer) reject(wire(answer.err));
          else resolve(wire(answer.ok));
        };
        // A held call is held from the moment it is made, so a release that follows the call
        // finds it; released before its events went out, it answers right after them.
        let released = false;
        let delivered = false;
        if (answer.hold) {
          held.push({
            key,
            release: () => {
              released = true;
              if (delivered) settle();
            },
          });
        }
        setTimeout(() => {
          for (const value of Object.values(sent as Record<string, unknown>)) {
            const id = value && typeof value === "object" ? (value as { __channel?: number }).__channel : undefined;
            if (id !== undefined) for (const event of answer.events ?? []) channels.get(id)?.(wire(event));
          }
          delivered = true;
          if (!answer.hold || released) settle();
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
  Object.defineProperty(window, "__fakeBridgeScript", { value: script });
  // Lets the oldest held call of a key answer; gives how many answered (0 or 1).
  Object.defineProperty(window, "__fakeBridgeRelease", {
    value: (key: string) => {
      const index = held.findIndex((h) => h.key === key);
      if (index < 0) return 0;
      const [next] = held.splice(index, 1);
      next.release();
      return 1;
    },
  });
}
