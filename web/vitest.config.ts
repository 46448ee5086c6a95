import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

export default defineConfig({
  resolve: { alias: { "@": fileURLToPath(new URL("./src", import.meta.url)) } },
  test: {
    // Pure rules are tested beside them; the stand-in panel's own test stays with the test tools.
    include: ["src/**/*.test.{ts,tsx}", "test/unit/**/*.test.{ts,tsx}"],
    environment: "node",
    // The files of a worker share its modules rather than each loading them afresh, which is most
    // of the run's time; local times are São Paulo's, the zone the rules are written for, unless
    // a test sets another and puts it back.
    isolate: false,
    env: { TZ: "America/Sao_Paulo" },
  },
});
