// The assistant beside every screen, in the built page against the stand-in panel: asking with
// and without a selected account and with a listing in focus, the thread it creates and hands to
// the full chat, a failed send and its retry, a remembered thread that vanished, and a workspace
// without the chat.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base } from "../support/fixture";

const THREAD_KEY = "quorvane.agent-panel.thread-id";

const it = base.extend("open", async ({ openScreen }) => async (path: string, storage?: Record<string, string>): Promise<Page> => {
  const page = await openScreen(path, storage ? { storage } : {});
  await page.getByRole("button", { name: "Abrir assistente Quorvane" }).click();
  await panelOf(page).getByRole("heading", { name: "Assistente" }).waitFor();
  return page;
});

const panelOf = (page: Page) => page.locator("[data-agent-panel]");
const sent = (panel: PanelServer, method: string, path: RegExp) => panel.requests.filter((r) => r.method === method && path.test(r.path));
const stored = (page: Page) => page.evaluate((key) => localStorage.getItem(key), THREAD_KEY);
// The thread the stand-in made last (it puts new ones first).
const newestThread = (panel: PanelServer) => (panel.state as unknown as { chatThreads: { id: string }[] }).chatThreads[0]?.id;
const MESSAGES = /^\/api\/admin\/ai\/chat\/threads\/[^/]+\/messages$/;

async function ask(page: Page, text: string) {
  const field = panelOf(page).getByPlaceholder("Pergunte sobre o que você está vendo… (Enter envia)");
  await field.fill(text);
  await field.press("Enter");
}

describe("the agent side panel", () => {
  it("asks about a listing in focus with the selected account, in a thread of its own that the chat can continue", async ({ open, panel }) => {
    const page = await open("/anuncios?itemId=MLB9999");
    const body = panelOf(page);
    await body.getByText("Anúncios · Loja Centro (LOJACENTRO)").waitFor();
    await body.getByText("Pergunte sobre o que está na tela agora — a conta, a tela e o que está aberto viajam junto, sem precisar repetir.").waitFor();
    expect(await body.getByRole("button", { name: "Continuar esta conversa em /chat" }).isDisabled()).toBe(true);
    await body.getByText("1.200 créditos disponíveis").waitFor();
    // The focus is the listings screen's to set: asked before it is drawn, there is none yet.
    await page.getByText("Anúncio MLB9999 não encontrado nesta conta").waitFor();

    await ask(page, "  Por que este anúncio parou de vender?  ");
    await body.locator('[data-role="assistant"]').getByText(/Sou o assistente do Quorvane/).waitFor();
    const [created] = sent(panel, "POST", /^\/api\/admin\/ai\/chat\/threads$/);
    expect(created?.body).toEqual({ accountId: "acc-1", sourceView: "anuncios" });
    const threadId = await stored(page);
    expect(threadId).toBe(newestThread(panel));
    const [message] = sent(panel, "POST", MESSAGES);
    expect(message?.path).toBe(`/api/admin/ai/chat/threads/${threadId}/messages`);
    expect(message?.body).toMatchObject({
      message: "Por que este anúncio parou de vender?",
      mode: "speed",
      effort: "medium",
      screenContext: { screen: "Anúncios", accountId: "acc-1", accountName: "Loja Centro (LOJACENTRO)", focus: "Anúncio aberto: MLB9999 (MLB9999)" },
    });

    await body.getByRole("button", { name: "Continuar esta conversa em /chat" }).click();
    await page.waitForURL((url) => url.pathname === "/chat" && url.searchParams.get("threadId") === threadId);
  });

  it("without an account sends nulls and shows only the screen; a failed send keeps the question and retries with a new request id", async ({ open, panel }) => {
    (panel.state as unknown as { accounts: unknown[] }).accounts = [];
    const page = await open("/clientes", { [THREAD_KEY]: "thread-1" });
    const body = panelOf(page);
    await body.getByText("Clientes", { exact: true }).waitFor();
    panel.failOn("POST", "/api/admin/ai/chat/threads/thread-1/messages", { status: 402, body: { message: "Créditos insuficientes.", code: "ai_credits_insufficient" }, times: 1 });
    // The remembered thread's messages come back.
    await body.getByText("Como foram as vendas da Loja Centro nesta semana?").waitFor();

    await ask(page, "E hoje?");
    const failure = body.getByRole("alert");
    await failure.getByText("Créditos insuficientes.").waitFor();
    await body.getByText("E hoje?").waitFor();
    // A failed question is no longer on its way.
    expect(await body.getByText("Enviando…").count()).toBe(0);
    await failure.getByRole("button", { name: "Tentar novamente" }).click();
    await body.getByRole("alert").waitFor({ state: "detached" });
    await expect.poll(() => sent(panel, "POST", MESSAGES).length).toBe(2);
    const [first, second] = sent(panel, "POST", MESSAGES).map((r) => r.body as { requestId: string; screenContext: unknown });
    expect(first?.screenContext).toEqual({ screen: "Clientes", accountId: null, accountName: null, focus: null });
    expect(second?.requestId).not.toBe(first?.requestId);
    expect(sent(panel, "POST", /^\/api\/admin\/ai\/chat\/threads$/)).toHaveLength(0);
  });

  it("forgets a remembered thread that vanished, and the next question starts a new one", async ({ open, panel }) => {
    const page = await open("/clientes", { [THREAD_KEY]: "thread-gone" });
    const body = panelOf(page);
    await body.getByText("Pergunte sobre o que está na tela agora — a conta, a tela e o que está aberto viajam junto, sem precisar repetir.").waitFor();
    await expect.poll(() => stored(page)).toBeNull();
    await ask(page, "Como está a carteira?");
    await body.locator('[data-role="assistant"]').waitFor();
    expect(sent(panel, "POST", /^\/api\/admin\/ai\/chat\/threads$/)).toHaveLength(1);
    expect(await stored(page)).toBe(newestThread(panel));
  });

  it("says when the chat is off in the workspace, and closes", async ({ open, panel }) => {
    (panel.state as unknown as { chatStatus: { enabled: boolean } }).chatStatus.enabled = false;
    const page = await open("/clientes");
    await panelOf(page).getByText("O Chat Quorvane não está ativado neste workspace.").waitFor();
    expect(await panelOf(page).getByRole("textbox").count()).toBe(0);
    await page.getByRole("button", { name: "Fechar assistente" }).click();
    await page.getByRole("button", { name: "Abrir assistente Quorvane" }).waitFor();
    expect(await panelOf(page).count()).toBe(0);
  });
});
