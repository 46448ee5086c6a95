// The idempotency key of a proposal: "<prefix>:<target>:<milliseconds since the epoch>". It is
// minted once and reused while the request's content stays the same, so a retry after a lost
// answer reaches the panel as the same proposal instead of a second one; a changed content, a
// success or a fresh form mints a new one.
import { useCallback, useRef } from "react";

export interface HeldKey {
  content: string;
  key: string;
}

// A request without a target (a campaign still to be made) leaves no gap: "<prefix>:<ms>".
export const mintIdempotencyKey = (prefix: string, target: string, nowMs: number) => (target === "" ? `${prefix}:${nowMs}` : `${prefix}:${target}:${nowMs}`);

// The key for this content: the held one when the content is the same, else a new one.
export function idempotencyKeyFor(held: HeldKey | null, content: string, mint: () => string): HeldKey {
  return held !== null && held.content === content ? held : { content, key: mint() };
}

export interface IdempotencyKeys {
  // The key to send with this content (prefix and target are part of the content).
  keyFor: (prefix: string, target: string, content: unknown) => string;
  // After a success or when the form starts again.
  forget: () => void;
}

export function useIdempotencyKeys(now: () => number = Date.now): IdempotencyKeys {
  const held = useRef<HeldKey | null>(null);
  const keyFor = useCallback(
    (prefix: string, target: string, content: unknown) => {
      const text = JSON.stringify([prefix, target, content]);
      held.current = idempotencyKeyFor(held.current, text, () => mintIdempotencyKey(prefix, target, now()));
      return held.current.key;
    },
    [now],
  );
  const forget = useCallback(() => {
    held.current = null;
  }, []);
  return { keyFor, forget };
}
