// Builds the browser tests' harness page with the page's own build settings.
import { fileURLToPath } from "node:url";
import { defineConfig, mergeConfig } from "vite";
import pageConfig from "./vite.config.ts";

export default mergeConfig(
  { ...pageConfig, plugins: [] },
  defineConfig({
    root: fileURLToPath(new URL("./test/harness", import.meta.url)),
    publicDir: false,
    logLevel: "warn",
    build: {
      outDir: process.env.QUORVANE_HARNESS_OUT ?? fileURLToPath(new URL("./build-meta/harness", import.meta.url)),
      emptyOutDir: true,
    },
  }),
);
