// Builds the browser tests' harness pages with the page's own build settings.
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { defineConfig, mergeConfig } from "vite";
import pageConfig from "./vite.config.ts";

const harnessRoot = fileURLToPath(new URL("./test/harness", import.meta.url));

export default mergeConfig(
  // The page's plugins without the one that writes beside the page's own build.
  { ...pageConfig, plugins: [react(), tailwindcss()] },
  defineConfig({
    root: harnessRoot,
    publicDir: false,
    logLevel: "warn",
    build: {
      outDir: process.env.QUORVANE_HARNESS_OUT ?? fileURLToPath(new URL("./build-meta/harness", import.meta.url)),
      emptyOutDir: true,
      rolldownOptions: {
        input: { index: `${harnessRoot}/index.html`, widgets: `${harnessRoot}/widgets.html` },
      },
    },
  }),
);
