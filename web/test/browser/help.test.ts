// The built-in help of the built page in Chromium: the topic named by the address's fragment,
// the texts without one or for an unknown one, choosing a topic from the list, the keyword search
// that leaves the open article alone, and a screen's help link landing on its own article.
import type { Page } from "playwright-core";
import { describe, expect, it as base } from "../support/fixture";

const it = base.extend("open", async ({ openScreen }) => (path: string) => openScreen(path, { user: "carla" }));

const screen = (page: Page) => page.locator('[data-screen="ajuda"]');
const topics = (page: Page) => screen(page).getByRole("navigation", { name: "Tópicos de ajuda" });
const article = (page: Page) => screen(page).locator("[data-help-article]");
const search = (page: Page) => screen(page).getByRole("searchbox", { name: "Buscar na ajuda" });

describe("help", () => {
  it("opens on the topic of the fragment, its button marked as current", async ({ open, panel }) => {
    const page = await open("/ajuda#brain-vault");
    await article(page).getByRole("heading", { name: "Brain", level: 1 }).waitFor();
    const button = topics(page).getByRole("button", { name: "Brain", exact: true });
    expect(await button.getAttribute("aria-current")).toBe("true");
    expect(await topics(page).locator("[aria-current]").count()).toBe(1);
    // The articles ship with the page: moving between them asks nothing of the panel.
    const before = panel.requests.length;
    await topics(page).getByRole("button", { name: "Chat", exact: true }).click();
    await article(page).getByRole("heading", { name: "Chat", level: 1 }).waitFor();
    await search(page).fill("estoque");
    await topics(page).getByRole("button", { name: "Estoque", exact: true }).click();
    await article(page).getByRole("heading", { name: "Estoque", level: 1 }).waitFor();
    expect(panel.requests.slice(before)).toEqual([]);
  });

  it("without a fragment asks for a topic; an unknown one says it was not found", async ({ open }) => {
    const page = await open("/ajuda");
    await article(page).getByText("Escolha um tópico na lista ao lado.", { exact: true }).waitFor();
    expect(await topics(page).getByRole("button").count()).toBe(35);
    await page.goto(new URL("/ajuda#nao-existe", page.url()).href);
    await article(page).getByText("Não encontramos esse tópico de ajuda. Escolha um tópico na lista ao lado.").waitFor();
    expect(await topics(page).locator("[aria-current]").count()).toBe(0);
    // A fragment that is not valid percent-encoding is just another unknown topic.
    await page.goto(new URL("/ajuda#%E0%A4", page.url()).href);
    await article(page).getByText("Não encontramos esse tópico de ajuda. Escolha um tópico na lista ao lado.").waitFor();
  });

  it("a topic chosen from the list goes into the address and shows its article with the glossary", async ({ open }) => {
    const page = await open("/ajuda");
    await topics(page).getByRole("button", { name: "Raio X", exact: true }).click();
    await expect.poll(() => page.evaluate(() => location.hash)).toBe("#raiox");
    await article(page).getByRole("heading", { name: "O que cada coluna quer dizer", level: 2 }).waitFor();
    await article(page).getByText("Conv. est.").waitFor();
  });

  it("searches without accents or case, keeps the order, and a miss leaves the article on screen", async ({ open }) => {
    const page = await open("/ajuda#vendas");
    await article(page).getByRole("heading", { name: "Sazonalidade", level: 2 }).waitFor();
    await search(page).fill("SAZONALIDÁDE");
    await topics(page).getByRole("button", { name: "Vendas", exact: true }).waitFor();
    const found = await topics(page).getByRole("button").allInnerTexts();
    await search(page).fill("sazonalidade");
    await expect.poll(() => topics(page).getByRole("button").allInnerTexts()).toEqual(found);

    await search(page).fill("palavra que nenhum artigo tem");
    await topics(page).getByText("Nenhum tópico encontrado para essa busca.").waitFor();
    await article(page).getByRole("heading", { name: "Vendas", level: 1 }).waitFor();

    // The list keeps the search while a topic is chosen.
    await search(page).fill("disjuntor");
    await topics(page).getByRole("button", { name: "Raio X", exact: true }).click();
    await article(page).getByRole("heading", { name: "Raio X", level: 1 }).waitFor();
    expect(await search(page).inputValue()).toBe("disjuntor");
  });

  it("a screen's help link opens its own article", async ({ open }) => {
    const page = await open("/clientes/acc-1");
    await page.locator('[data-screen="raiox"]').getByRole("link", { name: "Ajuda sobre esta tela" }).click();
    await article(page).getByRole("heading", { name: "Raio X", level: 1 }).waitFor();
    expect(await page.evaluate(() => `${location.pathname}${location.hash}`)).toBe("/ajuda#raiox");
  });
});
