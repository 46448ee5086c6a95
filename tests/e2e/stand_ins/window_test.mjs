// The stand-in variant through its real window, under a private X server and driven by
// WebKitWebDriver: the importer gate downloads the stand-in importer from the loopback release
// server with its progress shown, the sign-in asks for the verification code, the signed-in page
// names the consultancy in its title bar, sign-out returns to the sign-in screen, and the update
// feed offers and installs the signed stand-in update. A picture of each step is kept.
//   node --test window_test.mjs   (QV_STAND_INS_BUILD names the variant's folder, build/stand-in-variant)
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { after, before, test } from "node:test";
import { markedProcesses, startDisplay, startStandIns } from "../../fakes/stand_ins/peers.mjs";

const BUILD = path.resolve(process.env.QV_STAND_INS_BUILD ?? "build/stand-in-variant");
const ARTEFACTS = path.join(BUILD, "test-artefacts");
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const manifest = JSON.parse(fs.readFileSync(path.join(BUILD, "stand-ins", "companions.json"), "utf8"));
const importer = manifest.companions.find((c) => c.key === "importer");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const force = setTimeout(() => child.kill("SIGKILL"), 5000);
    child.once("exit", () => resolve(clearTimeout(force)));
    child.kill("SIGTERM");
  });
}

class Driver {
  constructor(url) {
    this.url = url;
  }
  async call(method, suffix, body) {
    const response = await fetch(`${this.url}${suffix}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${suffix}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  session(suffix, method = "GET", body) {
    return this.call(method, `/session/${this.id}${suffix}`, body);
  }
  run(script, ...args) {
    return this.session("/execute/sync", "POST", { script, args });
  }
  runAsync(script, ...args) {
    return this.session("/execute/async", "POST", { script, args });
  }
  // Polls until the script gives something other than null, false or undefined.
  async until(what, script, ...args) {
    const end = Date.now() + 60_000;
    let last;
    while (Date.now() < end) {
      try {
        last = await this.run(script, ...args);
        if (last !== null && last !== false && last !== undefined) return last;
      } catch (error) {
        last = error.message; // the page may be between two loads
      }
      await sleep(100);
    }
    const page = await this.run(
      `const toasts = document.querySelector("[data-toast-viewport]");
       return location.href + " " + document.body.innerText.slice(0, 400) + " | toasts: " + (toasts ? toasts.innerText : "none");`,
    ).catch(() => "?");
    throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)}; page: ${page})`);
  }
  text() {
    return this.run("return document.body ? document.body.innerText : '';");
  }
  // A visible element by its accessible text: a button or link by its text, a field by its label.
  find(kind, name) {
    return this.until(
      `${kind} "${name}"`,
      `const [kind, name] = arguments;
       const norm = (t) => (t || "").replace(/\\s+/g, " ").trim();
       const visible = (e) => e.getClientRects().length > 0;
       if (kind === "field") {
         for (const input of document.querySelectorAll("input, textarea")) {
           const labels = [...(input.labels || [])].map((l) => norm(l.textContent));
           const names = [...labels, norm(input.getAttribute("aria-label"))];
           if (visible(input) && names.some((n) => n === name || n.startsWith(name + " "))) return input;
         }
         return null;
       }
       const selector = kind === "link" ? "a" : "button, [role=button], [role=menuitem]";
       return [...document.querySelectorAll(selector)].find((e) => visible(e) &&
         (norm(e.textContent) === name || norm(e.getAttribute("aria-label")) === name)) || null;`,
      kind,
      name,
    );
  }
  // The driver clicks where the element was when asked; one that data arriving above it still
  // moves would be missed, so the click waits until its box holds still over two frames.
  async click(kind, name) {
    const element = await this.find(kind, name);
    const end = Date.now() + 60_000;
    while (
      !(await this.runAsync(
        `const [element, done] = arguments;
         const box = () => JSON.stringify(element.getBoundingClientRect());
         const first = box();
         requestAnimationFrame(() => requestAnimationFrame(() => done(box() === first)));`,
        element,
      ))
    ) {
      if (Date.now() > end) throw new Error(`${kind} "${name}" kept moving`);
      await sleep(100);
    }
    await this.session(`/element/${element[ELEMENT]}/click`, "POST", {});
  }
  async type(label, text) {
    const element = await this.find("field", label);
    await this.session(`/element/${element[ELEMENT]}/clear`, "POST", {});
    await this.session(`/element/${element[ELEMENT]}/value`, "POST", { text });
  }
  waitForText(text) {
    return this.until(`the text "${text}"`, "return document.body && document.body.innerText.includes(arguments[0]);", text);
  }
  async screenshot(name) {
    // Two frames, so what the last step changed is painted.
    await this.runAsync("const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(null)));");
    const png = Buffer.from(await this.session("/screenshot"), "base64");
    assert.equal(png.subarray(1, 4).toString(), "PNG");
    fs.writeFileSync(path.join(ARTEFACTS, `stand-ins-${name}.png`), png);
  }
}

let standIns;
let display;
let webDriver;
let driver;
let programDir;
let runMarker;

before(async () => {
  fs.mkdirSync(ARTEFACTS, { recursive: true });
  standIns = await startStandIns({ buildDir: BUILD, paceMs: 400 });
  // The window runs a copy of the program, so the update it installs lands in a folder of ours.
  programDir = path.join(standIns.root, "programa");
  fs.mkdirSync(programDir);
  fs.copyFileSync(path.join(BUILD, "bin", "quorvane-desktop-driven"), path.join(programDir, "quorvane-desktop"));
  fs.chmodSync(path.join(programDir, "quorvane-desktop"), 0o755);
  display = await startDisplay();
  const port = await freePort();
  // Every process of the run carries the mark, the program started again after the update too.
  runMarker = `QUORVANE_STAND_IN_RUN=${standIns.root}`;
  const env = { ...standIns.environment, DISPLAY: display.display, QUORVANE_STAND_IN_RUN: standIns.root };
  delete env.WAYLAND_DISPLAY;
  const log = fs.openSync(path.join(ARTEFACTS, "stand-ins-webdriver.log"), "w");
  webDriver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: ["ignore", log, log] });
  driver = new Driver(`http://127.0.0.1:${port}`);
  for (let i = 0; i < 600; i++) {
    try {
      if ((await fetch(`${driver.url}/status`)).ok) break;
    } catch {
      // Not listening yet.
    }
    await sleep(50);
  }
  const session = await driver.call("POST", "/session", {
    capabilities: {
      alwaysMatch: {
        "webkitgtk:browserOptions": { binary: path.join(programDir, "quorvane-desktop"), args: ["--automation"] },
      },
    },
  });
  driver.id = session.sessionId;
});

after(async () => {
  if (driver?.id) await driver.session("", "DELETE").catch(() => {});
  await stop(webDriver);
  for (const pid of runMarker ? markedProcesses(runMarker) : []) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // Already gone.
    }
  }
  await stop(display?.xvfb);
  await standIns?.stop();
});

// The page's size text of a download.
function sizeText(bytes) {
  return bytes >= 1048576 ? `${Math.round(bytes / 1048576)} MB` : `${Math.max(Math.round(bytes / 1024), 1)} KB`;
}

test("the importer gate downloads the stand-in importer with its progress", async () => {
  await driver.waitForText("Preparando o Quorvane");
  await driver.find("button", "Baixar agora");
  assert.ok(
    (await driver.text()).includes(
      `Falta baixar o componente de conexão (${sizeText(importer.payloadBytes)}) para este computador.`,
    ),
  );
  await driver.screenshot("01-gate");

  await driver.click("button", "Baixar agora");
  // The paced payload takes a few seconds: the progress text and bar show while it arrives.
  const progress = await driver.until(
    "the download's progress",
    "const m = document.body.innerText.match(/Baixando… (\\d+)% de (\\S+ KB)/); return m && [Number(m[1]), m[2]];",
  );
  assert.equal(progress[1], sizeText(importer.payloadBytes));
  await driver.screenshot("02-download");
  await driver.until("the gate to open", "return !document.body.innerText.includes('Preparando o Quorvane');");
  assert.ok(standIns.release.requests.some((r) => r.path === `/desktop/releases/5.10.1/${importer.payload}`));
});

async function signIn(...codes) {
  await driver.session("/url", "POST", { url: "quorvane://localhost/login" });
  await driver.waitForText("Entrar no Quorvane");
  assert.equal(await driver.run("return location.pathname;"), "/login");
  await driver.type("Workspace", "aurora");
  await driver.type("Usuário", "bruno");
  await driver.type("Senha", "senha-do-bruno");
  if (codes.length > 1) await driver.screenshot("03-sign-in");
  await driver.click("button", "Entrar");

  await driver.waitForText("Verificação em duas etapas");
  for (const [i, code] of codes.entries()) {
    await driver.type("Código", code);
    if (i === codes.length - 1) {
      if (codes.length > 1) await driver.screenshot("04-verification-code");
      await driver.click("button", "Confirmar");
    } else {
      await driver.click("button", "Confirmar");
      await driver.waitForText("Código inválido.");
    }
  }
  await driver.until("the signed-in page", "return location.pathname === '/';");
}

test("sign-in with a verification code reaches the signed-in page", async () => {
  await signIn("000000", "123456");
  // The title bar is the window's top 32 pixels.
  await driver.until(
    "the consultancy in the title bar",
    `const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
     for (let node = walker.nextNode(); node; node = walker.nextNode()) {
       if (!node.textContent.includes("Consultoria Aurora")) continue;
       const range = document.createRange();
       range.selectNodeContents(node);
       const box = range.getBoundingClientRect();
       if (box.height > 0 && box.bottom <= 32) return true;
     }
     return false;`,
  );
  await driver.screenshot("05-signed-in");
  const sessions = standIns.panel.panel.requests.filter((r) => r.path.startsWith("/api/desktop/session"));
  assert.deepEqual(
    sessions.map((r) => `${r.method} ${r.path}`),
    ["POST /api/desktop/session", "POST /api/desktop/session/totp", "POST /api/desktop/session/totp"],
  );
});

test("sign-out from the settings returns to the sign-in screen", async () => {
  await driver.session("/url", "POST", { url: "quorvane://localhost/configuracoes" });
  await driver.waitForText("Conta e sessão");
  // A new load of the page is still signed in: the importer kept the session in the keyring.
  await driver.waitForText("Bruno Reis (bruno)");
  await driver.click("button", "Sair");
  await driver.waitForText("Encerrar a sessão neste computador?");
  await driver.screenshot("06-sign-out");
  await driver.click("button", "Confirmar saída");
  await driver.until("the sign-in screen", "return location.pathname === '/login';");
  await driver.waitForText("Entrar no Quorvane");
  await driver.screenshot("07-signed-out");
  assert.ok(standIns.panel.panel.requests.some((r) => r.method === "DELETE" && r.path === "/api/desktop/session"));
});

test("the update feed offers the signed stand-in update, which installs", async () => {
  const found = await driver.runAsync(
    `const done = arguments[arguments.length - 1];
     window.__QUORVANE_BRIDGE__.invoke("plugin:updater|check", { timeout: 15000 }).then(done, (e) => done({ failed: e }));`,
  );
  assert.equal(found?.version, "5.10.2", JSON.stringify(found));
  assert.equal(found.currentVersion, "5.10.1");
  const installed = await driver.runAsync(
    `const [rid, done] = arguments;
     const bridge = window.__QUORVANE_BRIDGE__;
     const events = [];
     const channel = bridge.channel((e) => events.push(e.event));
     bridge.invoke("plugin:updater|download_and_install", { rid, onEvent: channel })
       .then((v) => done({ value: v, events }), (e) => done({ failed: e, events }));`,
    found.rid,
  );
  assert.equal(installed.value, null, JSON.stringify(installed));
  assert.equal(installed.events[0], "Started");
  assert.equal(installed.events.at(-1), "Finished");
  assert.match(fs.readFileSync(path.join(programDir, "NOTAS-5.10.2.txt"), "utf8"), /^Quorvane Desktop 5\.10\.2/);
});

// The program processes of this run (the web view's helpers carry the mark too, so by file).
function programProcesses() {
  const program = path.join(programDir, "quorvane-desktop");
  return markedProcesses(runMarker).filter((pid) => {
    try {
      return fs.readlinkSync(`/proc/${pid}/exe`).replace(/ \(deleted\)$/, "") === program;
    } catch {
      return false;
    }
  });
}

test("installing from the settings restarts the program, which comes back signed in", async () => {
  await signIn("123456");
  await driver.session("/url", "POST", { url: "quorvane://localhost/configuracoes" });
  // The page checks once on its own after it starts; a check under way takes the pill away until
  // it answers. Asking again only after that check has shown the pill leaves no check running
  // when the pill is pressed.
  await driver.find("button", "Atualização 5.10.2 disponível");
  // The open sessions arrive after the screen and push the sections below them down.
  await driver.until("the open sessions", "return document.querySelector('[data-sessions]') !== null;");
  await driver.click("button", "Verificar atualização");
  await driver.waitForText("Versão 5.10.2 disponível para instalar.");
  await driver.click("button", "Atualização 5.10.2 disponível");
  await driver.click("button", "Continuar");
  await driver.waitForText("Instalar a versão 5.10.2 agora?");
  await driver.screenshot("08-update-confirm");
  const before = programProcesses();
  assert.equal(before.length, 1, `program processes: ${before}`);
  // The program may end while the click is still being answered.
  await driver.click("button", "Instalar agora").catch(() => {});

  // The old process ends and a new one, no child of ours or of the driver, takes its place.
  let restarted = [];
  for (let i = 0; i < 600 && !(restarted.length === 1 && !before.includes(restarted[0])); i++) {
    await sleep(100);
    restarted = programProcesses();
  }
  assert.equal(restarted.length, 1, `program processes after the update: ${restarted}`);
  assert.notEqual(restarted[0], before[0]);
  const seen = standIns.panel.panel.requests.length;
  // Its page asks the panel through the importer with the session kept in the keyring: signed in.
  for (let i = 0; i < 600; i++) {
    const later = standIns.panel.panel.requests.slice(seen);
    if (later.some((r) => r.path.startsWith("/api/admin/") && /^Bearer \S+/.test(r.headers.authorization ?? ""))) break;
    await sleep(100);
  }
  const later = standIns.panel.panel.requests.slice(seen);
  assert.ok(
    later.some((r) => r.path.startsWith("/api/admin/") && /^Bearer \S+/.test(r.headers.authorization ?? "")),
    JSON.stringify(later.map((r) => `${r.method} ${r.path}`)),
  );
});
