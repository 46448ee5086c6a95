import { describe, expect, it } from "vitest";
import { changeText, DEMO_LISTINGS, filterDemo, readDensity } from "./demo-rules";

describe("demonstration list", () => {
  it("filters by title or id in lower case and by tag", () => {
    expect(filterDemo(DEMO_LISTINGS, "mlb10", "")).toHaveLength(5);
    expect(filterDemo(DEMO_LISTINGS, "WOK", "").map((r) => r.id)).toEqual(["MLB1002"]);
    expect(filterDemo(DEMO_LISTINGS, "", "behavior:nunca_vendeu").map((r) => r.id)).toEqual(["MLB1004"]);
    expect(filterDemo(DEMO_LISTINGS, "wok", "modality:full")).toEqual([]);
  });

  it("compares revenue without decimals, and keeps only the two densities", () => {
    expect(changeText(8400, 6000)).toBe("40%");
    expect(changeText(210, 1050)).toBe("-80%");
    expect(changeText(0, 0)).toBe("sem comparação");
    expect([readDensity("compact"), readDensity("comfortable"), readDensity("spacious"), readDensity(null)]).toEqual(["compact", "comfortable", "comfortable", "comfortable"]);
  });
});
