// A stand-in for the objects the desktop shell injects: installed before the page's own scripts,
// it records every call and answers from a table the test gives. Channels deliver the scripted
// events of a command before the command answers.
export interface FakeAnswer {
  ok?: unknown;
  err?: unknown;
  events?: unknown[];
  // The events go out, then the answer waits for window.__fakeBridgeRelease(key).
  hold?: boolean;
}

export interface FakeBridgeScript {
  // Answer per command name: { ok: value } resolves, { err: value } rejects; events go to the
  // call's channel arguments first. A relayed panel request may be answered by
  // "desktop_api <METHOD> <path>" before "desktop_api". A list answers successive calls in turn,
  // its last entry every call after. The page can change the table as window.__fakeBridgeScript.
  answers?: Record<string, FakeAnswer | FakeAnswer[]>;
}

// Runs in the page (serialised by Playwright), so it must not close over anything.
export function installFakeBridge(script: FakeBridgeScript) {
  const calls: { cmd: string; args: unknown }[] = [];
  const channels = new Map<number, (value: unknown) => void>();
  let nextChannel = 1;
  const wire = (value: unknown): unknown => JSON.parse(JSON.stringify(value ?? null));
  const answered = new Map<string, number>();
  const held = new Map<string, (() => void)[]>();
  const pick = (cmd: string, sent: Record<string, unknown>) => {
    const answers = script.answers ?? {};
    const routed = cmd === "desktop_api" ? `${cmd} ${String(sent.method)} ${String(sent.path)}` : undefined;
    const key = routed !== undefined && routed in answers ? routed : cmd;
    const entry = answers[key];
    if (!Array.isArray(entry)) return { key, answer: entry ?? { ok: null } };
    const n = answered.get(key) ?? 0;
    answered.set(key, n + 1);
    return { key, answer: entry[Math.min(n, entry.length - 1)] ?? { ok: null } };
  };
  const bridge = {
    invoke(cmd: string, args?: Record<string, unknown>) {
      // What the native side would receive: channel objects travel as {"__channel": id}.
      const sent = JSON.parse(
        JSON.stringify(args ?? {}, (_key, value) =>
          value && typeof value === "object" && value.__isFakeChannel ? { __channel: value.id } : value,
        ),
      );
      calls.push({ cmd, args: sent });
      const { key, answer } = pick(cmd, sent);
      return new Promise((resolve, reject) => {
        setTimeout(() => {
          for (const value of Object.values(sent as Record<string, unknown>)) {
            const id = value && typeof value === "object" ? (value as { __channel?: number }).__channel : undefined;
            if (id !== undefined) for (const event of answer.events ?? []) channels.get(id)?.(wire(event));
          }
          const settle = () => ("err" in answer ? reject(wire(answer.err)) : resolve(wire(answer.ok)));
          if (answer.hold) held.set(key, [...(held.get(key) ?? []), settle]);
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
  Object.defineProperty(window, "__fakeBridgeScript", { value: script });
  // Lets the oldest held call of a key answer; false when none is waiting.
  Object.defineProperty(window, "__fakeBridgeRelease", {
    value: (key: string) => {
      const waiting = held.get(key) ?? [];
      const next = waiting.shift();
      next?.();
      return next !== undefined;
    },
  });
}
