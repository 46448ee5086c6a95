#!/usr/bin/env node
// The stand-in peers of one run of the stand-in variant, all on this machine: a private home
// with a session bus and an unlocked keyring (the credential helper's vault), the stand-in panel
// server, and the release server on the port the variant was built with. The program and its
// companions get `environment`, which names them all.
//
// As a program (scripts/run --stand-ins):
//   node peers.mjs --build-dir DIR -- PROGRAM [ARGS...]
// starts the peers, runs PROGRAM with their environment (on a private X server without a display)
// and stops them once PROGRAM and every process it left behind (a restart after an update) have
// ended, with PROGRAM's exit code.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import process from "node:process";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import { startPanelServer } from "../panel/server.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const RELEASE_SERVER = path.join(HERE, "..", "release_server", "release-server.mjs");
const KEYRING_PASSWORD = "stand-in-keyring";

// Nothing on this bus starts on demand, so the only keyring is ours.
const BUS_CONFIG = (socketDir) => `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${socketDir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function firstLine(child, what) {
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    lines.once("line", (line) => resolve({ line, lines }));
    child.once("exit", (code) => reject(new Error(`${what} ended (${code}) before it was ready`)));
    child.once("error", reject);
  });
}

function run(command, args, env) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { env, stdio: "ignore" });
    child.on("exit", (code) => resolve(code));
    child.on("error", () => resolve(-1));
  });
}

function stopChild(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const force = setTimeout(() => child.kill("SIGKILL"), 5000);
    child.once("exit", () => {
      clearTimeout(force);
      resolve();
    });
    child.kill("SIGTERM");
  });
}

// A fresh home: data, configuration (with a documents folder), cache and runtime folders.
function makeHome(root) {
  const home = path.join(root, "home");
  const documents = path.join(home, "Documentos");
  for (const dir of ["data", "config", "cache", "run"]) fs.mkdirSync(path.join(home, dir), { recursive: true });
  fs.mkdirSync(documents, { recursive: true });
  fs.chmodSync(path.join(home, "run"), 0o700);
  fs.writeFileSync(path.join(home, "config", "user-dirs.dirs"), `XDG_DOCUMENTS_DIR="${documents}"\n`);
  return {
    home,
    documents,
    env: {
      HOME: home,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CONFIG_HOME: path.join(home, "config"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_RUNTIME_DIR: path.join(home, "run"),
    },
  };
}

async function startKeyring(root, homeEnv) {
  const socketDir = path.join(root, "bus");
  fs.mkdirSync(socketDir, { mode: 0o700 });
  fs.writeFileSync(path.join(root, "bus.conf"), BUS_CONFIG(socketDir));
  // The daemons' own chatter goes to a file.
  const log = fs.openSync(path.join(root, "keyring.log"), "w");
  const bus = spawn("dbus-daemon", [`--config-file=${path.join(root, "bus.conf")}`, "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", log],
  });
  const { line, lines } = await firstLine(bus, "dbus-daemon");
  lines.close();
  const busEnv = { ...homeEnv, DBUS_SESSION_BUS_ADDRESS: line.trim() };
  const keyring = spawn("gnome-keyring-daemon", ["--unlock", "--foreground", "--components=secrets"], {
    env: { ...process.env, ...busEnv },
    stdio: ["pipe", log, log],
  });
  keyring.stdin.end(KEYRING_PASSWORD);
  const env = { ...process.env, ...busEnv };
  for (let i = 0; i < 400; i++) {
    const owned = await new Promise((resolve) => {
      const probe = spawn(
        "dbus-send",
        ["--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"],
        { env, stdio: ["ignore", "pipe", "ignore"] },
      );
      let out = "";
      probe.stdout.on("data", (c) => (out += c));
      probe.on("exit", () => resolve(out.includes("boolean true")));
    });
    if (owned) return { bus, keyring, env: busEnv };
    if (keyring.exitCode !== null) break;
    await sleep(50);
  }
  await stopChild(keyring);
  await stopChild(bus);
  throw new Error(`the keyring did not come up on the private bus (see ${path.join(root, "keyring.log")})`);
}

// `paceMs` slows the companions' payloads down to pieces of 512 bytes, so that the download's
// progress can be seen.
async function startReleaseServer(standInsDir, port, paceMs) {
  const faults = [];
  if (paceMs > 0) {
    for (const name of ["Quorvane-Importador.exe.br", "Quorvane-Brain.exe.br"]) faults.push("--fault", `${name}=pace:${paceMs}`);
  }
  const server = spawn(
    process.execPath,
    [
      RELEASE_SERVER,
      "--root", path.join(standInsDir, "release"),
      "--cert", path.join(standInsDir, "tls", "server.pem"),
      "--key", path.join(standInsDir, "tls", "server-key.pem"),
      "--port", String(port),
      "--exit-on-stdin-close",
      ...faults,
    ],
    { stdio: ["pipe", "pipe", "inherit"] },
  );
  const { line, lines } = await firstLine(server, "the release server");
  const listening = JSON.parse(line);
  const requests = [];
  lines.on("line", (text) => {
    try {
      const event = JSON.parse(text);
      if (event.event === "request") requests.push(event);
    } catch {
      // Not a log line.
    }
  });
  return { server, url: listening.url, requests };
}

// The port the variant's manifest and feed name, read from its manifest.
export function releasePort(buildDir) {
  const manifest = JSON.parse(fs.readFileSync(path.join(buildDir, "stand-ins", "companions.json"), "utf8"));
  return Number(new URL(manifest.baseUrl).port);
}

export async function startStandIns({ buildDir, paceMs = 0 }) {
  const standInsDir = path.join(buildDir, "stand-ins");
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "qv-stand-ins-"));
  const stops = [];
  const stop = async () => {
    for (const step of stops.reverse()) await step().catch(() => {});
    fs.rmSync(root, { recursive: true, force: true });
  };
  try {
    const home = makeHome(root);
    const keyring = await startKeyring(root, home.env);
    stops.push(() => stopChild(keyring.bus), () => stopChild(keyring.keyring));
    const panel = await startPanelServer();
    stops.push(() => panel.close());
    const release = await startReleaseServer(standInsDir, releasePort(buildDir), paceMs);
    stops.push(() => stopChild(release.server));
    return {
      root,
      home: home.home,
      documents: home.documents,
      panel,
      release,
      environment: { ...process.env, ...keyring.env, QUORVANE_STAND_IN_PANEL: panel.origin },
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

// A private X server; resolves with its display name.
export function startDisplay() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  return new Promise((resolve, reject) => {
    let number = "";
    xvfb.stdio[3].on("data", (c) => {
      number += c;
      if (number.includes("\n")) resolve({ xvfb, display: `:${number.trim()}` });
    });
    xvfb.once("exit", () => reject(new Error("Xvfb did not start")));
    xvfb.once("error", reject);
  });
}

// The processes of this user whose environment carries `marker` (NAME=VALUE). The program starts
// its updated self again as a new process that is no child of ours; it inherits the environment,
// so the marker finds it.
export function markedProcesses(marker) {
  const found = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
    try {
      if (fs.readFileSync(`/proc/${entry}/environ`, "latin1").split("\0").includes(marker)) found.push(Number(entry));
    } catch {
      // Gone, or not ours to read.
    }
  }
  return found;
}

export async function waitUntilNoneMarked(marker, pollMs = 300) {
  while (markedProcesses(marker).length > 0) await sleep(pollMs);
}

async function main(argv) {
  const split = argv.indexOf("--");
  const buildAt = argv.indexOf("--build-dir");
  if (split < 0 || buildAt < 0 || split === argv.length - 1) {
    process.stderr.write("usage: peers.mjs --build-dir DIR -- PROGRAM [ARGS...]\n");
    process.exit(2);
  }
  const standIns = await startStandIns({ buildDir: path.resolve(argv[buildAt + 1]), paceMs: 150 });
  const env = { ...standIns.environment };
  delete env.WAYLAND_DISPLAY;
  let display = null;
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
    // Our own X server rather than xvfb-run's, which would end with the first program and leave
    // a restarted one without a screen.
    display = await startDisplay();
    env.DISPLAY = display.display;
  }
  // Every process of the run carries this mark, a restarted program included.
  const marker = `QUORVANE_STAND_IN_RUN=${standIns.root}`;
  env.QUORVANE_STAND_IN_RUN = standIns.root;
  process.stderr.write(
    `stand-ins: painel ${standIns.panel.origin}, releases ${standIns.release.url}, casa ${standIns.home}\n` +
      "stand-ins: a janela começa em \"Preparando o Quorvane\": \"Baixar agora\" baixa o componente de conexão\n" +
      "stand-ins: entre com workspace aurora, usuário bruno, senha senha-do-bruno e código 123456\n" +
      (display ? `stand-ins: sem tela, a janela roda invisível no X ${display.display}; Ctrl+C encerra\n` : ""),
  );
  const [program, ...args] = argv.slice(split + 1);
  const child = spawn(program, args, { env, stdio: "inherit" });
  const ended = new Promise((resolve) => {
    child.on("exit", (code, signal) => resolve(code ?? (signal ? 128 : 1)));
    child.on("error", (error) => {
      process.stderr.write(`stand-ins: cannot start ${program}: ${error.message}\n`);
      resolve(127);
    });
  });
  for (const signal of ["SIGINT", "SIGTERM"]) {
    process.on(signal, () => {
      for (const pid of markedProcesses(marker)) {
        try {
          process.kill(pid, signal);
        } catch {
          // Already gone.
        }
      }
    });
  }
  const code = await ended;
  await waitUntilNoneMarked(marker);
  if (display) await stopChild(display.xvfb);
  await standIns.stop();
  process.exit(code);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((error) => {
    process.stderr.write(`stand-ins: ${error.message}\n`);
    process.exit(1);
  });
}
