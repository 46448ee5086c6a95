// The chat's thread column and tab row in the built page at /chat, in Chromium against the
// stand-in panel: day groups and row dates in two time zones, search and the folder filter, the
// row menu and each of its panels, the folders-and-tags manager, and the open tabs, each with a
// failure of the server.
import type { Locator, Page } from "playwright-core";
import { seedOrganisingThreads } from "../../../tests/fakes/panel/domains/chat-organising.mjs";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 10:00 in São Paulo, 13:00 in UTC.
const CLOCK = "2026-12-16T13:00:00Z";
const HOUR = 3_600_000;

interface ChatState {
  chatThreads: { id: string; title: string; updatedAt: string; folderId: string | null; isPinned: boolean; status: string }[];
  chatOpenTabs: string[];
  chatMessages: Record<string, unknown[]>;
}
const chatState = (panel: PanelServer) => panel.state as unknown as ChatState;

// The chat's own threads dated from the clock as well (thread-1 six hours back, thread-2 two
// days), then the organising ones for every group.
function seed(panel: PanelServer, tabs: string[] = ["thread-1"]) {
  const now = Date.parse(CLOCK);
  const state = chatState(panel);
  for (const thread of state.chatThreads) thread.updatedAt = new Date(now - (thread.id === "thread-1" ? 6 * HOUR : 48 * HOUR)).toISOString();
  seedOrganisingThreads(panel.state, now);
  state.chatOpenTabs = tabs;
}

interface OpenOptions {
  timezoneId?: string;
  viewport?: { width: number; height: number };
  path?: string;
  tabs?: string[];
}

const it = base.extend("open", async ({ openScreen, panel }) => async ({ timezoneId, viewport, path = "/chat", tabs }: OpenOptions = {}): Promise<Page> => {
  seed(panel, tabs);
  const page = await openScreen(path, { clock: CLOCK, ...(timezoneId ? { timezoneId } : {}), ...(viewport ? { viewport } : {}) });
  await column(page).locator("[data-thread]").first().waitFor();
  return page;
});

const column = (page: Page) => page.locator('[data-thread-column=""]');
const row = (page: Page, id: string) => page.locator(`[data-thread="${id}"]`);
const group = (page: Page, label: string) => column(page).locator(`[data-group="${label}"]`);
const tabRow = (page: Page) => page.getByRole("list", { name: "Conversas abertas" });
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);
const rowIds = (list: Locator) => list.locator("[data-thread]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-thread")));

async function openMenu(page: Page, id: string): Promise<Locator> {
  await row(page, id).getByRole("button", { name: "Mais ações da conversa" }).click();
  const menu = row(page, id).getByRole("menu", { name: "Ações da conversa" });
  await menu.waitFor();
  return menu;
}

async function choose(page: Page, id: string, item: string) {
  const menu = await openMenu(page, id);
  await menu.getByRole("menuitem", { name: item, exact: true }).click();
}

describe("the thread column", () => {
  it.for([
    ["America/Sao_Paulo", "16/12/2026, 09:00", "15/12/2026, 11:00"],
    ["UTC", "16/12/2026, 12:00", "15/12/2026, 14:00"],
  ] as const)("in %s: day groups in order and row dates in local time", async ([timezoneId, today, yesterday], { open }) => {
    const page = await open({ timezoneId });
    const labels = await column(page).locator("[data-group]").evaluateAll((groups) => groups.map((g) => g.getAttribute("data-group")));
    expect(labels).toEqual(["Fixadas", "Hoje", "Ontem", "Últimos 7 dias", "Anteriores", "Arquivadas"]);
    expect(await rowIds(group(page, "Fixadas"))).toEqual(["thread-pinned"]);
    expect(await rowIds(group(page, "Hoje"))).toEqual(["thread-1", "thread-today"]);
    expect(await rowIds(group(page, "Ontem"))).toEqual(["thread-yesterday"]);
    expect(await rowIds(group(page, "Últimos 7 dias"))).toEqual(["thread-2", "thread-week"]);
    expect(await rowIds(group(page, "Anteriores"))).toEqual(["thread-older"]);
    // Archived wins over pinned.
    expect(await rowIds(group(page, "Arquivadas"))).toEqual(["thread-archived", "thread-archived-pinned"]);

    await row(page, "thread-today").getByText(`Loja Centro · ${today}`).waitFor();
    await row(page, "thread-yesterday").getByText(`Loja Sul ↔ Loja Centro · ${yesterday}`).waitFor();
    await row(page, "thread-older").getByText(/^Carteira completa · /).waitFor();
    // Colour, pin and folder on the row.
    expect(await row(page, "thread-today").locator("[data-color]").getAttribute("title")).toBe("Rosa");
    await row(page, "thread-pinned").getByText("Fixada").waitFor();
    await row(page, "thread-week").getByText("Estudos").waitFor();
  });

  it("searches title and account names, filters by folder and says when nothing is left", async ({ open }) => {
    const page = await open();
    const search = column(page).getByRole("searchbox", { name: "Buscar por título ou conta…" });
    await search.fill("  CENTRO ");
    await expect.poll(() => rowIds(column(page))).toEqual(["thread-1", "thread-today", "thread-yesterday"]);

    await search.fill("");
    const filter = column(page).getByRole("combobox", { name: "Filtrar por pasta" });
    expect(await filter.locator("option").allTextContents()).toEqual(["Todas as pastas", "Sem pasta", "Loja Centro", "Estudos"]);
    await filter.selectOption({ label: "Estudos" });
    await expect.poll(() => rowIds(column(page))).toEqual(["thread-week"]);
    await filter.selectOption({ label: "Sem pasta" });
    await expect.poll(() => rowIds(column(page))).not.toContain("thread-week");
    expect(await rowIds(column(page))).not.toContain("thread-today");

    await search.fill("nada parecido");
    await column(page).getByText("Nenhuma conversa encontrada").waitFor();
    await column(page).getByText("Tente outro termo de busca ou outra pasta.").waitFor();
  });

  it("without threads invites a new conversation, and the button starts one", async ({ openScreen, panel }) => {
    chatState(panel).chatThreads = [];
    chatState(panel).chatOpenTabs = [];
    const page = await openScreen("/chat");
    await column(page).getByText("Nenhuma conversa ainda").waitFor();
    await column(page).getByText('Use "Nova conversa" para começar.').waitFor();
    expect(await column(page).getByRole("link", { name: "Ajuda sobre esta tela" }).getAttribute("href")).toBe("/ajuda#chat");
    await column(page).getByRole("button", { name: "+ Nova conversa" }).click();
    await page.getByRole("heading", { name: "Nova conversa" }).waitFor();
  });
});

describe("the row menu", () => {
  it("lists its items in order, closes on Escape with focus back, on a press outside and after a choice", async ({ open }) => {
    const page = await open();
    let menu = await openMenu(page, "thread-today");
    expect(await menu.getByRole("menuitem").allTextContents()).toEqual([
      "Renomear",
      "Mover para pasta",
      "Escolher cor",
      "Gerenciar tags",
      "Fixar",
      "Arquivar",
      "Continuar",
      "Excluir",
    ]);
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    const trigger = row(page, "thread-today").getByRole("button", { name: "Mais ações da conversa" });
    expect(await trigger.evaluate((el) => el === document.activeElement)).toBe(true);

    menu = await openMenu(page, "thread-today");
    await column(page).getByRole("searchbox").click();
    await menu.waitFor({ state: "detached" });

    // An archived thread offers no pin and is reactivated.
    menu = await openMenu(page, "thread-archived-pinned");
    expect(await menu.getByRole("menuitem").allTextContents()).toEqual([
      "Renomear",
      "Mover para pasta",
      "Escolher cor",
      "Gerenciar tags",
      "Reativar",
      "Continuar",
      "Excluir",
    ]);
    await menu.getByRole("menuitem", { name: "Escolher cor" }).click();
    await menu.waitFor({ state: "detached" });
    await row(page, "thread-archived-pinned").getByRole("group", { name: "Escolher cor" }).waitFor();
    // The open panel's own item closes it.
    await choose(page, "thread-archived-pinned", "Escolher cor");
    await row(page, "thread-archived-pinned").getByRole("group", { name: "Escolher cor" }).waitFor({ state: "detached" });
  });

  it("stays inside the list: below a row near the top, above one near the bottom", async ({ open }) => {
    const page = await open({ viewport: { width: 1400, height: 700 } });
    const list = column(page).locator("[data-thread-list]");
    const box = (await list.boundingBox())!;
    for (const id of ["thread-pinned", "thread-archived-pinned"]) {
      await row(page, id).scrollIntoViewIfNeeded();
      const menu = await openMenu(page, id);
      const trigger = (await row(page, id).getByRole("button", { name: "Mais ações da conversa" }).boundingBox())!;
      const placed = (await menu.boundingBox())!;
      expect(placed.y).toBeGreaterThanOrEqual(box.y - 1);
      expect(placed.y + placed.height).toBeLessThanOrEqual(box.y + box.height + 1);
      if (id === "thread-pinned") expect(placed.y).toBeGreaterThanOrEqual(trigger.y + trigger.height);
      else expect(placed.y + placed.height).toBeLessThanOrEqual(trigger.y);
      await page.keyboard.press("Escape");
    }
  });

  it("renames: a failure stays in the panel, blank or unchanged closes without a call, a new title is saved", async ({ open, panel }) => {
    const page = await open();
    const path = "/api/admin/ai/chat/threads/thread-today";
    await choose(page, "thread-today", "Renomear");
    const panelBox = row(page, "thread-today").getByRole("group", { name: "Renomear conversa" });
    await panelBox.getByRole("textbox").fill("   ");
    await panelBox.getByRole("button", { name: "Salvar" }).click();
    await panelBox.waitFor({ state: "detached" });
    expect(sent(panel, "PATCH", path)).toHaveLength(0);

    panel.failOn("PATCH", path, { status: 500, body: { message: "Não deu para renomear." }, times: 1 });
    await choose(page, "thread-today", "Renomear");
    await panelBox.getByRole("textbox").fill("  Estoque de Natal ");
    await panelBox.getByRole("button", { name: "Salvar" }).click();
    await panelBox.getByText("Não deu para renomear.").waitFor();
    await row(page, "thread-today").getByText("Estoque crítico", { exact: true }).waitFor();
    await panelBox.getByRole("button", { name: "Salvar" }).click();
    await panelBox.waitFor({ state: "detached" });
    await row(page, "thread-today").getByText("Estoque de Natal", { exact: true }).waitFor();
    expect(sent(panel, "PATCH", path).map((r) => r.body)).toEqual([{ title: "Estoque de Natal" }, { title: "Estoque de Natal" }]);
  });

  it("moves to a folder and picks a colour, each failure shown under its panel", async ({ open, panel }) => {
    const page = await open();
    const path = "/api/admin/ai/chat/threads/thread-older";
    await choose(page, "thread-older", "Mover para pasta");
    const folders = row(page, "thread-older").getByRole("group", { name: "Mover para pasta" });
    expect(await folders.getByRole("button", { name: "Sem pasta" }).getAttribute("aria-pressed")).toBe("true");
    panel.failOn("PATCH", path, { times: 1 });
    await folders.getByRole("button", { name: "Estudos" }).click();
    await folders.getByText("Falha simulada do servidor.").waitFor();
    await folders.getByRole("button", { name: "Estudos" }).click();
    await folders.waitFor({ state: "detached" });
    await row(page, "thread-older").getByText("Estudos").waitFor();

    await choose(page, "thread-older", "Escolher cor");
    const colours = row(page, "thread-older").getByRole("group", { name: "Escolher cor" });
    expect(await colours.getByRole("button").allTextContents()).toEqual(["Sem cor", "Lima", "Azul", "Ciano", "Violeta", "Rosa", "Âmbar", "Laranja", "Ardósia", "Fechar"]);
    await colours.getByRole("button", { name: "Violeta" }).click();
    await colours.waitFor({ state: "detached" });
    await expect.poll(() => row(page, "thread-older").locator("[data-color]").getAttribute("title")).toBe("Violeta");
    expect(sent(panel, "PATCH", path).map((r) => r.body)).toEqual([{ folderId: "folder-estudos" }, { folderId: "folder-estudos" }, { color: "violet" }]);
  });

  it("pins, archives and reactivates, the thread moving between groups; a failure shows under the row", async ({ open, panel }) => {
    const page = await open();
    await choose(page, "thread-older", "Fixar");
    // The server's order within the group.
    await expect.poll(() => rowIds(group(page, "Fixadas"))).toEqual(["thread-older", "thread-pinned"]);
    await choose(page, "thread-older", "Arquivar");
    await expect.poll(() => rowIds(group(page, "Arquivadas"))).toContain("thread-older");
    panel.failOn("PATCH", "/api/admin/ai/chat/threads/thread-older", { status: 503, body: { message: "Servidor ocupado." }, times: 1 });
    await choose(page, "thread-older", "Reativar");
    await row(page, "thread-older").getByText("Servidor ocupado.").waitFor();
    await choose(page, "thread-older", "Reativar");
    await expect.poll(() => rowIds(group(page, "Fixadas"))).toContain("thread-older");
    expect(sent(panel, "PATCH", "/api/admin/ai/chat/threads/thread-older").map((r) => r.body)).toEqual([
      { isPinned: true },
      { status: "archived" },
      { status: "active" },
      { status: "active" },
    ]);
  });

  it("manages tags: assigns, removes, creates and assigns a new one, refuses a taken name, shows a failure", async ({ open, panel }) => {
    const page = await open();
    await choose(page, "thread-week", "Gerenciar tags");
    const tags = row(page, "thread-week").getByRole("group", { name: "Gerenciar tags" });
    await tags.getByText("Nenhuma tag atribuída ainda.").waitFor();
    await tags.getByRole("button", { name: "+ Urgente" }).click();
    await tags.getByRole("button", { name: "Remover tag Urgente" }).waitFor();
    await row(page, "thread-week").locator("[data-tag-chip]").getByText("Urgente").waitFor();

    panel.failOn("POST", "/api/admin/ai/chat/threads/thread-week/tags", { times: 1 });
    await tags.getByRole("button", { name: "+ Preço" }).click();
    await tags.getByText("Falha simulada do servidor.").waitFor();

    await tags.getByRole("button", { name: "+ Nova tag" }).click();
    await tags.getByRole("textbox", { name: "Nome da tag" }).fill(" Preço ");
    await tags.getByRole("button", { name: "Criar" }).click();
    await tags.getByText("Já existe uma tag com esse nome.").waitFor();
    await tags.getByRole("textbox", { name: "Nome da tag" }).fill(" Frete ");
    await tags.getByRole("button", { name: "Criar" }).click();
    await tags.getByRole("button", { name: "Remover tag Frete" }).waitFor();
    await tags.getByRole("button", { name: "+ Nova tag" }).waitFor();

    await tags.getByRole("button", { name: "Remover tag Urgente" }).click();
    await tags.getByRole("button", { name: "+ Urgente" }).waitFor();
    expect(await row(page, "thread-week").locator("[data-tag-chip]").allTextContents()).toEqual(["Frete"]);
    expect(sent(panel, "POST", "/api/admin/ai/chat/tags").map((r) => r.body)).toEqual([{ name: "Frete" }]);
    const created = (panel.state as unknown as { chatTags: { id: string; name: string }[] }).chatTags.find((t) => t.name === "Frete");
    expect(sent(panel, "POST", "/api/admin/ai/chat/threads/thread-week/tags").map((r) => r.body)).toEqual([
      { tagId: "tag-urgente" },
      { tagId: "tag-preco" },
      { tagId: created?.id },
    ]);
  });

  it("continues a thread into a new one and opens it", async ({ open, panel }) => {
    const page = await open();
    panel.failOn("POST", "/api/admin/ai/chat/threads/thread-older/continue", { times: 1 });
    await choose(page, "thread-older", "Continuar");
    await row(page, "thread-older").getByText("Falha simulada do servidor.").waitFor();
    await choose(page, "thread-older", "Continuar");
    const next = column(page).locator("[data-thread]", { hasText: "Reputação em outubro (continuação)" });
    await expect.poll(() => next.getByRole("button", { name: /Reputação em outubro \(continuação\)/ }).getAttribute("aria-current")).toBe("true");
    const id = await next.getAttribute("data-thread");
    await tabRow(page).locator(`[data-tab="${id}"]`).waitFor();
  });

  it("deletes after the confirmation: a failure keeps it, then the row and its tab go and the next tab is selected", async ({ open, panel }) => {
    const page = await open({ path: "/chat?threadId=thread-1", tabs: ["thread-1", "thread-2"] });
    await expect.poll(() => tabRow(page).locator('[data-tab="thread-1"] [aria-current="page"]').count()).toBe(1);
    await choose(page, "thread-1", "Excluir");
    const confirm = row(page, "thread-1").getByRole("group", { name: "Excluir conversa" });
    await confirm.getByText("Tem certeza? Excluir remove esta conversa da lista.").waitFor();
    // The menu hides "Excluir" while asking.
    const menu = await openMenu(page, "thread-1");
    expect(await menu.getByRole("menuitem", { name: "Excluir" }).count()).toBe(0);
    await page.keyboard.press("Escape");

    panel.failOn("DELETE", "/api/admin/ai/chat/threads/thread-1", { status: 500, body: { message: "Não foi possível excluir." }, times: 1 });
    await confirm.getByRole("button", { name: "Confirmar exclusão" }).click();
    await confirm.getByText("Não foi possível excluir.").waitFor();
    await confirm.getByRole("button", { name: "Confirmar exclusão" }).click();
    await row(page, "thread-1").waitFor({ state: "detached" });
    await tabRow(page).locator('[data-tab="thread-1"]').waitFor({ state: "detached" });
    await expect.poll(() => tabRow(page).locator('[data-tab="thread-2"] [aria-current="page"]').count()).toBe(1);
    // The stand-in forgets its messages too.
    const status = await page.evaluate(() => fetch("/api/admin/ai/chat/threads/thread-1/messages").then((r) => r.status));
    expect(status).toBe(404);
  });
});

describe("the folders and tags manager", () => {
  it("creates, refuses empty and taken names, renames, closes an empty form on blur and deletes after asking", async ({ open, panel }) => {
    const page = await open();
    await column(page).getByRole("button", { name: "Pastas e tags" }).click();
    const manager = column(page).getByRole("region", { name: "Pastas e tags" });
    const folders = manager.getByRole("region", { name: "Pastas" });

    await folders.getByRole("button", { name: "+ Nova pasta" }).click();
    await folders.getByRole("button", { name: "Criar" }).click();
    await folders.getByText("Digite um nome para a pasta.").waitFor();
    await folders.getByRole("textbox", { name: "Nome da pasta" }).fill("Estudos");
    await folders.getByRole("button", { name: "Criar" }).click();
    await folders.getByText("Já existe uma pasta com esse nome.").waitFor();
    panel.failOn("POST", "/api/admin/ai/chat/folders", { times: 1 });
    await folders.getByRole("textbox", { name: "Nome da pasta" }).fill(" Natal ");
    await folders.getByRole("button", { name: "Criar" }).click();
    await folders.getByText("Falha simulada do servidor.").waitFor();
    await folders.getByRole("button", { name: "Criar" }).click();
    await folders.getByText("Natal", { exact: true }).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/chat/folders").map((r) => r.body)).toEqual([{ name: "Natal" }, { name: "Natal" }]);
    // The filter knows the new folder.
    await expect
      .poll(() => column(page).getByRole("combobox", { name: "Filtrar por pasta" }).locator("option").allTextContents())
      .toEqual(["Todas as pastas", "Sem pasta", "Loja Centro", "Estudos", "Natal"]);

    // An empty form left behind closes by itself.
    await folders.getByRole("button", { name: "+ Nova pasta" }).click();
    await folders.getByRole("textbox", { name: "Nome da pasta" }).waitFor();
    await column(page).getByRole("searchbox").focus();
    await folders.getByRole("textbox", { name: "Nome da pasta" }).waitFor({ state: "detached" });

    await folders.getByRole("button", { name: "Renomear Estudos" }).click();
    await folders.getByRole("textbox", { name: "Nome da pasta" }).fill("Estudos de margem");
    await folders.getByRole("button", { name: "Salvar" }).click();
    await folders.getByText("Estudos de margem", { exact: true }).waitFor();
    await row(page, "thread-week").getByText("Estudos de margem").waitFor();

    await folders.getByRole("button", { name: "Excluir Estudos de margem" }).click();
    await folders.getByText("Excluir a pasta não apaga as conversas dela — elas ficam sem pasta.").waitFor();
    await folders.getByRole("button", { name: "Confirmar exclusão" }).click();
    await folders.getByText("Estudos de margem", { exact: true }).waitFor({ state: "detached" });
    await row(page, "thread-week").getByText("Estudos de margem").waitFor({ state: "detached" });
    expect(sent(panel, "PATCH", "/api/admin/ai/chat/folders/folder-estudos").map((r) => r.body)).toEqual([{ name: "Estudos de margem" }]);
  });

  it("tags: a name differing only in case is new, renaming to the same name just closes, a delete failure stays", async ({ open, panel }) => {
    const page = await open();
    await column(page).getByRole("button", { name: "Pastas e tags" }).click();
    const tags = column(page).getByRole("region", { name: "Pastas e tags" }).getByRole("region", { name: "Tags" });
    await tags.getByRole("button", { name: "+ Nova tag" }).click();
    await tags.getByRole("textbox", { name: "Nome da tag" }).fill("urgente");
    await tags.getByRole("button", { name: "Criar" }).click();
    await tags.getByText("urgente", { exact: true }).waitFor();

    await tags.getByRole("button", { name: "Renomear Preço" }).click();
    await tags.getByRole("textbox", { name: "Nome da tag" }).fill(" Preço ");
    await tags.getByRole("button", { name: "Salvar" }).click();
    await tags.getByRole("textbox", { name: "Nome da tag" }).waitFor({ state: "detached" });
    expect(sent(panel, "PATCH", "/api/admin/ai/chat/tags/tag-preco")).toHaveLength(0);

    panel.failOn("DELETE", "/api/admin/ai/chat/tags/tag-preco", { status: 500, body: { message: "Tag em uso agora." }, times: 1 });
    await tags.getByRole("button", { name: "Excluir Preço" }).click();
    await tags.getByText("Excluir a tag não apaga as conversas — elas só perdem essa tag.").waitFor();
    await tags.getByRole("button", { name: "Confirmar exclusão" }).click();
    await tags.getByText("Tag em uso agora.").waitFor();
    await tags.getByText("Preço", { exact: true }).waitFor();
  });
});

describe("the open tabs", () => {
  const tab = (page: Page, id: string) => tabRow(page).locator(`[data-tab="${id}"]`);
  const tabIds = (page: Page) => tabRow(page).locator("[data-tab]").evaluateAll((tabs) => tabs.map((t) => t.getAttribute("data-tab")));
  const selectedTab = (page: Page) => tabRow(page).locator('[aria-current="page"]').evaluateAll((b) => b.map((el) => el.closest("[data-tab]")?.getAttribute("data-tab")));

  it("moves tabs, the ends disabled, and sends the whole order; a failure is shown", async ({ open, panel }) => {
    const page = await open({ tabs: ["thread-1", "thread-2", "thread-archived"] });
    await tab(page, "thread-archived").getByText("Arquivada").waitFor();
    expect(await tab(page, "thread-1").getByRole("button", { name: 'Mover guia "Vendas da semana — Loja Centro" para a esquerda' }).isDisabled()).toBe(true);
    expect(await tab(page, "thread-archived").getByRole("button", { name: 'Mover guia "Frete grátis antigo" para a direita' }).isDisabled()).toBe(true);

    await tab(page, "thread-1").getByRole("button", { name: /para a direita$/ }).click();
    await expect.poll(() => tabIds(page)).toEqual(["thread-2", "thread-1", "thread-archived"]);
    panel.failOn("PATCH", "/api/admin/ai/chat/open-tabs/reorder", { times: 1 });
    await tab(page, "thread-archived").getByRole("button", { name: /para a esquerda$/ }).click();
    await tabRow(page).locator("..").getByText("Falha simulada do servidor.").waitFor();
    expect(await tabIds(page)).toEqual(["thread-2", "thread-1", "thread-archived"]);
    expect(sent(panel, "PATCH", "/api/admin/ai/chat/open-tabs/reorder").map((r) => r.body)).toEqual([
      { order: ["thread-2", "thread-1", "thread-archived"] },
      { order: ["thread-2", "thread-archived", "thread-1"] },
    ]);
  });

  it("closing the selected middle tab selects its right neighbour, the last the new last, the only one nothing", async ({ open, panel }) => {
    const page = await open({ path: "/chat?threadId=thread-2", tabs: ["thread-1", "thread-2", "thread-today"] });
    await expect.poll(() => selectedTab(page)).toEqual(["thread-2"]);
    panel.failOn("DELETE", "/api/admin/ai/chat/open-tabs/thread-2", { times: 1 });
    await tab(page, "thread-2").getByRole("button", { name: /^Fechar guia/ }).click();
    await tabRow(page).locator("..").getByText("Falha simulada do servidor.").waitFor();
    expect(await selectedTab(page)).toEqual(["thread-2"]);
    await tab(page, "thread-2").getByRole("button", { name: /^Fechar guia/ }).click();
    await expect.poll(() => selectedTab(page)).toEqual(["thread-today"]);
    expect(await tabIds(page)).toEqual(["thread-1", "thread-today"]);

    await tab(page, "thread-today").getByRole("button", { name: /^Fechar guia/ }).click();
    await expect.poll(() => selectedTab(page)).toEqual(["thread-1"]);
    await tab(page, "thread-1").getByRole("button", { name: /^Fechar guia/ }).click();
    await tabRow(page).waitFor({ state: "detached" });
    await page.getByText("Nenhuma conversa selecionada").waitFor();
  });

  it("selects a tab with the keyboard, and says when the tabs cannot be loaded", async ({ open, openScreen, panel }) => {
    const page = await open({ tabs: ["thread-1", "thread-2"] });
    await tab(page, "thread-2").getByRole("button", { name: "Carteira: visão geral", exact: true }).focus();
    await page.keyboard.press("Enter");
    await expect.poll(() => selectedTab(page)).toEqual(["thread-2"]);
    await tab(page, "thread-1").getByRole("button", { name: "Vendas da semana — Loja Cen…", exact: true }).focus();
    await page.keyboard.press(" ");
    await expect.poll(() => selectedTab(page)).toEqual(["thread-1"]);

    panel.failOn("GET", "/api/admin/ai/chat/open-tabs");
    const failing = await openScreen("/chat");
    await throughRetries(failing, failing.getByText("Não foi possível carregar as guias abertas."));
  });
});

describe("answers the chat cannot fully read", () => {
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("a section whose answer is not a list fails alone; a thread without an id is left out and said so", async ({ openScreen, panel }) => {
    seed(panel);
    panel.malformOn("GET", "/api/admin/ai/chat/threads", (body: Body) => {
      body.threads[0].title = { text: "sem título" };
      body.threads.push({ title: "Conversa sem id" });
      return body;
    });
    panel.malformOn("GET", "/api/admin/ai/chat/open-tabs", () => ({ tabs: "thread-1" }));
    panel.malformOn("GET", "/api/admin/ai/chat/threads/thread-1/messages", () => ({ messages: { id: "m1" } }));
    const page = await openScreen("/chat", { clock: CLOCK });

    // The tabs fail alone; the column draws its readable threads and says what it left out.
    await throughRetries(page, page.getByText("Não foi possível carregar as guias abertas."));
    await column(page).getByText(LEFT_OUT_ONE).waitFor();
    expect(await column(page).getByText("Conversa sem id").count()).toBe(0);
    expect(await row(page, "thread-1").count()).toBe(1);

    // The conversation whose messages are not a list shows the failure, its header and composer still there.
    await row(page, "thread-1").getByRole("button").first().click();
    const pane = page.locator('[data-conversation="thread-1"]');
    await throughRetries(page, pane.getByText("A API retornou uma resposta inválida."));
    await pane.getByRole("heading", { name: "Conversa" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("main").innerText()).not.toMatch(UNREADABLE);
  });
});
