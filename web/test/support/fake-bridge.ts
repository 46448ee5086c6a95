// A stand-in for the objects the desktop shell injects: installed before the page's own scripts,
// it records every call and answers from a table the test gives. Channels deliver the scripted
// events of a command before the command answers.
export interface FakeBridgeScript {
  // Answer per command name: { ok: value } resolves, { err: value } rejects; events go to the
  // call's channel arguments first.
  answers?: Record<string, { ok?: unknown; err?: unknown; events?: unknown[] }>;
}

// Runs in the page (serialised by Playwright), so it must not close over anything.
export function installFakeBridge(script: FakeBridgeScript) {
  const calls: { cmd: string; args: unknown }[] = [];
  const channels = new Map<number, (value: unknown) => void>();
  let nextChannel = 1;
  const wire = (value: unknown): unknown => JSON.parse(JSON.stringify(value ?? null));
  const bridge = {
    invoke(cmd: string, args?: Record<string, unknown>) {
      // What the native side would receive: channel objects travel as {"__channel": id}.
      const sent = JSON.parse(
        JSON.stringify(args ?? {}, (_key, value) =>
          value && typeof value === "object" && value.__isFakeChannel ? { __channel: value.id } : value,
        ),
      );
      calls.push({ cmd, args: sent });
      const answer = (script.answers ?? {})[cmd] ?? { ok: null };
      return new Promise((resolve, reject) => {
        setTimeout(() => {
          for (const value of Object.values(sent as Record<string, unknown>)) {
            const id = value && typeof value === "object" ? (value as { __channel?: number }).__channel : undefined;
            if (id !== undefined) for (const event of answer.events ?? []) channels.get(id)?.(wire(event));
          }
          if ("err" in answer) reject(wire(answer.err));
          else resolve(wire(answer.ok));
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
}
