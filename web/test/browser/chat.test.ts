// The assistant chat of the built page in Chromium against the stand-in panel: starting from the
// navigation and from a proposal, drafts, creating a conversation and its first message, streamed
// answers with steps and proposals (in a browser and through the desktop bridge), failures and
// retry, the plain send without the agent, the disabled chat, the status failure, the model and
// effort, the badges, the collapse shortcut and the thread id the stream refuses.
import type { Page } from "playwright-core";
import { DRAFT_DEBOUNCE_MS } from "@/features/chat/use-debounced-write";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, throughRetries, type ScreenOptions } from "../support/fixture";

const it = base.extend("open", async ({ openScreen }) => (path = "/chat?threadId=thread-1", options: ScreenOptions = {}) => openScreen(path, options));

// The stand-in's chat state (tests/fakes/panel/domains/chat.mjs).
interface ChatState {
  chatThreads: { id: string; title: string; accountName: string | null; originProposalId?: string | null }[];
  chatOpenTabs: string[];
  chatMessages: Record<string, { id: string; role: string; content: string; toolCalls?: unknown[] }[]>;
  chatStatus: { enabled: boolean; agentEnabled: boolean; balance: number; models: Record<string, unknown>[] };
  chatStreams: Record<string, unknown[] | unknown[][]>;
}
const chat = (panel: PanelServer) => panel.state as unknown as ChatState;

const screen = (page: Page) => page.locator('[data-screen="chat"]');
const conversation = (page: Page) => page.locator("[data-conversation]");
const composer = (page: Page) => page.getByRole("textbox", { name: "Mensagem" });
const sendButton = (page: Page) => page.getByRole("button", { name: /^Enviar mensagem|^Enviando mensagem/ });
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);
const streamPath = (threadId: string) => `/api/admin/ai/chat/threads/${threadId}/messages/stream`;
const storage = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
// A draft reaches storage once typing has paused: the page's clock moved over that pause.
const draftKept = (page: Page) => page.clock.runFor(DRAFT_DEBOUNCE_MS);

const DEFAULT_ANSWER = "Olá! Sou o assistente do Quorvane. Posso analisar vendas, anúncios e propostas das suas contas.";

async function write(page: Page, text: string) {
  await composer(page).fill(text);
  await composer(page).press("Enter");
}

describe("starting a conversation", () => {
  it("opens from the Agente entry as a new conversation, creates it on the first message and streams its answer", async ({ open, panel }) => {
    const page = await open("/");
    await page.getByRole("link", { name: "Agente" }).click();
    await page.locator("[data-new-conversation]").getByText("Escreva a primeira mensagem — a conversa só é criada quando você enviar.").waitFor();
    expect(new URL(page.url()).searchParams.get("newConversation")).toMatch(/^[0-9a-f-]{36}$/);
    // A blank first message says so and creates nothing.
    await composer(page).press("Enter");
    await page.getByText("Escreva uma mensagem antes de enviar.").waitFor();
    expect(await sendButton(page).isDisabled()).toBe(true);
    await write(page, "  Como estão as contas?  ");
    await conversation(page).getByText(DEFAULT_ANSWER).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/chat/threads").map((r) => r.body)).toEqual([{}]);
    const threadId = chat(panel).chatThreads[0].id;
    expect(sent(panel, "POST", "/api/admin/ai/chat/open-tabs").map((r) => r.body)).toEqual([{ threadId }]);
    const [stream] = sent(panel, "POST", streamPath(threadId));
    expect(stream.body).toEqual({ requestId: expect.stringMatching(/^[0-9a-f-]{36}$/), message: "Como estão as contas?", mode: "speed", effort: "medium" });
    // The first message is stored once, and the new conversation's draft is gone.
    expect(chat(panel).chatMessages[threadId].map((m) => m.role)).toEqual(["user", "assistant"]);
    expect(await storage(page, "quorvane-chat-draft-new-conversation-text")).toBeNull();
    await conversation(page).locator('[data-role="user"]').getByText("Como estão as contas?").waitFor();
  });

  it("starts from a proposal with its context, and sends the proposal with the new thread", async ({ open, panel }) => {
    const page = await open("/chat?originProposalId=prop-1");
    const card = page.locator('[data-proposal-context="found"]');
    await card.getByText("Atualizar preço do anúncio · Loja Centro · Risco normal", { exact: false }).waitFor();
    await card.getByText("Fone de ouvido Bluetooth sem fio com estojo de carga").waitFor();
    await card.getByText("Este resumo já é conhecido pela conversa — não precisa reexplicar conta, anúncio ou motivo.").waitFor();
    await write(page, "Vale a pena baixar?");
    await conversation(page).getByText(DEFAULT_ANSWER).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/chat/threads").map((r) => r.body)).toEqual([{ originProposalId: "prop-1" }]);
    expect(chat(panel).chatThreads[0]).toMatchObject({ originProposalId: "prop-1", accountName: "Loja Centro" });
  });

  it.for([
    ["a proposal no longer there", "prop-sumiu"],
    ["a failed context", "prop-1"],
  ] as const)("starts without the context after %s", async ([, proposalId], { open, panel }) => {
    panel.failOn("GET", "/api/admin/ai/chat/proposal-context/prop-1", { status: 500 });
    const page = await open(`/chat?originProposalId=${proposalId}`);
    const card = page.locator('[data-proposal-context="gone"]');
    await card.getByText("Esta proposta não está mais disponível.").waitFor();
    await card.getByText("A conversa começa sem esse contexto — pode explicar o que precisa diretamente na mensagem.").waitFor();
    await write(page, "Começando sem contexto");
    await conversation(page).getByText(DEFAULT_ANSWER).waitFor();
  });

  it("keeps the unsent first message and its proposal, and brings them back on the next visit", async ({ open }) => {
    const page = await open("/chat?originProposalId=prop-2");
    await composer(page).fill("Rascunho sobre o estoque");
    await draftKept(page);
    await expect.poll(() => storage(page, "quorvane-chat-draft-new-conversation-text")).toBe("Rascunho sobre o estoque");
    expect(await storage(page, "quorvane-chat-draft-new-conversation-origin-proposal-id")).toBe("prop-2");
    await page.goto(new URL("/chat", page.url()).toString());
    expect(await composer(page).inputValue()).toBe("Rascunho sobre o estoque");
    await page.locator('[data-proposal-context="found"]').getByText("Garrafa térmica inox 1 litro").waitFor();
  });

  it("keeps each conversation's unsent text", async ({ open }) => {
    const page = await open("/chat?threadId=thread-1", { storage: { "quorvane-chat-draft-thread-1": "Texto guardado" } });
    expect(await composer(page).inputValue()).toBe("Texto guardado");
    await composer(page).fill("Texto novo");
    await draftKept(page);
    await expect.poll(() => storage(page, "quorvane-chat-draft-thread-1")).toBe("Texto novo");
    await composer(page).fill("");
    await draftKept(page);
    await expect.poll(() => storage(page, "quorvane-chat-draft-thread-1")).toBeNull();
  });

  it.for([
    [
      "the chat is off",
      (panel: PanelServer): void => {
        chat(panel).chatStatus.enabled = false;
      },
      "O Chat Quorvane não está ativado neste workspace.",
    ],
    [
      "its status cannot be read",
      (panel: PanelServer): void => panel.failOn("GET", "/api/admin/ai/chat/status", { status: 500 }),
      "Não foi possível confirmar se o Chat está disponível agora.",
    ],
  ] as const)("keeps a first message that cannot go out because %s in the new thread's composer, with the reason", async ([, setUp, reason], { open, panel }) => {
    setUp(panel);
    const page = await open("/chat?newConversation=n-1");
    await write(page, "Pergunta que ainda não pode sair");
    await throughRetries(page, conversation(page).locator("[data-block-reason]").getByText(reason));
    const threadId = chat(panel).chatThreads[0].id;
    expect(await conversation(page).getAttribute("data-conversation")).toBe(threadId);
    expect(await composer(page).inputValue()).toBe("Pergunta que ainda não pode sair");
    expect(await storage(page, `quorvane-chat-draft-${threadId}`)).toBe("Pergunta que ainda não pode sair");
    expect(sent(panel, "POST", streamPath(threadId))).toHaveLength(0);
    expect(await sendButton(page).isDisabled()).toBe(true);
  });

  it("opens the address's thread over a stored draft, keeps text typed just before leaving, and closing the tab leaves no conversation", async ({ open, panel }) => {
    chat(panel).chatOpenTabs = [];
    const page = await open("/chat?threadId=thread-2", { storage: { "quorvane-chat-draft-new-conversation-text": "Rascunho antigo" } });
    await page.getByText("Nenhuma mensagem ainda").waitFor();
    // The held clock also holds the request cache's hand-over to the screen, so what the steps
    // below need must have arrived first.
    const close = page.getByRole("button", { name: 'Fechar guia "Carteira: visão geral"' });
    await close.waitFor();
    await expect.poll(() => composer(page).isEditable()).toBe(true);
    // Held still, the page's clock never lets the pause after typing pass: only leaving writes it.
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1_000));
    await composer(page).fill("Digitado agora");
    await close.click();
    await page.locator("[data-no-conversation]").getByText("Nenhuma conversa selecionada").waitFor();
    expect(await storage(page, "quorvane-chat-draft-thread-2")).toBe("Digitado agora");
    expect(await page.locator("[data-new-conversation]").count()).toBe(0);
    expect(await storage(page, "quorvane-chat-draft-new-conversation-text")).toBe("Rascunho antigo");
    await page.clock.resume();
  });

  it("a created thread without an id fails the creation and opens no conversation; sending again creates one", async ({ open, panel }) => {
    panel.malformOn("POST", "/api/admin/ai/chat/threads", (body) => ({ thread: { ...(body as { thread: object }).thread, id: " " } }), { times: 1 });
    const page = await open("/chat?newConversation=n-1");
    await write(page, "Primeira pergunta");
    await page.locator("[data-new-conversation]").getByText("A API retornou uma resposta inválida.").waitFor();
    expect(await conversation(page).count()).toBe(0);
    expect(sent(panel, "POST", "/api/admin/ai/chat/open-tabs")).toHaveLength(0);
    expect(await composer(page).inputValue()).toBe("Primeira pergunta");
    await screen(page).getByRole("complementary", { name: "Conversas" }).getByRole("button", { name: "+ Nova conversa" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    await composer(page).press("Enter");
    await conversation(page).getByText(DEFAULT_ANSWER).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/chat/threads")).toHaveLength(2);
  });

  it("shows the empty card without a conversation or draft, and opens one from its tab", async ({ open, panel }) => {
    const page = await open("/chat");
    const empty = page.locator("[data-no-conversation]");
    await empty.getByText("Nenhuma conversa selecionada").waitFor();
    await empty.getByText("1.200 créditos disponíveis").waitFor();
    await empty.getByText("3 de 100 interações hoje").waitFor();
    await screen(page).getByRole("heading", { name: "Agente" }).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/chat/open-tabs")).toHaveLength(0);
  });
});

const started = (step: number, name: string, title: string, argsSummary = "") => ({ type: "tool_call_started", step, name, title, argsSummary });
const completed = (name: string, fields: Record<string, unknown> = {}) => ({ type: "tool_call_completed", name, ok: true, ...fields });
const STEPS_WITH_PROPOSAL = [
  started(1, "stock_check", "Conferir estoque", "MLB4012345690"),
  completed("stock_check"),
  started(2, "create_proposal", "Propor estoque novo"),
  completed("create_proposal", { proposalId: "prop-2" }),
  { type: "text_delta", text: "Propus atualizar o estoque " },
  { type: "text_delta", text: "da garrafa térmica." },
  { type: "done" },
];

describe("a conversation", () => {
  it("draws the stored answer with its steps, their detail, its proposal and its actions", async ({ open }) => {
    const page = await open();
    const answer = page.locator('[data-message="msg-2"]');
    await answer.getByRole("heading", { name: "Vendas estáveis na semana" }).waitFor();
    await answer.getByText("Quorvane Speed · 2 crédito(s)").waitFor();
    // The role caption shows only where the role changes.
    expect(await conversation(page).getByText("Quorvane", { exact: true }).count()).toBe(1);
    const trail = answer.locator("[data-step-trail]");
    await trail.getByRole("button", { name: /Passos do agente \(3\)\s*1 com falha/ }).waitFor();
    await trail.locator("[data-first-failure]").getByText("Passo do agente — Tempo esgotado.").click();
    const dialog = page.locator("[data-step-dialog]");
    await dialog.getByText("Falhou", { exact: true }).waitFor();
    await dialog.getByText("Sem argumentos.").waitFor();
    await dialog.getByText("Tempo esgotado.").waitFor();
    expect(await dialog.getByText("Duração").count()).toBe(0);
    await dialog.getByRole("button", { name: "Fechar" }).click();
    await trail.getByRole("button", { name: /Passos do agente/ }).click();
    const steps = trail.locator("[data-step]");
    expect(await steps.allInnerTexts()).toEqual([
      expect.stringMatching(/Resumo de vendas\s*1\.3 s\s*Concluído/),
      expect.stringMatching(/Passo do agente\s*Falhou/),
      expect.stringMatching(/Criar proposta de preço\s*999 ms\s*Concluído/),
    ]);
    await steps.first().click();
    await dialog.getByText("conta Loja Centro, últimos 7 dias").waitFor();
    await dialog.getByText("1.3 s").waitFor();
    await dialog.getByRole("button", { name: "Fechar" }).click();
    const proposal = answer.locator('[data-chat-proposal="actionable"]');
    await proposal.getByText("Proposta do agente").waitFor();
    await proposal.locator('[data-proposal-card="prop-1"]').waitFor();
    await answer.locator('[data-answer-actions="msg-2"]').getByRole("button", { name: "Copiar resposta" }).waitFor();
    // The user's message has no actions.
    expect(await page.locator('[data-answer-actions="msg-1"]').count()).toBe(0);
    await page.locator("[data-thread-account]").getByText("Loja Centro").waitFor();
  });

  it("streams an answer with its steps and the proposal they made, then shows it stored", async ({ open, panel }) => {
    chat(panel).chatStreams["thread-2"] = STEPS_WITH_PROPOSAL;
    const page = await open("/chat?threadId=thread-2");
    await page.getByText("Nenhuma mensagem ainda").waitFor();
    await page.locator("[data-thread-account]").getByText("Carteira").waitFor();
    await write(page, "Como está o estoque?");
    const answer = conversation(page).locator("[data-message]").last();
    await answer.getByText("Propus atualizar o estoque da garrafa térmica.").waitFor();
    await answer.getByRole("button", { name: /Passos do agente \(2\)/ }).waitFor();
    await answer.locator('[data-chat-proposal="actionable"] [data-proposal-card="prop-2"]').waitFor();
    expect(await composer(page).inputValue()).toBe("");
    expect(chat(panel).chatMessages["thread-2"].at(-1)?.toolCalls).toHaveLength(2);
    expect(await page.locator("[data-pending-send], [data-streaming-answer]").count()).toBe(0);
  });

  it("keeps the message with the stream's error, and retries it with the same request id", async ({ open, panel }) => {
    chat(panel).chatStreams["thread-2"] = [
      [started(1, "sales", "Vendas"), { type: "error", code: "ai_credits_insufficient", message: "Créditos insuficientes para esta resposta." }],
      [{ type: "text_delta", text: "Agora foi." }, { type: "done" }],
    ];
    const page = await open("/chat?threadId=thread-2");
    await write(page, "Primeira tentativa");
    const pending = page.locator("[data-pending-send]");
    await pending.getByText("Créditos insuficientes para esta resposta.").waitFor();
    await pending.getByText("Primeira tentativa").waitFor();
    expect(chat(panel).chatMessages["thread-2"]).toEqual([]);
    await pending.getByRole("button", { name: "Tentar novamente" }).click();
    await conversation(page).locator("[data-message]").getByText("Agora foi.").waitFor();
    expect(await pending.count()).toBe(0);
    const bodies = sent(panel, "POST", streamPath("thread-2")).map((r) => r.body as { requestId: string; message: string });
    expect(bodies).toHaveLength(2);
    expect(bodies[1]).toEqual(bodies[0]);
    // A failed stream does not refetch the messages: the list was asked for at the start and after the retry.
    expect(sent(panel, "GET", "/api/admin/ai/chat/threads/thread-2/messages")).toHaveLength(2);
  });

  it("shows a refused stream's message on the pending bubble", async ({ open, panel }) => {
    panel.failOn("POST", streamPath("thread-2"), { status: 409, body: { message: "Outra resposta ainda está em andamento.", code: "ai_chat_request_conflict" }, times: 1 });
    const page = await open("/chat?threadId=thread-2");
    await write(page, "Oi");
    await page.locator("[data-pending-send]").getByText("Outra resposta ainda está em andamento.").waitFor();
    await page.getByRole("button", { name: "Tentar novamente" }).click();
    await conversation(page).locator("[data-message]").getByText(DEFAULT_ANSWER).waitFor();
  });

  it("sends as a plain message without the agent, with no model or folder controls and attaching refused", async ({ open, panel }) => {
    chat(panel).chatStatus.agentEnabled = false;
    const page = await open("/chat?threadId=thread-2");
    await page.getByText("Nenhuma mensagem ainda").waitFor();
    await write(page, "Sem agente");
    await conversation(page).locator("[data-message]").getByText(DEFAULT_ANSWER).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/chat/threads/thread-2/messages").map((r) => r.body)).toEqual([
      { requestId: expect.stringMatching(/^[0-9a-f-]{36}$/), message: "Sem agente", mode: "speed", effort: "medium" },
    ]);
    expect(sent(panel, "POST", streamPath("thread-2"))).toHaveLength(0);
    expect(await page.locator("[data-model-choice]").count()).toBe(0);
    // The menu keeps only attaching, refused (its reason is the attachments' concern); no folder.
    await page.getByRole("button", { name: "Anexar arquivo ou incluir pasta" }).click();
    expect(await page.locator("[data-plus-menu] li").getByRole("button").allTextContents()).toEqual(["Anexar arquivo"]);
    expect(await page.locator("[data-plus-menu] li").getByRole("button").isDisabled()).toBe(true);
  });

  it("replaces the composer with a notice when the chat is off", async ({ open, panel }) => {
    chat(panel).chatStatus.enabled = false;
    const page = await open();
    await page.getByText("O Chat Quorvane não está ativado neste workspace.").waitFor();
    await conversation(page).getByText("Chat não ativado neste workspace").waitFor();
    expect(await composer(page).count()).toBe(0);
  });

  it("waits to send while the status is unknown, and says so when it cannot be read", async ({ open, panel }) => {
    const release = panel.holdOn("GET", "/api/admin/ai/chat/status");
    const page = await open();
    await page.locator("[data-block-reason]").getByText("Carregando o status do Chat — aguarde para enviar.").waitFor();
    panel.failOn("GET", "/api/admin/ai/chat/status", { status: 500 });
    release();
    await throughRetries(page, page.locator("[data-block-reason]").getByText("Não foi possível confirmar se o Chat está disponível agora."));
    await conversation(page).getByText("Saldo indisponível").waitFor();
    await composer(page).fill("Vai?");
    expect(await sendButton(page).isDisabled()).toBe(true);
    expect(await sendButton(page).getAttribute("title")).toBe("Não foi possível confirmar se o Chat está disponível agora.");
    // The messages are still there.
    await page.locator('[data-message="msg-2"]').waitFor();
  });

  it("chooses the model and effort, keeps them, and streams with them; a model outside the plan cannot be chosen", async ({ open, panel }) => {
    chat(panel).chatStatus.models[1].available = false;
    const page = await open("/chat?threadId=thread-2");
    const trigger = page.getByRole("button", { name: "Quorvane Speed · esforço médio" });
    await trigger.click();
    const pro = page.getByRole("button", { name: /Quorvane Pro/ });
    expect(await pro.isDisabled()).toBe(true);
    expect(await pro.getAttribute("title")).toBe("Este modelo não está incluído no plano deste workspace.");
    await page.getByText("O crédito mostrado é o teto reservado; o que sobra é devolvido depois que a resposta termina.").waitFor();
    await page.getByRole("button", { name: /^Alto/ }).click();
    expect(await storage(page, "quorvane-chat-preference-effort")).toBe("high");
    await page.getByRole("button", { name: "Quorvane Speed · esforço alto" }).waitFor();
    chat(panel).chatStatus.models[1].available = true;
    await page.reload();
    await page.getByRole("button", { name: "Quorvane Speed · esforço alto" }).click();
    await page.getByRole("button", { name: /Quorvane Pro/ }).click();
    expect(await storage(page, "quorvane-chat-preference-mode")).toBe("pro");
    await page.keyboard.press("Escape");
    await write(page, "Com o Pro");
    await conversation(page).locator("[data-message]").getByText(DEFAULT_ANSWER).waitFor();
    expect(sent(panel, "POST", streamPath("thread-2")).map((r) => r.body)).toEqual([expect.objectContaining({ mode: "pro", effort: "high" })]);
  });

  it("uses the built-in models when the status lists none it knows", async ({ open, panel }) => {
    chat(panel).chatStatus.models = [{ id: "turbo", name: "Turbo", description: "", creditsPerResponse: 9, available: true }];
    const page = await open();
    await page.getByRole("button", { name: "Quorvane Speed · esforço médio" }).click();
    await page.getByRole("button", { name: /Quorvane Pro\s*0 créditos\s*Mais contexto e análise quando a pergunta pede\./ }).waitFor();
    expect(await page.getByText("Turbo").count()).toBe(0);
  });

  it.for([
    ["near the limit", { enabled: true, used: 8, limit: 10, monthUsedBrlCents: 0, monthLimitBrlCents: 10000 }, ["8 de 10 interações hoje", "warning"], "neutral"],
    ["at a limit of 0", { enabled: true, used: 0, limit: 0, monthUsedBrlCents: 5000, monthLimitBrlCents: 5000 }, ["0 de 0 interações hoje", "negative"], "negative"],
    ["off", { enabled: false }, ["Cota de interação desativada", "neutral"], "neutral"],
  ] as const)("shows the quota %s", async ([, answer, [dayText, dayTone], monthTone], { open, panel }) => {
    panel.script("GET", "/api/admin/ai/daily-quota", [{ status: 200, body: answer }]);
    const page = await open();
    const day = conversation(page).locator('[data-badge="daily-quota"] [data-tone]');
    await day.getByText(dayText).waitFor();
    expect(await day.getAttribute("data-tone")).toBe(dayTone);
    expect(await conversation(page).locator('[data-badge="monthly-budget"] [data-tone]').getAttribute("data-tone")).toBe(monthTone);
  });

  it("says when the quota cannot be read", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/ai/daily-quota", { status: 500 });
    const page = await open();
    await throughRetries(page, conversation(page).getByText("Cota indisponível"));
    await conversation(page).getByText("Orçamento indisponível").waitFor();
  });
});

describe("the frame", () => {
  it("collapses the thread column with Ctrl+Shift+B, not while typing, and remembers it", async ({ open }) => {
    const page = await open();
    const column = page.getByRole("complementary", { name: "Conversas" });
    const width = () => column.evaluate((node) => Math.round(node.getBoundingClientRect().width));
    await composer(page).waitFor();
    expect(await width()).toBe(320);
    await composer(page).focus();
    await page.keyboard.press("Control+Shift+B");
    expect(await width()).toBe(320);
    await page.locator("[data-message='msg-1']").click();
    await page.keyboard.press("Control+Shift+B");
    await expect.poll(width).toBe(56);
    expect(await storage(page, "quorvane.chat.conversation-list-collapsed")).toBe("1");
    await page.reload();
    await column.getByRole("button", { name: "Expandir lista de conversas" }).waitFor();
    expect(await width()).toBe(56);
    await page.keyboard.press("Control+Shift+B");
    await expect.poll(width).toBe(320);
    expect(await storage(page, "quorvane.chat.conversation-list-collapsed")).toBeNull();
  });
});

describe("on the desktop", () => {
  const bridge = (answer: FakeBridgeScript["answers"]): FakeBridgeScript => ({ relayApi: true, answers: answer });

  it("follows the stream's events as they come through the bridge, then the stored answer", async ({ open, panel }) => {
    const events = STEPS_WITH_PROPOSAL.slice(0, 5).concat([started(3, "price_check", "Conferir preço")]);
    const page = await open("/chat?threadId=thread-2", { bridge: bridge({ desktop_chat_stream: { ok: null, events, hold: true } }) });
    await page.getByText("Nenhuma mensagem ainda").waitFor();
    await write(page, "Pelo desktop");
    const live = page.locator("[data-streaming-answer]");
    await live.getByText("Propus atualizar o estoque").waitFor();
    await live.getByRole("button", { name: /Executando: Conferir preço\s*passo 3/ }).waitFor();
    await live.locator('[data-proposal-card="prop-2"]').waitFor();
    await page.locator("[data-pending-send]").getByText("Enviando…").waitFor();
    expect(await composer(page).isDisabled()).toBe(true);
    const calls = await page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: Record<string, unknown> }[] }).__fakeBridgeCalls);
    expect(calls.filter((c) => c.cmd === "desktop_chat_stream").map((c) => c.args)).toEqual([
      { threadId: "thread-2", requestId: expect.any(String), message: "Pelo desktop", mode: "speed", effort: "medium", onEvent: { __channel: expect.any(Number) } },
    ]);
    // The server kept the exchange meanwhile; the answer's end brings it in.
    chat(panel).chatMessages["thread-2"].push({ id: "msg-desk-1", role: "user", content: "Pelo desktop" }, { id: "msg-desk-2", role: "assistant", content: "Guardada." });
    await page.evaluate(() => (window as unknown as { __fakeBridgeRelease: (key: string) => number }).__fakeBridgeRelease("desktop_chat_stream"));
    await page.locator('[data-message="msg-desk-2"]').getByText("Guardada.").waitFor();
    expect(await live.count()).toBe(0);
  });

  it("keeps the message with the command's error", async ({ open }) => {
    const page = await open("/chat?threadId=thread-2", {
      bridge: bridge({ desktop_chat_stream: { err: { message: "O orçamento do mês acabou.", code: "ai_budget_exceeded" } } }),
    });
    await write(page, "Vai falhar");
    await page.locator("[data-pending-send]").getByText("O orçamento do mês acabou.").waitFor();
    await page.getByRole("button", { name: "Tentar novamente" }).waitFor();
  });

  it.for([".", "..", "a/b", "a\\b", "a?b", "a#b", "a\u0001b"])("refuses to stream to the thread id %j before sending anything", async (threadId, { open }) => {
    const page = await open(`/chat?${new URLSearchParams({ threadId })}`, { bridge: bridge({}) });
    await composer(page).waitFor();
    await write(page, "Para onde?");
    // "." and ".." are refused without a request, the thread's messages read as well; that refusal
    // is retried like any failed read, and the bubble shows only once the list does.
    await throughRetries(page, page.locator("[data-pending-send]").getByText("Identificador inválido."));
    const calls = await page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string }[] }).__fakeBridgeCalls);
    expect(calls.map((c) => c.cmd)).not.toContain("desktop_chat_stream");
  });
});

describe("in a browser, an unsafe thread id", () => {
  it("is refused before the stream is asked for", async ({ open, panel }) => {
    const page = await open(`/chat?${new URLSearchParams({ threadId: "../accounts" })}`);
    await composer(page).waitFor();
    await write(page, "Para onde?");
    await page.locator("[data-pending-send]").getByText("Identificador inválido.").waitFor();
    expect(panel.requests.filter((r) => r.path.includes("/stream"))).toHaveLength(0);
  });
});
