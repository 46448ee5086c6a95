import { beforeEach, describe, expect, it } from "vitest";
import { ApiError } from "./errors";
import { openExternalUrl } from "./external";
import { saveBase64, saveBytes, saveText } from "./files";
import { getTransport, isDesktopShell, type Transport } from "./transport";

// A recording bridge shaped like the shell's: channels serialise as {"__channel": id}.
interface Call {
  cmd: string;
  args: unknown;
}
const calls: Call[] = [];
const channels = new Map<number, (value: unknown) => void>();
let answers: Record<string, { ok?: unknown; err?: unknown; events?: unknown[] }> = {};
const channelIds = new WeakMap<object, number>();

const bridge = {
  invoke(cmd: string, args?: Record<string, unknown>) {
    const sent =
      args === undefined
        ? undefined
        : JSON.parse(
            JSON.stringify(args, (_k, v) =>
              v && typeof v === "object" && channelIds.has(v) ? { __channel: channelIds.get(v) } : v,
            ),
          );
    calls.push({ cmd, args: sent });
    const answer = answers[cmd] ?? { ok: null };
    for (const value of Object.values((sent ?? {}) as Record<string, { __channel?: number }>)) {
      if (value?.__channel !== undefined) for (const e of answer.events ?? []) channels.get(value.__channel)?.(e);
    }
    return "err" in answer ? Promise.reject(answer.err) : Promise.resolve(answer.ok);
  },
  channel(onMessage: (value: unknown) => void) {
    const handle = { id: channels.size + 1 };
    channels.set(handle.id, onMessage);
    channelIds.set(handle, handle.id);
    return handle;
  },
};

const scope = globalThis as Record<string, unknown>;
scope.window = globalThis;
scope.__QUORVANE_BRIDGE__ = bridge;

let transport: Transport;
beforeEach(() => {
  calls.length = 0;
  answers = {};
  transport = getTransport();
});

const noop = () => {};

describe("desktop transport", () => {
  it("is chosen when the shell's bridge exists, once for the page", () => {
    expect(isDesktopShell()).toBe(true);
    expect(transport.kind).toBe("desktop");
    expect(getTransport()).toBe(transport);
  });

  // Each operation as the exact native command and arguments it sends.
  const shapes: { name: string; run: (t: Transport) => Promise<unknown>; cmd: string; args: unknown }[] = [
    { name: "GET without body", run: (t) => t.request("GET", "/api/admin/accounts"), cmd: "desktop_api", args: { method: "GET", path: "/api/admin/accounts" } },
    { name: "POST with null body", run: (t) => t.request("POST", "/api/admin/x", null), cmd: "desktop_api", args: { method: "POST", path: "/api/admin/x", body: null } },
    { name: "PATCH with body", run: (t) => t.request("PATCH", "/api/admin/x", { a: [1] }), cmd: "desktop_api", args: { method: "PATCH", path: "/api/admin/x", body: { a: [1] } } },
    {
      name: "login",
      run: (t) => t.login({ server: "https://painel.example", workspace: "ws", username: "ana", password: " p " }),
      cmd: "desktop_login",
      args: { server: "https://painel.example", workspace: "ws", username: "ana", password: " p " },
    },
    {
      name: "verification code",
      run: (t) => t.verifyLoginTotp({ server: "https://painel.example", sessionToken: "tok", code: "123456" }),
      cmd: "desktop_totp_verify",
      args: { server: "https://painel.example", sessionToken: "tok", code: "123456" },
    },
    { name: "logout", run: (t) => t.logout(), cmd: "desktop_logout", args: undefined },
    {
      name: "chat stream",
      run: (t) => t.streamChat("th-1", { message: "oi", mode: "speed" }, noop),
      cmd: "desktop_chat_stream",
      args: { threadId: "th-1", message: "oi", mode: "speed", onEvent: { __channel: expect.any(Number) } },
    },
    {
      name: "import references",
      run: (t) => t.importReferences({ sourcePath: "/docs", accountId: "a1" }, noop),
      cmd: "import_references",
      args: { sourcePath: "/docs", accountId: "a1", onEvent: { __channel: expect.any(Number) } },
    },
    { name: "prepare Brain folder, default place", run: (t) => t.prepareBrainDirectory(null), cmd: "prepare_brain_directory", args: { basePath: null } },
    { name: "Brain status", run: (t) => t.brainStatus("/b"), cmd: "brain_status", args: { brainPath: "/b" } },
    {
      name: "provision Brain",
      run: (t) => t.provisionBrain({ server: "https://s", credential: "c", brainPath: "/b", deviceName: "pc" }),
      cmd: "provision_brain",
      args: { server: "https://s", credential: "c", brainPath: "/b", deviceName: "pc" },
    },
    { name: "update Brain", run: (t) => t.updateBrain("/b"), cmd: "update_brain", args: { brainPath: "/b" } },
    { name: "open folder", run: (t) => t.openLocalFolder("/d"), cmd: "open_local_folder", args: { path: "/d" } },
    { name: "companion status", run: (t) => t.companionStatus(), cmd: "companion_status", args: undefined },
    { name: "ensure companion", run: (t) => t.ensureCompanion("brain", noop), cmd: "ensure_companion", args: { key: "brain", onEvent: { __channel: expect.any(Number) } } },
    { name: "folder scan", run: (t) => t.chatFolderScan("/f"), cmd: "chat_folder_scan", args: { path: "/f" } },
    { name: "folder read", run: (t) => t.chatFolderRead("/f"), cmd: "chat_folder_read", args: { path: "/f" } },
  ];

  it.each(shapes)("$name", async ({ run, cmd, args }) => {
    await run(transport);
    expect(calls).toHaveLength(1);
    expect(calls[0]).toEqual({ cmd, args });
  });

  it("sends no body key for a request without a body", async () => {
    await transport.request("GET", "/api/admin/identity");
    expect(Object.keys(calls[0].args as object)).toEqual(["method", "path"]);
  });

  it("resolves with the command's answer and delivers channel events in order", async () => {
    answers.desktop_chat_stream = { ok: { ok: true }, events: [{ type: "text_delta", text: "a" }, { type: "done" }] };
    const events: unknown[] = [];
    await expect(transport.streamChat("t", {}, (e) => events.push(e))).resolves.toEqual({ ok: true });
    expect(events).toEqual([{ type: "text_delta", text: "a" }, { type: "done" }]);
  });

  it("rejects with the command's error value as an ApiError", async () => {
    const details = { companion: "importer", label: "Importador", downloadBytes: 1234 };
    answers.desktop_api = { err: { message: "Baixe o importador.", code: "companion_required", details } };
    const failure = await transport.request("GET", "/api/admin/x").catch((e) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message: "Baixe o importador.", code: "companion_required", details });
  });

  it("rejects a shell refusal given as text as an ApiError with that text", async () => {
    answers.open_local_folder = { err: "Command open_local_folder not allowed by ACL" };
    await expect(transport.openLocalFolder("/x")).rejects.toMatchObject({
      name: "ApiError",
      message: "Command open_local_folder not allowed by ACL",
    });
  });
});

describe("desktop file saving and links", () => {
  it("asks the save dialog with one filter for the extension, then writes the bytes", async () => {
    answers["plugin:dialog|save"] = { ok: "/home/ana/Relatório.XLSX" };
    await saveBytes("Relatório.XLSX", new Uint8Array([0, 1, 2, 255]));
    expect(calls).toEqual([
      {
        cmd: "plugin:dialog|save",
        args: { options: { defaultPath: "Relatório.XLSX", filters: [{ name: "XLSX", extensions: ["xlsx"] }] } },
      },
      { cmd: "plugin:fs|write_file", args: { path: "/home/ana/Relatório.XLSX", data: "AAEC/w==" } },
    ]);
  });

  it("opens the dialog without a filter for a name without extension", async () => {
    answers["plugin:dialog|save"] = { ok: "/tmp/LEIAME" };
    await saveText("LEIAME", "ação");
    expect(calls[0]).toEqual({ cmd: "plugin:dialog|save", args: { options: { defaultPath: "LEIAME" } } });
    expect(calls[1]).toEqual({ cmd: "plugin:fs|write_file", args: { path: "/tmp/LEIAME", data: "YcOnw6Nv" } });
  });

  it("ends silently when the dialog is cancelled", async () => {
    answers["plugin:dialog|save"] = { ok: null };
    await expect(saveBase64("a.pdf", "JVBERg==")).resolves.toBeUndefined();
    expect(calls.map((c) => c.cmd)).toEqual(["plugin:dialog|save"]);
  });

  it("writes large files whole", async () => {
    const bytes = new Uint8Array(200_000).map((_, i) => i % 251);
    answers["plugin:dialog|save"] = { ok: "/tmp/big.bin" };
    await saveBytes("big.bin", bytes);
    const written = (calls[1].args as { data: string }).data;
    expect(Buffer.from(written, "base64").equals(Buffer.from(bytes))).toBe(true);
  });

  it("rejects a refused write as an ApiError", async () => {
    answers["plugin:dialog|save"] = { ok: "/tmp/a.csv" };
    answers["plugin:fs|write_file"] = { err: "caminho não permitido" };
    await expect(saveText("a.csv", "x")).rejects.toMatchObject({ name: "ApiError", message: "caminho não permitido" });
  });

  it("opens outside links through the program", async () => {
    await openExternalUrl("https://painel.example/privacy");
    expect(calls).toEqual([{ cmd: "open_external_url", args: { url: "https://painel.example/privacy" } }]);
  });
});
