// Builds the harness page once for every browser test file, and checks the page's build exists.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import type { TestProject } from "vitest/node";

const webDir = fileURLToPath(new URL("../..", import.meta.url));

export default async function setup(project: TestProject) {
  // QUORVANE_DIST_DIR: a build of the page made elsewhere (vite build --outDir), for a run of its own.
  const distDir = process.env.QUORVANE_DIST_DIR ?? join(webDir, "dist");
  if (!existsSync(join(distDir, "index.html"))) {
    throw new Error(`the page is not built: run "npm run build" in ${webDir} first`);
  }
  const harnessDir = mkdtempSync(join(tmpdir(), "quorvane-harness-"));
  process.env.QUORVANE_HARNESS_OUT = harnessDir;
  await build({ configFile: join(webDir, "vite.harness.config.ts"), logLevel: "warn" });
  // The screens the run has checked with axe, shared by its workers (support/a11y.ts).
  const a11yLedgerDir = mkdtempSync(join(tmpdir(), "quorvane-a11y-"));
  project.provide("harnessDir", harnessDir);
  project.provide("distDir", distDir);
  project.provide("a11yLedgerDir", a11yLedgerDir);
  return () => {
    rmSync(harnessDir, { recursive: true, force: true });
    rmSync(a11yLedgerDir, { recursive: true, force: true });
  };
}
