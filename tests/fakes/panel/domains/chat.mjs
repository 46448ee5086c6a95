// The assistant's chat: threads, the proposal context, status, messages and the answer stream, and
// turning an answer into a document, a case, a task or a proposal.
//
// State (shared with chat-organising.mjs and chat-attachments.mjs, which read and change the same keys):
//   chatThreads    newest first; a thread is
//                  { id, title, status: "active" | "archived", isPinned, updatedAt (ISO),
//                    accountName (string | null: the whole portfolio), comparisonAccountName (string | null),
//                    folderId (string | null), color (colour key | null), originProposalId (string | null) }
//                  and the organising module may keep more fields of its own on it (its tags).
//   chatOpenTabs   the open tabs as an ordered list of thread ids (the answer's `position` is the index)
//   chatMessages   by thread id, oldest first: { id, role: "user" | "assistant", content, modelLabel?,
//                  creditsUsed?, attachments?, toolCalls? (stored steps: name, title, argsSummary, ok,
//                  errorMessage?, startedAt, completedAt, proposalId?) }
//   chatStatus     the answer of the status route: { enabled, agentEnabled, balance, models }
//   chatStreams    by thread id, the events the next streams of that thread send (a list of lists
//                  is taken one list per stream, its last for every stream after); without one a
//                  short default answer. A stream without an "error" event stores the exchange.
import { error, json } from "../common.mjs";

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

export const CHAT_MODELS = [
  { id: "speed", name: "Quorvane Speed", description: "Resposta direta e operacional.", creditsPerResponse: 2, available: true },
  { id: "pro", name: "Quorvane Pro", description: "Mais contexto e análise quando a pergunta pede.", creditsPerResponse: 8, available: true },
];

// The default answer of a stream or a plain send, short so the stand-in run shows it at once.
export const DEFAULT_ANSWER = "Olá! Sou o assistente do Quorvane. Posso analisar vendas, anúncios e propostas das suas contas.";

export const DEFAULT_STREAM = [
  { type: "tool_call_started", step: 1, name: "workspace_overview", title: "Visão geral da carteira", argsSummary: "todas as contas" },
  { type: "tool_call_completed", name: "workspace_overview", ok: true },
  { type: "text_delta", text: DEFAULT_ANSWER },
  { type: "done" },
];

const DAY = 86_400_000;

function threadFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const thread = (fields) => ({
    status: "active",
    isPinned: false,
    comparisonAccountName: null,
    folderId: null,
    color: null,
    originProposalId: null,
    ...fields,
  });
  return [
    thread({ id: "thread-1", title: "Vendas da semana — Loja Centro", updatedAt: at(-DAY / 4), accountName: "Loja Centro" }),
    thread({ id: "thread-2", title: "Carteira: visão geral", updatedAt: at(-2 * DAY), accountName: null }),
  ];
}

function messageFixtures() {
  return {
    "thread-1": [
      { id: "msg-1", role: "user", content: "Como foram as vendas da Loja Centro nesta semana?" },
      {
        id: "msg-2",
        role: "assistant",
        content:
          "## Vendas estáveis na semana\n\nA Loja Centro vendeu 142 unidades, 3% acima da semana anterior. O fone Bluetooth perdeu o Buy Box; propus baixar o preço.",
        modelLabel: "Quorvane Speed",
        creditsUsed: 2,
        toolCalls: [
          {
            name: "sales_overview",
            title: "Resumo de vendas",
            argsSummary: "conta Loja Centro, últimos 7 dias",
            ok: true,
            startedAt: "2026-12-05T12:00:00.000Z",
            completedAt: "2026-12-05T12:00:01.250Z",
          },
          { name: "price_check", title: "   ", argsSummary: "", ok: false, errorMessage: "Tempo esgotado.", startedAt: "2026-12-05T12:00:02.000Z", completedAt: "depois" },
          {
            name: "create_proposal",
            title: "Criar proposta de preço",
            argsSummary: "MLB4012345678",
            ok: true,
            startedAt: "2026-12-05T12:00:03.000Z",
            completedAt: "2026-12-05T12:00:03.999Z",
            proposalId: "prop-1",
          },
        ],
      },
    ],
    "thread-2": [],
  };
}

export function initialState() {
  const now = Date.now();
  return {
    chatThreads: threadFixtures(now),
    chatOpenTabs: ["thread-1"],
    chatMessages: messageFixtures(),
    chatStatus: { enabled: true, agentEnabled: true, balance: 1200, models: CHAT_MODELS.map((m) => ({ ...m })) },
    chatStreams: {},
  };
}

// ---- Threads and tabs

const findThread = (state, id) => state.chatThreads.find((t) => t.id === id);
const threadNotFound = () => error(404, "Conversa não encontrada.", "ai_chat_thread_not_found");

export function openTabsView(state) {
  const seen = new Set();
  return state.chatOpenTabs
    .filter((id) => !seen.has(id) && seen.add(id))
    .map((id) => findThread(state, id))
    .filter(Boolean)
    .map((t, position) => ({ threadId: t.id, title: t.title, status: t.status, position }));
}

const findProposal = (state, id) => (state.proposals ?? []).find((p) => p.id === id);

function proposalContext(proposal) {
  const context = {
    operationType: proposal.operationType,
    accountName: proposal.accountName,
    riskLevel: proposal.riskLevel,
    targetTitle: proposal.targetTitle ?? null,
    rationale: proposal.rationale,
  };
  if (typeof proposal.impactMonthlyCents === "number") context.impactEstimate = { monthlyCents: proposal.impactMonthlyCents };
  return context;
}

// ---- Messages

const stamp = () => new Date().toISOString();

function storeExchange(state, newId, threadId, userText, answer) {
  const list = (state.chatMessages[threadId] ??= []);
  list.push({ id: newId("msg"), role: "user", content: userText });
  const assistant = { id: newId("msg"), role: "assistant", ...answer };
  list.push(assistant);
  const thread = findThread(state, threadId);
  if (thread) thread.updatedAt = stamp();
  return assistant;
}

function streamEvents(state, threadId) {
  const scripted = state.chatStreams[threadId];
  if (!scripted || scripted.length === 0) return DEFAULT_STREAM;
  if (!Array.isArray(scripted[0])) return scripted;
  return scripted.length > 1 ? scripted.shift() : scripted[0];
}

// The steps of a stream as the messages keep them.
function storedSteps(events) {
  const steps = [];
  for (const event of events) {
    if (event.type === "tool_call_started") {
      steps.push({ name: event.name, title: event.title, argsSummary: event.argsSummary ?? "", ok: false, startedAt: stamp(), completedAt: "" });
    } else if (event.type === "tool_call_completed") {
      const step = steps.findLast((s) => s.name === event.name && s.completedAt === "");
      if (!step) continue;
      Object.assign(step, { ok: event.ok === true, completedAt: stamp() });
      if (event.errorMessage) step.errorMessage = event.errorMessage;
      if (event.proposalId) step.proposalId = event.proposalId;
    }
  }
  return steps;
}

const modelLabel = (state, mode) => state.chatStatus.models?.find((m) => m.id === mode)?.name ?? (mode === "pro" ? "Quorvane Pro" : "Quorvane Speed");

// ---- Turning an answer into something else

function findMessage(state, messageId) {
  for (const [threadId, list] of Object.entries(state.chatMessages)) {
    const message = list.find((m) => m.id === messageId);
    if (message) return { message, thread: findThread(state, threadId) };
  }
  return null;
}

const messageNotFound = () => error(404, "Mensagem não encontrada.", "ai_chat_message_not_found");
const textOf = (value) => (typeof value === "string" ? value.trim() : "");
const PROPOSAL_CHANGES = {
  "listing.pause": () => ({ status: "paused" }),
  "listing.activate": () => ({ status: "active" }),
  "listing.stock.update": (value) => ({ available_quantity: value }),
};

export const HANDLERS = {
  chatThreads: ({ state }) => json(200, { threads: state.chatThreads }),
  createChatThread: ({ state, body, newId }) => {
    const origin = textOf(body?.originProposalId);
    const proposal = origin ? findProposal(state, origin) : undefined;
    const thread = {
      id: newId("th"),
      title: "Nova conversa",
      status: "active",
      isPinned: false,
      updatedAt: stamp(),
      accountName: proposal?.accountName ?? null,
      comparisonAccountName: null,
      folderId: null,
      color: null,
      originProposalId: origin || null,
    };
    state.chatThreads.unshift(thread);
    state.chatMessages[thread.id] = [];
    return json(201, { thread });
  },
  chatProposalContext: ({ state, params }) => {
    const proposal = findProposal(state, params.proposalId);
    return proposal && proposal.status === "pending" ? json(200, { found: true, context: proposalContext(proposal) }) : json(200, { found: false });
  },
  openChatTab: ({ state, body }) => {
    const threadId = textOf(body?.threadId);
    if (!findThread(state, threadId)) return threadNotFound();
    if (!state.chatOpenTabs.includes(threadId)) state.chatOpenTabs.push(threadId);
    return json(200, { tabs: openTabsView(state) });
  },
  chatStatus: ({ state }) => json(200, state.chatStatus),
  chatMessages: ({ state, params }) => (findThread(state, params.threadId) ? json(200, { messages: state.chatMessages[params.threadId] ?? [] }) : threadNotFound()),
  sendChatMessage: ({ state, params, body, newId }) => {
    if (!findThread(state, params.threadId)) return threadNotFound();
    if (!state.chatStatus.enabled) return error(403, "O Chat Quorvane não está ativado neste workspace.", "ai_chat_unavailable");
    const assistant = storeExchange(state, newId, params.threadId, textOf(body?.message), {
      content: DEFAULT_ANSWER,
      modelLabel: modelLabel(state, body?.mode),
      creditsUsed: 1,
    });
    return json(200, { message: assistant });
  },
  // A thread the stand-in does not keep still gets its answer, but nothing is stored.
  streamChat: ({ state, params, body, newId }) => {
    const events = streamEvents(state, params.threadId);
    if (findThread(state, params.threadId) && !events.some((e) => e.type === "error")) {
      const content = events.filter((e) => e.type === "text_delta").map((e) => e.text).join("");
      const toolCalls = storedSteps(events);
      storeExchange(state, newId, params.threadId, textOf(body?.message), {
        content,
        modelLabel: modelLabel(state, body?.mode),
        creditsUsed: 2,
        ...(toolCalls.length > 0 ? { toolCalls } : {}),
      });
    }
    return {
      status: 200,
      headers: { "Content-Type": "text/event-stream" },
      raw: events.map((e) => `data: ${JSON.stringify(e)}\n\n`).join(""),
    };
  },
  createArtifactFromMessage: ({ state, params, body, newId }) => {
    const found = findMessage(state, params.messageId);
    if (!found) return messageNotFound();
    const title = textOf(body?.title);
    if (title.length < 3 || title.length > 180) return error(400, "O título precisa ter de 3 a 180 caracteres.", "invalid_title");
    const artifact = {
      id: newId("art"),
      type: body?.type ?? "report",
      status: "draft",
      title,
      accountId: null,
      accountName: found.thread?.accountName ?? null,
      threadId: found.thread?.id ?? null,
      bodyMarkdown: found.message.content,
      updatedAt: stamp(),
      comments: [],
      shares: [],
    };
    (state.artifacts ??= []).unshift(artifact);
    return json(201, { artifact: { id: artifact.id, title: artifact.title, type: artifact.type, status: artifact.status } });
  },
  convertMessage: ({ state, params, body, newId }) => {
    const found = findMessage(state, params.messageId);
    if (!found) return messageNotFound();
    const title = textOf(body?.title);
    if (body?.kind === "case") return json(201, { kind: "case", result: { case: { id: newId("case"), title } } });
    if (body?.kind === "task") return json(201, { kind: "task", result: { id: newId("task"), title } });
    if (body?.kind !== "proposal") return error(400, "Destino desconhecido.", "invalid_kind");
    const change = PROPOSAL_CHANGES[body.operationType];
    if (!change || !/^MLB\d+$/.test(body.itemId ?? "")) return error(400, "Operação ou anúncio inválido.", "invalid_proposal");
    const source = state.proposals?.find((p) => p.accountName === found.thread?.accountName);
    const proposal = {
      id: newId("prop"),
      accountId: source?.accountId ?? "acc-1",
      accountName: source?.accountName ?? "Loja Centro",
      operationType: body.operationType,
      targetId: body.itemId,
      targetTitle: null,
      requestedChange: change(body.value),
      previousValues: null,
      rationale: title,
      riskLevel: "normal",
      expiresAt: new Date(Date.now() + DAY).toISOString(),
      createdAt: stamp(),
      batchId: null,
      status: "pending",
      requiredApprovals: 1,
      approvals: [],
    };
    (state.proposals ??= []).unshift(proposal);
    return json(201, {
      kind: "proposal",
      result: { id: proposal.id, operationType: proposal.operationType, nextStep: "Revise e aprove a proposta na tela de Aprovações." },
    });
  },
};
