// The transport of the browser edition: same-origin HTTP to the panel's server, with its session
// cookie. Desktop-only features fail with a fixed sentence.
import { ApiError, toApiError } from "./errors";
import { readEventStream } from "./sse";
import type { Transport } from "./transport";

// The panel's server expects this header on every state-changing browser request.
export const ADMIN_MARKER_HEADER = "X-Quorvane-Admin";

const ATTACHMENT_PATH = /^\/api\/admin\/ai\/chat\/threads\/[^/?#]+\/attachments$/;
const TEXT_RESULT_LIMIT = 500;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function desktopOnly(feature: string): Promise<never> {
  return Promise.reject(new ApiError(`${feature} só está disponível no Quorvane Desktop instalado.`));
}

async function send(path: string, init: RequestInit): Promise<Response> {
  let response: Response;
  try {
    response = await fetch(path, { ...init, credentials: "same-origin" });
  } catch (error) {
    throw toApiError(error);
  }
  if (response.status < 200 || response.status > 299) {
    let body: unknown;
    try {
      body = await response.json();
    } catch {
      body = undefined;
    }
    throw toApiError({ ...(isRecord(body) ? body : {}), status: response.status });
  }
  return response;
}

async function readResult(response: Response): Promise<unknown> {
  if (response.status === 204) return undefined;
  let text: string;
  try {
    text = await response.text();
  } catch (error) {
    throw toApiError(error);
  }
  if (text === "") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return { message: Array.from(text).slice(0, TEXT_RESULT_LIMIT).join("") };
  }
}

function decodeBase64(base64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function attachmentForm(method: string, path: string, body: unknown): FormData | null {
  if (method !== "POST" || !ATTACHMENT_PATH.test(path) || !isRecord(body)) return null;
  const { filename, mimeType, dataBase64 } = body;
  if (typeof filename !== "string" || typeof mimeType !== "string" || typeof dataBase64 !== "string") {
    return null;
  }
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    bytes = decodeBase64(dataBase64);
  } catch (error) {
    throw toApiError(error);
  }
  const form = new FormData();
  form.append("file", new Blob([bytes], { type: mimeType || "application/octet-stream" }), filename);
  return form;
}

export async function browserRequest<T>(method: string, path: string, body?: unknown): Promise<T> {
  const form = attachmentForm(method, path, body);
  if (form) {
    // The form sets its own content type.
    const headers = { Accept: "application/json", [ADMIN_MARKER_HEADER]: "1" };
    return (await readResult(await send(path, { method, headers, body: form }))) as T;
  }
  const headers: Record<string, string> = { Accept: "application/json" };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (method !== "GET") headers[ADMIN_MARKER_HEADER] = "1";
  const init: RequestInit = { method, headers };
  if (body !== undefined) init.body = JSON.stringify(body);
  return (await readResult(await send(path, init))) as T;
}

export function createBrowserTransport(): Transport {
  return {
    kind: "browser",
    request: browserRequest,
    async login({ workspace, username, password }) {
      const answer = await browserRequest<unknown>("POST", "/api/desktop/session", {
        workspace,
        username,
        password,
      });
      if (isRecord(answer) && answer.mfaRequired === true) {
        throw new ApiError("Verificação em duas etapas necessária.", {
          status: 401,
          code: "mfa_required",
          details: {
            sessionToken: answer.sessionToken,
            expiresAt: answer.expiresAt,
            user: answer.user,
            consultancy: answer.consultancy,
          },
        });
      }
      return answer as never;
    },
    verifyLoginTotp: ({ code }) => browserRequest("POST", "/api/desktop/session/totp", { code }),
    logout: () => browserRequest("DELETE", "/api/desktop/session"),
    async streamChat(threadId, payload, onEvent) {
      const path = `/api/admin/ai/chat/threads/${encodeURIComponent(threadId)}/messages/stream`;
      const response = await send(path, {
        method: "POST",
        headers: {
          Accept: "text/event-stream",
          "Content-Type": "application/json",
          [ADMIN_MARKER_HEADER]: "1",
        },
        body: JSON.stringify(payload),
      });
      // A 204 has no body even where the browser hands out an empty stream for it.
      if (!response.body || response.status === 204) throw new ApiError("O Quorvane não retornou um stream de eventos.");
      await readEventStream(response.body, onEvent);
      return undefined;
    },
    importReferences: () => desktopOnly("Importar referências locais"),
    prepareBrainDirectory: () => desktopOnly("Preparar a pasta do Brain"),
    brainStatus: () => desktopOnly("Ler o status do Brain local"),
    provisionBrain: () => desktopOnly("Instalação do Brain"),
    updateBrain: () => desktopOnly("Atualização do Brain"),
    openLocalFolder: () => desktopOnly("Abrir uma pasta local"),
    companionStatus: async () => [],
    ensureCompanion: async () => undefined,
    chatFolderScan: () => desktopOnly("Ler uma pasta local"),
    chatFolderRead: () => desktopOnly("Ler uma pasta local"),
  };
}
