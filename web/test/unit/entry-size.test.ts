import { describe, expect, it } from "vitest";
import { entrySizeReport, entrySizes } from "../../scripts/entry-size.mjs";

describe("the entry module's size", () => {
  it("measures the bytes and their compressed forms", () => {
    const code = "export const a = 1;\n".repeat(1000);
    const sizes = entrySizes(code);
    expect(sizes.minified).toBe(Buffer.byteLength(code));
    expect(sizes.gzip).toBeLessThan(sizes.minified / 10);
    expect(sizes.brotli).toBeLessThan(sizes.minified / 10);
    expect(entrySizes("ç").minified).toBe(2);
  });

  it.each([
    ["within the budget", { minified: 100, gzip: 40, brotli: 30 }, []],
    ["at the budget", { minified: 200, gzip: 50, brotli: 45 }, []],
    ["over in minified bytes", { minified: 201, gzip: 50, brotli: 45 }, ["minified 0.2 kB > 0.2 kB"]],
    ["over in both", { minified: 4000, gzip: 1500, brotli: 45 }, ["minified 4.0 kB > 0.2 kB", "gzip 1.5 kB > 0.1 kB"]],
  ])("%s", (_name, sizes, over) => {
    const report = entrySizeReport("assets/index-abc.js", sizes, { minified: 200, gzip: 50 });
    expect(report.over).toEqual(over);
    expect(report.line).toMatch(/^entry module assets\/index-abc\.js: .* minified, .* gzip, .* brotli \(budget 0\.2 kB minified, 0\.1 kB gzip\)$/);
  });
});
