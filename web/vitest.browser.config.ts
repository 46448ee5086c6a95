// The built page and the test harness in a real Chromium (Debian's), served from 127.0.0.1.
import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Each worker drives one Chromium. A test spends much of its time waiting on the page and the
// panel, so two workers keep even a 2-core machine busy; more cores take half as many workers, up
// to four, each kept to a pair of cores of its own (support/core-share.ts). More workers than
// pairs only load the machine further: eight on eight cores took as long as four, with three
// times the processor time of a 2-core run.
const workers = Math.max(2, Math.min(4, Math.floor(availableParallelism() / 2)));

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
    // Files share their worker's modules, so the fixture's worker-scoped harness (one Chromium,
    // one page server) serves every file the worker runs rather than being started per file.
    isolate: false,
  },
});
