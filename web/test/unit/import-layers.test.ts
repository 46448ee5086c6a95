import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { checkImport, importSpecifiers, importViolations, readSources } from "../support/import-layers";

const srcDir = fileURLToPath(new URL("../../src", import.meta.url));

describe("the page's import layers", () => {
  it("hold across the page's sources", () => {
    expect(importViolations(readSources(srcDir))).toEqual([]);
  });

  it.each([
    ["features/sales/a.ts", "features/ads/b", "a feature never imports another feature"],
    ["frame/a.ts", "features/sales/b", "frame/ may not import features/"],
    ["ui/table/a.ts", "domain/labels/b", "ui/ may not import domain/"],
    ["core/a.ts", "ui/widgets/b", "core/ may not import ui/"],
    ["api/a.ts", "core/b", "api/ may not import core/"],
    ["features/sales/a.ts", "app/routes", "nothing imports app/"],
    ["core/a.ts", "main", "nothing imports the entry files"],
    ["shell/a.ts", "core/b", "unknown folder"],
  ])("refuses %s importing %s", (from, target, reason) => {
    expect(checkImport(from, target)).toContain(reason);
  });

  it.each([
    ["features/sales/a.ts", "features/sales/orders/b"],
    ["features/sales/a.ts", "frame/navigation"],
    ["app/routes.tsx", "features/sales/routes"],
    ["domain/accounts/a.tsx", "ui/widgets/button"],
    ["main.tsx", "app/root"],
  ])("lets %s import %s", (from, target) => {
    expect(checkImport(from, target)).toBeUndefined();
  });

  it("reads static, type-only, lazy, re-exported and style imports alike", () => {
    const text = [
      'import { a } from "@/core/a";',
      'import type { B } from "../b";',
      'export * from "./c";',
      'const d = () => import("@/features/d/screen");',
      'import "./side-effect.css";',
      '@import "./tokens.css";',
      'import { useState } from "react";',
    ].join("\n");
    expect(importSpecifiers(text)).toEqual(["@/core/a", "../b", "./c", "@/features/d/screen", "./side-effect.css", "./tokens.css", "react"]);
    const found = importViolations(new Map([["features/sales/x.ts", 'const s = () => import("@/features/ads/screen");']]));
    expect(found).toEqual([{ file: "features/sales/x.ts", target: "@/features/ads/screen", reason: expect.stringContaining("another feature") }]);
  });
});
