// The built page and the test harness in a real Chromium (Debian's), served from 127.0.0.1.
import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import { BaseSequencer, type TestSpecification } from "vitest/node";

// Each worker drives one Chromium, kept to a pair of cores on a machine with more than two
// (support/core-share.ts). A test mostly waits on the page, the panel and the page's clock: on
// eight cores, from a fresh clone, four workers took 455 s with the machine a quarter busy, and
// eight, with the sweep started first, 215 s at half. Two cores are busy with two already.
const workers = Math.max(2, Math.min(8, availableParallelism()));

// Vitest starts the larger files first when it has no times of an earlier run, as on a fresh
// clone; the sweep is a small file that runs longest (two minutes), so it would be the run's tail.
class SweepFirst extends BaseSequencer {
  async sort(files: TestSpecification[]) {
    const rank = (file: TestSpecification) => (file.moduleId.endsWith("/a11y-sweep.test.ts") ? 0 : 1);
    return (await super.sort(files)).sort((a, b) => rank(a) - rank(b));
  }
}

export default defineConfig({
  // The tests read the page's own tables (addresses, screens) with the page's alias.
  resolve: { alias: { "@": fileURLToPath(new URL("./src", import.meta.url)) } },
  test: {
    include: ["test/browser/**/*.test.ts"],
    environment: "node",
    globalSetup: ["test/browser/global-setup.ts"],
    testTimeout: 30_000,
    hookTimeout: 90_000,
    // A poll waits on the page as a locator's wait does, with no time limit of its own below the
    // test's; vitest's one second is what a busy machine's render can take, so a poll could fail
    // while the page was right.
    expect: { poll: { timeout: 10_000 } },
    maxWorkers: workers,
    sequence: { sequencer: SweepFirst },
    // Files share their worker's modules, so the fixture's worker-scoped harness (one Chromium,
    // one page server) serves every file the worker runs rather than being started per file.
    isolate: false,
  },
});
