// The stand-in variant's commands end to end, without a window: qv-invoke of the variant (its
// embedded manifest, its trust in the stand-in release authority) downloads both stand-in
// companions from the loopback release server, then signs in with a verification code, relays
// panel requests, imports references and installs a Brain through them, and signs out.
//   node --test commands_test.mjs   (QV_STAND_INS_BUILD names the variant's folder, build/stand-in-variant)
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { startStandIns } from "../../fakes/stand_ins/peers.mjs";

const BUILD = path.resolve(process.env.QV_STAND_INS_BUILD ?? "build/stand-in-variant");
const SOURCES = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..", "..", "fakes", "stand_ins");
const PANEL = "https://app.quorvane.com.br";
const manifest = JSON.parse(fs.readFileSync(path.join(BUILD, "stand-ins", "companions.json"), "utf8"));
const entry = (key) => manifest.companions.find((c) => c.key === key);

let standIns;
let dataDir;
let componentes;

before(async () => {
  standIns = await startStandIns({ buildDir: BUILD });
  dataDir = path.join(standIns.home, "data");
  componentes = path.join(dataDir, "com.quorvane.panel.desktop", "componentes");
});
after(async () => standIns?.stop());

// One command through the variant's dispatcher: its events and its answer.
function invoke(command, args = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(
      path.join(BUILD, "bin", "qv-invoke"),
      ["--data-dir", dataDir, "--documents-dir", standIns.documents, command, JSON.stringify(args)],
      { env: standIns.environment, stdio: ["ignore", "pipe", "inherit"] },
    );
    let out = "";
    child.stdout.on("data", (c) => (out += c));
    child.on("error", reject);
    child.on("exit", () => {
      const lines = out.split("\n").filter(Boolean).map((l) => JSON.parse(l));
      const answer = lines.at(-1) ?? {};
      resolve({ events: lines.slice(0, -1).map((l) => l.event), ...answer });
    });
  });
}

const panelRequests = () => standIns.panel.panel.requests;

test("the variant downloads and verifies both stand-in companions from the release server", async () => {
  const status = await invoke("companion_status");
  assert.deepEqual(status.ok, [
    { key: "importer", label: "Componente de conexão", ready: false, downloadBytes: entry("importer").payloadBytes },
    { key: "brain", label: "Brain local", ready: false, downloadBytes: entry("brain").payloadBytes },
  ]);
  const before = await invoke("desktop_login", { server: PANEL, workspace: "aurora", username: "ana", password: "senha-da-ana" });
  assert.equal(before.err?.code, "companion_required");
  assert.equal(before.err.details.companion, "importer");

  for (const [key, script] of [["importer", "importer"], ["brain", "brain"]]) {
    const { payload, payloadBytes, exe } = entry(key);
    const download = await invoke("ensure_companion", { key, onEvent: "$channel" });
    assert.equal(download.ok, null, JSON.stringify(download.err));
    assert.deepEqual(download.events[0], { type: "started", key, total: payloadBytes });
    const progress = download.events.filter((e) => e.type === "progress");
    assert.ok(progress.length > 0);
    assert.deepEqual(progress.at(-1), { type: "progress", key, received: payloadBytes, total: payloadBytes });
    assert.deepEqual(download.events.slice(-2), [{ type: "verifying", key }, { type: "ready", key }]);
    // The installed file is the stand-in itself, unpacked from the Brotli payload.
    const installed = path.join(componentes, exe);
    assert.deepEqual(fs.readFileSync(installed), fs.readFileSync(path.join(SOURCES, script)));
    assert.ok(fs.statSync(installed).mode & 0o100, "the installed companion is executable");
    assert.ok(standIns.release.requests.some((r) => r.method === "GET" && r.path === `/desktop/releases/5.10.1/${payload}`));
  }
  assert.deepEqual((await invoke("companion_status")).ok.map((s) => s.ready), [true, true]);
});

test("sign-in with a verification code goes through the importer to the stand-in panel", async () => {
  const login = (password) => invoke("desktop_login", { server: PANEL, workspace: "aurora", username: "bruno", password });
  const wrong = await login("senha-errada");
  assert.deepEqual(wrong.err, { code: "invalid_credentials", message: "Workspace, usuário ou senha incorretos.", status: 401 });

  const challenge = await login("senha-do-bruno");
  assert.equal(challenge.err?.code, "mfa_required", JSON.stringify(challenge));
  const { sessionToken, expiresAt, user, consultancy } = challenge.err.details;
  assert.ok(sessionToken.length >= 32, "the page takes a challenge only with a token of 32 characters or more");
  assert.ok(expiresAt && user.id === "user-bruno" && consultancy.id === "cons-1");
  // The password reached the panel through the companion's standard input, not its command line.
  const sent = panelRequests().filter((r) => r.path === "/api/desktop/session" && r.method === "POST").at(-1);
  assert.deepEqual(sent.body, { workspace: "aurora", username: "bruno", password: "senha-do-bruno" });
  assert.equal(sent.headers["x-quorvane-desktop-version"], "5.10.1");

  const badCode = await invoke("desktop_totp_verify", { server: PANEL, code: "000000", sessionToken });
  assert.equal(badCode.err?.message, "Código inválido.");
  const verified = await invoke("desktop_totp_verify", { server: PANEL, code: " 123456 ", sessionToken });
  assert.equal(verified.ok?.user?.username, "bruno", JSON.stringify(verified));
  assert.equal(verified.ok.consultancy.name, "Consultoria Aurora");
  assert.equal(verified.ok.sessionToken, undefined, "the session token stays with the companion");

  const status = await invoke("desktop_status");
  assert.equal(status.ok.signedIn, true);
  assert.equal(status.ok.server, PANEL);

  // The session lives in the keyring through the credential helper, in no file in the clear.
  const identity = await invoke("desktop_api", { method: "get", path: "/api/admin/identity" });
  assert.equal(identity.ok.consultancy.name, "Consultoria Aurora");
  const bearer = panelRequests().at(-1).headers.authorization;
  assert.match(bearer, /^Bearer .{32,}$/);
  const token = bearer.slice(7);
  const files = fs.readdirSync(standIns.root, { recursive: true }).map((f) => path.join(standIns.root, f));
  for (const file of files.filter((f) => fs.statSync(f, { throwIfNoEntry: false })?.isFile())) {
    assert.ok(!fs.readFileSync(file).includes(token), `${file} holds the session token`);
  }
});

test("the relay passes bodies and the panel's refusals through", async () => {
  const refused = await invoke("desktop_api", {
    method: "POST",
    path: "/api/admin/proposals/approve-selected",
    body: { currentPassword: "errada", proposalIds: ["prop-1"] },
  });
  assert.deepEqual(refused.err, { code: "invalid_password", message: "Senha atual incorreta.", status: 403 });
  const approved = await invoke("desktop_api", {
    method: "POST",
    path: "/api/admin/proposals/approve-selected",
    body: { currentPassword: "senha-do-bruno", proposalIds: ["prop-1"] },
  });
  assert.deepEqual(approved.ok, { results: [{ proposalId: "prop-1", outcome: "approved", detail: "Aprovada." }] });
});

test("the assistant's answer streams from the panel as events", async () => {
  const run = await invoke("desktop_chat_stream", {
    threadId: "thread-1", requestId: "req-1", message: "Como foram as vendas?", mode: "pro", effort: "low", onEvent: "$channel",
  });
  assert.equal(run.ok, null, JSON.stringify(run.err));
  assert.deepEqual(run.events.map((e) => e.type), ["tool_call_started", "tool_call_completed", "text_delta", "done"]);
  const sent = panelRequests().at(-1);
  assert.equal(sent.path, "/api/admin/ai/chat/threads/thread-1/messages/stream");
  assert.equal(sent.body.message, "Como foram as vendas?");
});

test("references import into a package folder with events along the way", async () => {
  const input = path.join(standIns.root, "referencias.md");
  fs.writeFileSync(input, "# Referências\n\n- MLB1234567 camiseta\n- MLB1234567 repetida\n- MLBU7654321 kit\n- MLB2345678\n");
  const output = fs.mkdtempSync(path.join(standIns.root, "saida-"));
  const run = await invoke("import_references", { inputPath: input, outputPath: output, accountSelector: "123456789", onEvent: "$channel" });
  assert.equal(run.ok, null, JSON.stringify(run.err));
  assert.ok(run.events.some((e) => e.type === "progress" && e.message === "Anúncio MLB1234567 incluído no pacote."));
  const complete = run.events.at(-1);
  assert.equal(complete.type, "complete");
  assert.deepEqual([complete.items, complete.userProducts, complete.failures], [2, 1, 0]);
  const written = JSON.parse(fs.readFileSync(path.join(complete.batchDirectory, "referencias.json"), "utf8"));
  assert.deepEqual(written.items, ["MLB1234567", "MLB2345678"]);
  assert.ok(fs.existsSync(complete.reportPath));

  const unknown = await invoke("import_references", { inputPath: input, outputPath: output, accountSelector: "555", onEvent: "$channel" });
  assert.equal(unknown.err?.message, "A conta 555 não está conectada a esta consultoria.");
});

test("a Brain is installed and updated in a real folder", async () => {
  const brainPath = (await invoke("prepare_brain_directory")).ok;
  assert.equal(brainPath, path.join(standIns.documents, "Quorvane", "quorvane-brain"));
  assert.deepEqual((await invoke("brain_status", { brainPath })).ok, {
    installed: false, root: brainPath, currentVersion: null, availableVersion: null, updateAvailable: null, profile: null,
  });
  const credential = (await invoke("desktop_api", { method: "POST", path: "/api/admin/brain-devices/provision", body: { deviceName: "Quorvane Desktop" } })).ok;
  const provisioned = await invoke("provision_brain", { server: PANEL, credential, brainPath, deviceName: " Quorvane Desktop " });
  assert.equal(provisioned.ok?.coreVersion, "2026.11.0", JSON.stringify(provisioned));
  assert.equal(provisioned.ok.profile.consultancyName, "Consultoria Aurora");
  assert.equal(provisioned.ok.profile.displayName, "Bruno Reis");
  assert.equal(fs.readFileSync(path.join(brainPath, "core", "VERSAO"), "utf8"), "2026.11.0\n");

  const status = (await invoke("brain_status", { brainPath })).ok;
  assert.deepEqual([status.installed, status.currentVersion, status.availableVersion, status.updateAvailable], [true, "2026.11.0", "2026.12.1", true]);
  const updated = (await invoke("update_brain", { brainPath })).ok;
  assert.deepEqual([updated.coreVersion, updated.alreadyCurrent], ["2026.12.1", false]);
  assert.equal(fs.readFileSync(path.join(updated.backupDirectory, "VERSAO"), "utf8"), "2026.11.0\n");
  assert.equal((await invoke("update_brain", { brainPath })).ok.alreadyCurrent, true);
});

test("sign-out ends the session on the panel and in the keyring", async () => {
  assert.deepEqual(await invoke("desktop_logout"), { events: [], ok: null });
  assert.ok(panelRequests().some((r) => r.method === "DELETE" && r.path === "/api/desktop/session"));
  assert.deepEqual((await invoke("desktop_status")).ok, { signedIn: false });
  const after = await invoke("desktop_api", { method: "GET", path: "/api/admin/identity" });
  assert.deepEqual(after.err, { code: "session_expired", message: "Sessão expirada. Entre novamente.", status: 401 });
});
