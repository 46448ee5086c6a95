import { describe, expect, it } from "vitest";
import { inviteAccountId } from "./whatsapp-rules";

describe("whatsapp pairing rules", () => {
  it("keeps the chosen account only while it exists, else the shell's pick", () => {
    const cases: [string, string | null, string | null, string | null][] = [
      ["chosen and present", "b", "a", "b"],
      ["chosen but gone", "z", "a", "a"],
      ["nothing chosen", null, "b", "b"],
      ["fallback gone too", "z", "y", "a"],
    ];
    for (const [name, chosen, fallback, expected] of cases) expect(inviteAccountId(["a", "b"], chosen, fallback), name).toBe(expected);
    expect(inviteAccountId([], "a", "a")).toBeNull();
  });
});
