// The stand-in launcher (scripts/run --stand-ins) keeps its peers for as long as any process of the
// run lives: a program that starts itself again and ends, as after an update, still finds the
// panel, and the launcher ends only after the new process with the first one's exit code.
//   node --test launcher_test.mjs   (QV_STAND_INS_BUILD names the variant's folder, build/stand-in-variant)
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const BUILD = path.resolve(process.env.QV_STAND_INS_BUILD ?? "build/stand-in-variant");
const PEERS = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "fakes", "stand_ins", "peers.mjs");

// The program: started as "first", it starts itself again detached (no child of the launcher's
// once it ends) and exits with 7; the second waits, then asks the panel and writes what it saw.
const PROGRAM = `
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const [role, out] = process.argv.slice(2);
if (role === "first") {
  spawn(process.execPath, [__filename, "second", out], { detached: true, stdio: "ignore" }).unref();
  process.exit(7);
}
setTimeout(async () => {
  let seen;
  try {
    seen = (await fetch(process.env.QUORVANE_STAND_IN_PANEL + "/api/admin/desktop-releases/history")).status;
  } catch (error) {
    seen = "unreachable: " + error.message;
  }
  fs.writeFileSync(out, JSON.stringify({ seen, display: process.env.DISPLAY ?? null }));
}, 1500);
`;

test("the peers stay until the restarted program has ended", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qv-launcher-"));
  const program = path.join(dir, "program.cjs");
  const out = path.join(dir, "seen.json");
  fs.writeFileSync(program, PROGRAM);
  const launcher = spawn(process.execPath, [PEERS, "--build-dir", BUILD, "--", process.execPath, program, "first", out], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  let said = "";
  launcher.stderr.on("data", (c) => (said += c));
  const code = await new Promise((resolve) => launcher.on("exit", resolve));
  assert.equal(code, 7, said);
  // Written before the launcher ended, with the panel still answering.
  const seen = JSON.parse(fs.readFileSync(out, "utf8"));
  assert.equal(typeof seen.seen, "number", JSON.stringify(seen));
  // Without a screen the launcher's own X server is the run's, the restarted program's too.
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) assert.match(seen.display ?? "", /^:\d+$/);
  assert.match(said, /Preparando o Quorvane/);
  fs.rmSync(dir, { recursive: true, force: true });
});
