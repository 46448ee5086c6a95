// The assistant's chat: threads, the proposal context, status, messages and the answer stream.

export const ROUTES = [
  ["chatThreads", "GET", "/api/admin/ai/chat/threads", "threads"],
  ["createChatThread", "POST", "/api/admin/ai/chat/threads", "thread"],
  ["chatProposalContext", "GET", "/api/admin/ai/chat/proposal-context/:proposalId"],
  ["openChatTab", "POST", "/api/admin/ai/chat/open-tabs", "tabs"],
  ["chatStatus", "GET", "/api/admin/ai/chat/status"],
  ["chatMessages", "GET", "/api/admin/ai/chat/threads/:threadId/messages", "messages"],
  ["sendChatMessage", "POST", "/api/admin/ai/chat/threads/:threadId/messages"],
  ["createArtifactFromMessage", "POST", "/api/admin/ai/messages/:messageId/artifacts"],
  ["convertMessage", "POST", "/api/admin/ai/messages/:messageId/convert"],
  // The browser edition's answer stream; the desktop asks it through its companion.
  ["streamChat", "POST", "/api/admin/ai/chat/threads/:threadId/messages/stream"],
];

export const FIXTURES = {
  chatStatus: { available: true },
};

// An assistant answer as server-sent events.
const STREAM_EVENTS = [
  { type: "tool_call_started", name: "sales_overview" },
  { type: "tool_call_completed", name: "sales_overview" },
  { type: "text_delta", text: "Vendas estáveis na semana." },
  { type: "done" },
];

export const HANDLERS = {
  streamChat: () => ({
    status: 200,
    headers: { "Content-Type": "text/event-stream" },
    raw: STREAM_EVENTS.map((e) => `data: ${JSON.stringify(e)}\n\n`).join(""),
  }),
};
