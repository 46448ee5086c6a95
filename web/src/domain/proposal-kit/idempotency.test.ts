import { describe, expect, it } from "vitest";
import { idempotencyKeyFor, mintIdempotencyKey, type HeldKey } from "./idempotency";

describe("the idempotency key", () => {
  it("reads prefix, target and the moment", () => {
    expect(mintIdempotencyKey("ads-campaign-update", "camp-1", 1764950400000)).toBe("ads-campaign-update:camp-1:1764950400000");
    expect(mintIdempotencyKey("promotion-campaign-create", "", 1764950400000)).toBe("promotion-campaign-create:1764950400000");
  });

  it("is kept while the content is the same and minted again when it changes", () => {
    let clock = 1000;
    const mint = () => `k:${clock++}`;
    let held: HeldKey | null = null;
    held = idempotencyKeyFor(held, "budget 150", mint);
    expect(held.key).toBe("k:1000");
    // The retry after a lost answer.
    held = idempotencyKeyFor(held, "budget 150", mint);
    expect(held.key).toBe("k:1000");
    held = idempotencyKeyFor(held, "budget 160", mint);
    expect(held.key).toBe("k:1001");
    // Back to the first content is a new request, not the first one again.
    held = idempotencyKeyFor(held, "budget 150", mint);
    expect(held.key).toBe("k:1002");
    // Forgotten after a success.
    expect(idempotencyKeyFor(null, "budget 150", mint).key).toBe("k:1003");
  });
});
