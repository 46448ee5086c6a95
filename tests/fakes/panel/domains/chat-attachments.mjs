// Files attached to a chat message and the estimates of what a message's context costs. An upload
// comes as a form with one "file" part (a browser) or as the page's JSON record (the companion).
//
// State (its own keys; the chat's keys are in chat.mjs):
//   chatAttachmentsPending  by thread id, the records uploaded and not yet sent, oldest first:
//                           { id, filename, mimeType, sizeBytes, origin }
//   chatAttachmentFiles     by attachment id, { threadId, record, dataBase64 }: every file the
//                           stand-in knows, pending or sent; the content route answers from here
//
// Estimates echo the mode and effort they were asked with. The base reservation is the model's
// credits per response times 1, 2 or 3 for low, medium and high effort; a folder adds one credit
// per 1,000 characters (rounded up), and each pending attachment five.
import { error, json } from "../common.mjs";
import { CHAT_MODELS } from "./chat.mjs";

export const ROUTES = [
  ["chatContextEstimate", "POST", "/api/admin/ai/chat/context-estimate"],
  ["uploadChatAttachment", "POST", "/api/admin/ai/chat/threads/:threadId/attachments"],
  ["chatPendingAttachments", "GET", "/api/admin/ai/chat/threads/:threadId/attachments"],
  ["removeChatAttachment", "DELETE", "/api/admin/ai/chat/threads/:threadId/attachments/:attachmentId"],
  ["chatAttachmentContent", "GET", "/api/admin/ai/chat/threads/:threadId/attachments/:attachmentId/content"],
  ["chatAttachmentEstimate", "POST", "/api/admin/ai/chat/threads/:threadId/attachments/estimate"],
];

// A 1 × 1 PNG and a small CSV, already sent in thread-1: a test puts the records in a message.
const PNG_BASE64 = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
const CSV_TEXT = "conta;vendas\nLoja Centro;142\n";
const MARKDOWN_TEXT = "# Resumo\n\nVendas estáveis.\n";

export const SENT_ATTACHMENTS = {
  png: { id: "att-sent-png", filename: "vitrine.png", mimeType: "image/png", sizeBytes: 70, origin: "consultant" },
  csv: { id: "att-sent-csv", filename: "../vendas:semana?", mimeType: "text/csv", sizeBytes: CSV_TEXT.length, origin: "consultant" },
  agentMarkdown: { id: "att-agent-md", filename: "resumo", mimeType: "text/markdown", sizeBytes: Buffer.byteLength(MARKDOWN_TEXT), origin: "agent" },
};

export function initialState() {
  const sent = (record, dataBase64) => [record.id, { threadId: "thread-1", record: { ...record }, dataBase64 }];
  return {
    chatAttachmentsPending: {},
    chatAttachmentFiles: Object.fromEntries([
      sent(SENT_ATTACHMENTS.png, PNG_BASE64),
      sent(SENT_ATTACHMENTS.csv, Buffer.from(CSV_TEXT).toString("base64")),
      sent(SENT_ATTACHMENTS.agentMarkdown, Buffer.from(MARKDOWN_TEXT).toString("base64")),
    ]),
  };
}

// The files a message takes with it when it is sent: the thread's pending list, emptied.
export function takePendingAttachments(state, threadId) {
  const taken = state.chatAttachmentsPending[threadId] ?? [];
  delete state.chatAttachmentsPending[threadId];
  return taken;
}

const MODES = new Set(["speed", "pro"]);
const EFFORT_FACTOR = { low: 1, medium: 2, high: 3 };
const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

function baseCredits(state, mode, effort) {
  const models = state.chatStatus?.models ?? CHAT_MODELS;
  const perResponse = models.find((m) => m.id === mode)?.creditsPerResponse ?? 0;
  return perResponse * EFFORT_FACTOR[effort];
}

// The estimate's question, or the refusal of a malformed one.
function readQuestion(body) {
  const characters = body?.characters;
  if (!Number.isInteger(characters) || characters < 0) return { refusal: error(400, "Quantidade de caracteres inválida.", "invalid_characters") };
  if (!MODES.has(body?.mode) || !Object.hasOwn(EFFORT_FACTOR, body?.effort ?? "")) return { refusal: error(400, "Modo ou esforço inválido.", "invalid_mode") };
  return { characters, mode: body.mode, effort: body.effort };
}

// The uploaded file: the browser sends it as a form with one "file" part, the companion relays
// the page's JSON record ({filename, mimeType, dataBase64}).
function readUpload(request, body) {
  const type = request.headers["content-type"] ?? "";
  const boundary = /^multipart\/form-data;\s*boundary=(?:"([^"]+)"|([^;]+))/i.exec(type);
  if (!boundary) {
    const filename = typeof body?.filename === "string" ? body.filename.trim() : "";
    const data = typeof body?.dataBase64 === "string" ? body.dataBase64 : "";
    if (filename === "" || data.length % 4 !== 0 || !BASE64.test(data)) return null;
    return { filename, mimeType: typeof body?.mimeType === "string" ? body.mimeType : "", bytes: Buffer.from(data, "base64") };
  }
  const raw = request.body;
  const delimiter = Buffer.from(`--${boundary[1] ?? boundary[2]}`);
  let at = raw.indexOf(delimiter);
  while (at >= 0) {
    const start = at + delimiter.length + 2;
    const next = raw.indexOf(delimiter, start);
    if (next < 0) break;
    const part = raw.subarray(start, next - 2);
    const split = part.indexOf("\r\n\r\n");
    const headers = part.subarray(0, split).toString("utf8");
    const name = /name="([^"]*)"/.exec(headers)?.[1];
    const filename = /filename="([^"]*)"/.exec(headers)?.[1];
    if (split >= 0 && name === "file" && filename) {
      const mimeType = /content-type:\s*([^\r\n]+)/i.exec(headers)?.[1]?.trim() ?? "";
      return { filename, mimeType, bytes: Buffer.from(part.subarray(split + 4)) };
    }
    at = next;
  }
  return null;
}

const folderCredits = (characters) => Math.ceil(characters / 1000);
const balanceOf = (state) => state.chatStatus?.balance ?? 0;
const pendingOf = (state, threadId) => state.chatAttachmentsPending[threadId] ?? [];

export const HANDLERS = {
  chatContextEstimate: ({ state, body }) => {
    const question = readQuestion(body);
    if (question.refusal) return question.refusal;
    if (typeof body?.threadId !== "string" || body.threadId === "") return error(400, "Conversa não informada.", "invalid_thread");
    const { characters, mode, effort } = question;
    const folder = folderCredits(characters);
    return json(200, { mode, effort, credits: baseCredits(state, mode, effort) + folder, folderCredits: folder, balance: balanceOf(state) });
  },
  uploadChatAttachment: ({ state, request, params, body, newId }) => {
    const upload = readUpload(request, body);
    if (!upload || upload.filename.trim() === "") return error(400, "Arquivo inválido.", "invalid_attachment");
    const record = {
      id: newId("att"),
      filename: upload.filename.trim(),
      mimeType: upload.mimeType || "application/octet-stream",
      sizeBytes: upload.bytes.length,
      origin: "consultant",
    };
    (state.chatAttachmentsPending[params.threadId] ??= []).push(record);
    state.chatAttachmentFiles[record.id] = { threadId: params.threadId, record, dataBase64: upload.bytes.toString("base64") };
    return json(201, { attachment: record });
  },
  chatPendingAttachments: ({ state, params }) => json(200, { attachments: pendingOf(state, params.threadId) }),
  removeChatAttachment: ({ state, params }) => {
    const pending = pendingOf(state, params.threadId);
    const index = pending.findIndex((a) => a.id === params.attachmentId);
    if (index < 0) return error(404, "Anexo não encontrado.", "ai_chat_attachment_not_found");
    pending.splice(index, 1);
    delete state.chatAttachmentFiles[params.attachmentId];
    return json(200, { ok: true });
  },
  chatAttachmentContent: ({ state, params }) => {
    const file = state.chatAttachmentFiles[params.attachmentId];
    if (!file || file.threadId !== params.threadId) return error(404, "Anexo não encontrado.", "ai_chat_attachment_not_found");
    return json(200, { mimeType: file.record.mimeType, dataBase64: file.dataBase64 });
  },
  chatAttachmentEstimate: ({ state, params, body }) => {
    const question = readQuestion(body);
    if (question.refusal) return question.refusal;
    const { characters, mode, effort } = question;
    const attachmentCredits = 5 * pendingOf(state, params.threadId).length;
    return json(200, {
      mode,
      effort,
      credits: baseCredits(state, mode, effort) + folderCredits(characters) + attachmentCredits,
      attachmentCredits,
      balance: balanceOf(state),
    });
  },
};
