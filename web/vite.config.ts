import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import { entrySizeReport, entrySizes } from "./scripts/entry-size.mjs";
import { inlineScriptHashes } from "./scripts/inline-script-hashes.mjs";

const webDir = dirname(fileURLToPath(import.meta.url));

// The shell's facility wrappers (dialogs, file writing, updater, restart) share one chunk name;
// the other bridge-side modules are named after their files.
const FACILITY_MODULES = new Set(["dialog.ts", "fs.ts", "updater.ts", "process.ts"]);

// The shell admits the entry page's inline scripts by hash: write those hashes beside the build
// (outside dist, whose file set the program embeds) for the asset tool and the tests. A build
// into another folder (--outDir, for a test run of its own) leaves them alone.
function inlineScriptHashFile(): Plugin {
  let outDir = join(webDir, "dist");
  return {
    name: "quorvane-inline-script-hashes",
    apply: "build",
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    closeBundle() {
      if (outDir !== join(webDir, "dist")) return;
      const html = readFileSync(join(outDir, "index.html"), "utf8");
      const out = join(webDir, "build-meta", "csp-hashes.json");
      mkdirSync(dirname(out), { recursive: true });
      writeFileSync(out, `${JSON.stringify({ "/index.html": inlineScriptHashes(html) }, null, 2)}\n`);
    },
  };
}

// Prints the entry module's size and fails the build when it passes the budget.
function entrySizeBudget(): Plugin {
  return {
    name: "quorvane-entry-size",
    apply: "build",
    generateBundle(_options, bundle) {
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== "chunk" || !chunk.isEntry) continue;
        const { line, over } = entrySizeReport(chunk.fileName, entrySizes(chunk.code));
        console.log(line);
        if (over.length > 0) this.error(`the entry module is over its budget: ${over.join("; ")}; load the new code lazily`);
      }
    },
  };
}

export default defineConfig({
  plugins: [react(), tailwindcss(), inlineScriptHashFile(), entrySizeBudget()],
  resolve: { alias: { "@": join(webDir, "src") } },
  server: { port: 1430, strictPort: true, host: "127.0.0.1" },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    cssTarget: "chrome120",
    // The window's policy takes fonts only from the page's own origin, so no font is inlined.
    assetsInlineLimit: (file) => (/\.woff2?$/.test(file) ? false : undefined),
    rolldownOptions: {
      output: {
        chunkFileNames(chunk) {
          const file = chunk.facadeModuleId ? basename(chunk.facadeModuleId) : "";
          if (chunk.facadeModuleId?.includes("/src/api/native/") && FACILITY_MODULES.has(file)) {
            return "assets/dist-js-[hash].js";
          }
          return "assets/[name]-[hash].js";
        },
      },
    },
  },
});
