// A small HTTP server on 127.0.0.1 for the browser tests. It serves a built page the way the
// desktop shell serves its embedded files (exact path, then <path>.html, then <path>/index.html,
// then /index.html), can send a content security policy, records every request, answers scripted
// API replies, and can play "offline" by dropping every connection.
import { readFile } from "node:fs/promises";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo, Socket } from "node:net";
import { extname, join, normalize } from "node:path";

const CONTENT_TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".svg": "image/svg+xml",
};

export interface RecordedRequest {
  method: string;
  path: string; // path with query, as sent
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
}

export interface ScriptedAnswer {
  status?: number;
  headers?: Record<string, string>;
  body?: string | Buffer;
  // Written one by one with a pause between them, so the client reads them as separate chunks.
  chunks?: (string | Buffer)[];
  chunkDelayMs?: number;
  // Drop the connection instead of answering.
  destroy?: boolean;
}

export type ApiHandler = (request: RecordedRequest, response: ServerResponse) => boolean | Promise<boolean>;

export interface StaticServerOptions {
  root: string;
  // Computes the Content-Security-Policy header for an HTML file's text (absent: none is sent).
  policyFor?: (html: string) => string;
  // Tried for every request before the files; returns true when it answered.
  api?: ApiHandler;
}

export interface StaticServer {
  origin: string;
  requests: RecordedRequest[];
  offline: boolean;
  answer(method: string, path: string, answer: ScriptedAnswer): void;
  clearAnswers(): void;
  requestsTo(pathPrefix: string): RecordedRequest[];
  close(): Promise<void>;
}

// The folders served are build outputs that do not change during a run: each file is read once
// per worker, and a path that is no file is remembered as such.
const files = new Map<string, Promise<Buffer | undefined>>();

function fileAt(path: string): Promise<Buffer | undefined> {
  let file = files.get(path);
  if (!file) {
    file = readFile(path).catch(() => undefined);
    files.set(path, file);
  }
  return file;
}

function readBody(request: IncomingMessage): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const parts: Buffer[] = [];
    request.on("data", (part: Buffer) => parts.push(part));
    request.on("end", () => resolve(Buffer.concat(parts)));
    request.on("error", reject);
  });
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function writeScripted(response: ServerResponse, answer: ScriptedAnswer): Promise<void> {
  if (answer.destroy) {
    response.socket?.destroy();
    return;
  }
  response.writeHead(answer.status ?? 200, answer.headers ?? {});
  if (answer.chunks) {
    response.flushHeaders();
    for (const part of answer.chunks) {
      response.write(part);
      await pause(answer.chunkDelayMs ?? 30);
    }
    response.end();
    return;
  }
  response.end(answer.body ?? "");
}

export async function startStaticServer(options: StaticServerOptions): Promise<StaticServer> {
  const scripted = new Map<string, ScriptedAnswer>();
  const sockets = new Set<Socket>();
  const state = { offline: false };
  const requests: RecordedRequest[] = [];

  async function resolveFile(urlPath: string): Promise<{ file: string; data: Buffer }> {
    const clean = normalize(decodeURIComponent(urlPath)).replace(/^(\.\.[/\\])+/, "");
    const candidates = [clean, `${clean}.html`, join(clean, "index.html")];
    for (const candidate of candidates) {
      const file = join(options.root, candidate);
      const data = file.startsWith(options.root) ? await fileAt(file) : undefined;
      if (data) return { file, data };
    }
    const file = join(options.root, "index.html");
    return { file, data: (await fileAt(file)) ?? (await readFile(file)) };
  }

  async function handle(request: IncomingMessage, response: ServerResponse) {
    const body = await readBody(request);
    const recorded: RecordedRequest = {
      method: request.method ?? "GET",
      path: request.url ?? "/",
      headers: request.headers,
      body,
    };
    requests.push(recorded);
    if (state.offline) {
      request.socket.destroy();
      return;
    }
    const key = `${recorded.method} ${recorded.path}`;
    const answer = scripted.get(key);
    if (answer) {
      await writeScripted(response, answer);
      return;
    }
    if (options.api && (await options.api(recorded, response))) return;
    const urlPath = new URL(recorded.path, "http://127.0.0.1").pathname;
    const { file, data } = await resolveFile(urlPath);
    const headers: Record<string, string> = {
      "Content-Type": CONTENT_TYPES[extname(file)] ?? "application/octet-stream",
      "Cache-Control": "no-store",
    };
    if (extname(file) === ".html" && options.policyFor) {
      headers["Content-Security-Policy"] = options.policyFor(data.toString("utf8"));
    }
    response.writeHead(200, headers);
    response.end(recorded.method === "HEAD" ? undefined : data);
  }

  const server = createServer((request, response) => {
    handle(request, response).catch((error) => {
      response.writeHead(500, { "Content-Type": "text/plain" });
      response.end(String(error));
    });
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;

  return {
    origin: `http://127.0.0.1:${port}`,
    requests,
    get offline() {
      return state.offline;
    },
    set offline(value: boolean) {
      state.offline = value;
    },
    answer(method, path, answer) {
      scripted.set(`${method} ${path}`, answer);
    },
    clearAnswers() {
      scripted.clear();
    },
    requestsTo(pathPrefix) {
      return requests.filter((r) => r.path.startsWith(pathPrefix));
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
