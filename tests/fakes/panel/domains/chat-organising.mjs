// Organising the chat: thread changes, folders, tags and the open tabs' order.
// Its handlers share the chat's state keys (chat.mjs: chatThreads, chatOpenTabs, chatMessages) and
// keep their own:
//   chatFolders     [{ id, name }]
//   chatTags        [{ id, name }]
//   chatThreadTags  by thread id, the ids of its tags in the order they were given
// Every list change answers the full new list. A deleted thread leaves the threads, the tabs, the
// messages and the tags, so its messages answer 404 afterwards.
import { error, json } from "../common.mjs";
import { openTabsView } from "./chat.mjs";

export const ROUTES = [
  ["updateChatThread", "PATCH", "/api/admin/ai/chat/threads/:threadId", "thread"],
  ["continueChatThread", "POST", "/api/admin/ai/chat/threads/:threadId/continue", "thread"],
  ["deleteChatThread", "DELETE", "/api/admin/ai/chat/threads/:threadId"],
  ["chatFolders", "GET", "/api/admin/ai/chat/folders", "folders"],
  ["createChatFolder", "POST", "/api/admin/ai/chat/folders", "folders"],
  ["renameChatFolder", "PATCH", "/api/admin/ai/chat/folders/:folderId", "folders"],
  ["deleteChatFolder", "DELETE", "/api/admin/ai/chat/folders/:folderId", "folders"],
  ["chatTags", "GET", "/api/admin/ai/chat/tags", "tags"],
  ["createChatTag", "POST", "/api/admin/ai/chat/tags", "tags"],
  ["renameChatTag", "PATCH", "/api/admin/ai/chat/tags/:tagId", "tags"],
  ["deleteChatTag", "DELETE", "/api/admin/ai/chat/tags/:tagId", "tags"],
  ["assignChatThreadTag", "POST", "/api/admin/ai/chat/threads/:threadId/tags", "tags"],
  ["removeChatThreadTag", "DELETE", "/api/admin/ai/chat/threads/:threadId/tags/:tagId", "tags"],
  ["chatOpenTabs", "GET", "/api/admin/ai/chat/open-tabs", "tabs"],
  ["closeChatTab", "DELETE", "/api/admin/ai/chat/open-tabs/:threadId", "tabs"],
  ["reorderChatTabs", "PATCH", "/api/admin/ai/chat/open-tabs/reorder", "tabs"],
];

export const THREAD_COLORS = ["lime", "blue", "cyan", "violet", "rose", "amber", "orange", "slate"];

export function initialState() {
  return {
    chatFolders: [
      { id: "folder-centro", name: "Loja Centro" },
      { id: "folder-estudos", name: "Estudos" },
    ],
    chatTags: [
      { id: "tag-urgente", name: "Urgente" },
      { id: "tag-preco", name: "Preço" },
    ],
    chatThreadTags: {},
  };
}

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

// Threads for every group of the column, dated from `now` (the test's clock): today, yesterday
// (23 hours back, which is before local midnight when `now` is early in the day), within the
// week, older, pinned, archived and archived while pinned. Added after the chat's own threads.
export function seedOrganisingThreads(state, now) {
  const at = (offset) => new Date(now - offset).toISOString();
  const thread = (fields) => ({
    status: "active",
    isPinned: false,
    accountName: null,
    comparisonAccountName: null,
    folderId: null,
    color: null,
    originProposalId: null,
    ...fields,
  });
  const seeded = [
    thread({ id: "thread-today", title: "Estoque crítico", updatedAt: at(HOUR), accountName: "Loja Centro", folderId: "folder-centro", color: "rose" }),
    thread({ id: "thread-yesterday", title: "Campanhas de Natal", updatedAt: at(23 * HOUR), accountName: "Loja Sul", comparisonAccountName: "Loja Centro" }),
    thread({ id: "thread-week", title: "Margem por categoria", updatedAt: at(4 * DAY), accountName: "Loja Sul", folderId: "folder-estudos" }),
    thread({ id: "thread-older", title: "Reputação em outubro", updatedAt: at(40 * DAY) }),
    thread({ id: "thread-pinned", title: "Metas do trimestre", updatedAt: at(20 * DAY), isPinned: true, color: "blue" }),
    thread({ id: "thread-archived", title: "Frete grátis antigo", updatedAt: at(2 * HOUR), status: "archived" }),
    thread({ id: "thread-archived-pinned", title: "Devoluções de agosto", updatedAt: at(HOUR), status: "archived", isPinned: true }),
  ];
  for (const record of seeded) {
    state.chatThreads.push(record);
    state.chatMessages[record.id] = [];
  }
  return seeded;
}

const findThread = (state, id) => state.chatThreads.find((t) => t.id === id);
const threadNotFound = () => error(404, "Conversa não encontrada.", "ai_chat_thread_not_found");
const textOf = (value) => (typeof value === "string" ? value.trim() : "");

// The one change a thread patch carries, checked; a string is the refusal.
function threadChange(state, body) {
  const keys = Object.keys(body ?? {});
  if (keys.length !== 1) return "Envie uma alteração por vez.";
  const [key] = keys;
  const value = body[key];
  switch (key) {
    case "title":
      return textOf(value) ? { title: textOf(value) } : "Digite um título para a conversa.";
    case "isPinned":
      return typeof value === "boolean" ? { isPinned: value } : "Valor inválido para fixar.";
    case "status":
      return value === "active" || value === "archived" ? { status: value } : "Situação inválida.";
    case "folderId":
      return value === null || state.chatFolders.some((f) => f.id === value) ? { folderId: value } : "Pasta não encontrada.";
    case "color":
      return value === null || THREAD_COLORS.includes(value) ? { color: value } : "Cor inválida.";
    default:
      return "Alteração desconhecida.";
  }
}

// Folders and tags share their rules: a trimmed name, unique as typed.
function entryHandlers(stateKey, field, { prefix, empty, taken, notFound, code, onDelete }) {
  const list = (state) => state[stateKey];
  const answer = (state, status = 200) => json(status, { [field]: list(state) });
  const checkName = (state, body, id) => {
    const name = textOf(body?.name);
    if (!name) return error(400, empty, "invalid_name");
    if (list(state).some((entry) => entry.name === name && entry.id !== id)) return error(409, taken, "name_taken");
    return name;
  };
  return {
    list: ({ state }) => answer(state),
    create: ({ state, body, newId }) => {
      const name = checkName(state, body);
      if (typeof name !== "string") return name;
      list(state).push({ id: newId(prefix), name });
      return answer(state, 201);
    },
    rename: ({ state, params, body }) => {
      const id = params.folderId ?? params.tagId;
      const entry = list(state).find((e) => e.id === id);
      if (!entry) return error(404, notFound, code);
      const name = checkName(state, body, id);
      if (typeof name !== "string") return name;
      entry.name = name;
      return answer(state);
    },
    remove: ({ state, params }) => {
      const id = params.folderId ?? params.tagId;
      if (!list(state).some((e) => e.id === id)) return error(404, notFound, code);
      state[stateKey] = list(state).filter((e) => e.id !== id);
      onDelete(state, id);
      return answer(state);
    },
  };
}

const folders = entryHandlers("chatFolders", "folders", {
  prefix: "folder",
  empty: "Digite um nome para a pasta.",
  taken: "Já existe uma pasta com esse nome.",
  notFound: "Pasta não encontrada.",
  code: "ai_chat_folder_not_found",
  // Its threads stay, without a folder.
  onDelete: (state, id) => {
    for (const thread of state.chatThreads) if (thread.folderId === id) thread.folderId = null;
  },
});

const tags = entryHandlers("chatTags", "tags", {
  prefix: "tag",
  empty: "Digite um nome para a tag.",
  taken: "Já existe uma tag com esse nome.",
  notFound: "Tag não encontrada.",
  code: "ai_chat_tag_not_found",
  onDelete: (state, id) => {
    for (const threadId of Object.keys(state.chatThreadTags)) state.chatThreadTags[threadId] = state.chatThreadTags[threadId].filter((t) => t !== id);
  },
});

const threadTagsAnswer = (state, threadId) =>
  json(200, { tags: (state.chatThreadTags[threadId] ?? []).map((id) => state.chatTags.find((t) => t.id === id)).filter(Boolean) });

export const HANDLERS = {
  updateChatThread: ({ state, params, body }) => {
    const thread = findThread(state, params.threadId);
    if (!thread) return threadNotFound();
    const change = threadChange(state, body);
    if (typeof change === "string") return error(400, change, "invalid_thread_change");
    Object.assign(thread, change);
    return json(200, { thread });
  },
  continueChatThread: ({ state, params, newId }) => {
    const source = findThread(state, params.threadId);
    if (!source) return threadNotFound();
    const thread = {
      ...source,
      id: newId("thread"),
      title: `${source.title} (continuação)`,
      status: "active",
      isPinned: false,
      updatedAt: new Date().toISOString(),
    };
    state.chatThreads.unshift(thread);
    state.chatMessages[thread.id] = [];
    return json(201, { thread });
  },
  deleteChatThread: ({ state, params }) => {
    const id = params.threadId;
    if (!findThread(state, id)) return threadNotFound();
    state.chatThreads = state.chatThreads.filter((t) => t.id !== id);
    state.chatOpenTabs = state.chatOpenTabs.filter((t) => t !== id);
    delete state.chatMessages[id];
    delete state.chatThreadTags[id];
    return json(200, { ok: true });
  },
  chatFolders: folders.list,
  createChatFolder: folders.create,
  renameChatFolder: folders.rename,
  deleteChatFolder: folders.remove,
  chatTags: tags.list,
  createChatTag: tags.create,
  renameChatTag: tags.rename,
  deleteChatTag: tags.remove,
  assignChatThreadTag: ({ state, params, body }) => {
    if (!findThread(state, params.threadId)) return threadNotFound();
    const tagId = textOf(body?.tagId);
    if (!state.chatTags.some((t) => t.id === tagId)) return error(404, "Tag não encontrada.", "ai_chat_tag_not_found");
    const assigned = (state.chatThreadTags[params.threadId] ??= []);
    if (!assigned.includes(tagId)) assigned.push(tagId);
    return threadTagsAnswer(state, params.threadId);
  },
  removeChatThreadTag: ({ state, params }) => {
    if (!findThread(state, params.threadId)) return threadNotFound();
    state.chatThreadTags[params.threadId] = (state.chatThreadTags[params.threadId] ?? []).filter((t) => t !== params.tagId);
    return threadTagsAnswer(state, params.threadId);
  },
  chatOpenTabs: ({ state }) => json(200, { tabs: openTabsView(state) }),
  closeChatTab: ({ state, params }) => {
    state.chatOpenTabs = state.chatOpenTabs.filter((t) => t !== params.threadId);
    return json(200, { tabs: openTabsView(state) });
  },
  // The order names every open tab once; unknown ids are refused, missing ones keep their place at the end.
  reorderChatTabs: ({ state, body }) => {
    const order = body?.order;
    if (!Array.isArray(order) || order.some((id) => typeof id !== "string")) return error(400, "Ordem inválida.", "invalid_order");
    if (order.some((id) => !state.chatOpenTabs.includes(id))) return error(400, "A ordem cita uma guia que não está aberta.", "invalid_order");
    const named = [...new Set(order)];
    state.chatOpenTabs = [...named, ...state.chatOpenTabs.filter((id) => !named.includes(id))];
    return json(200, { tabs: openTabsView(state) });
  },
};
