// The listing studio of the built page in Chromium against the stand-in panel: description
// coverage, the content audit through the listing picker, drafts with their brief and versions,
// and the clone form with its checks, its request and its refusal. Dates are checked in São Paulo
// and in UTC.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 01:30 UTC on 6 December is still the evening of 5 December in São Paulo.
const CLOCK = "2026-12-06T01:30:00Z";
const ZONES = {
  "America/Sao_Paulo": { lastCapture: "última captura: 05/12/2026, 22:30", created: "30/11/2026" },
  UTC: { lastCapture: "última captura: 06/12/2026, 01:30", created: "01/12/2026" },
} as const;
const ACC = "/api/admin/accounts/acc-1";

interface OpenOptions {
  timezoneId?: keyof typeof ZONES;
  account?: string;
}

const it = base.extend("open", async ({ openScreen }) => async ({ timezoneId = "America/Sao_Paulo", account }: OpenOptions = {}): Promise<Page> => {
  const page = await openScreen("/estudio", {
    timezoneId,
    clock: CLOCK,
    viewport: { width: 1400, height: 1000 },
    ...(account ? { storage: { "quorvane.active-account": account } } : {}),
  });
  page.setDefaultTimeout(8000);
  await page.locator("[data-screen=studio]").waitFor({ timeout: 25_000 });
  return page;
});

const coverage = (page: Page) => page.locator("[data-description-coverage]");
const audit = (page: Page) => page.locator("[data-studio-audit]");
const drafts = (page: Page) => page.locator("[data-listing-drafts]");
const draft = (page: Page, id: string) => page.locator(`[data-draft="${id}"]`);
const clonePanel = (page: Page) => page.locator("[data-clone-panel]");
const toast = (page: Page, text: string) => page.locator("[data-toast]", { hasText: text });
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);

describe("listing studio", () => {
  for (const [zone, day] of Object.entries(ZONES) as [keyof typeof ZONES, (typeof ZONES)[keyof typeof ZONES]][]) {
    it(`in ${zone}: the coverage, the drafts and an open draft with its brief and versions`, async ({ open, panel }) => {
      const page = await open({ timezoneId: zone });
      await coverage(page).getByText("84 de 120", { exact: true }).waitFor();
      await coverage(page).getByText("Cobertura parcial").waitFor();
      await coverage(page).getByText("84 de 120 anúncios tiveram a descrição capturada. Qualquer conclusão sobre descrições vale só para essa parte — os demais ainda não foram buscados.").waitFor();
      await coverage(page).getByText("Descrições são capturadas aos poucos, 50 por ciclo.").waitFor();
      await coverage(page).getByText(day.lastCapture).waitFor();

      await draft(page, "draft-1").getByText("Cadeira gamer reclinável preta", { exact: true }).waitFor();
      await draft(page, "draft-1").getByText(`Clonado de MLB1001 · MLB1574 · ${day.created}`).waitFor();
      await draft(page, "draft-1").getByText("2 atributo(s) faltando").waitFor();
      await draft(page, "draft-1").getByText("Falta dado").waitFor();
      await draft(page, "rasc/7").getByText("Teclado mecânico", { exact: true }).waitFor();
      await draft(page, "rasc/7").getByText("Pesquisado contra MLB7777 · MLB1714 · 20/11/2026").waitFor();
      await draft(page, "rasc/7").getByText("Pronto para revisão").waitFor();
      await draft(page, "draft-3").getByText("Rascunho sem título").waitFor();
      await draft(page, "draft-3").getByText("Criado do briefing · — · 10/11/2026").waitFor();
      // A status this version does not know shows as it came.
      await draft(page, "draft-3").getByText("archived_by_robot").waitFor();
      expect(await draft(page, "rasc/7").getByText("atributo(s) faltando").count()).toBe(0);

      await draft(page, "draft-1").getByRole("button", { name: "Abrir rascunho Cadeira gamer reclinável preta" }).click();
      const brief = draft(page, "draft-1").locator("[data-draft-part=brief]");
      await brief.getByText("Cadeira gamer reclinável com apoio de braço 4D.").waitFor();
      await brief.getByText("Para que serve: Jogar e trabalhar por horas sem dor nas costas.").waitFor();
      await brief.getByText("marca Quorvane Home · original · new").waitFor();
      await brief.getByText("Faltam atributos obrigatórios da categoria: BRAND, MODEL.").waitFor();
      await brief.getByText("Prompts de imagem").click();
      await brief.locator("pre").getByText(/## Foto principal\s+Cadeira em fundo branco, 45°\./).waitFor();
      const versions = draft(page, "draft-1").locator("[data-draft-part=versions] li");
      await versions.nth(1).waitFor();
      expect(await versions.allInnerTexts()).toEqual([
        expect.stringMatching(new RegExp(`^v1\\s+Rascunho criado a partir do clone de MLB1001\\.\\s+${day.created} · ana$`)),
        expect.stringMatching(/^v2\s+Título encurtado para caber no limite\.\s+03\/12\/2026 · agente$/),
      ]);

      // One draft open at a time; an id is one path segment.
      await draft(page, "rasc/7").getByRole("button", { name: "Abrir rascunho Teclado mecânico" }).click();
      await draft(page, "rasc/7").getByText("Nenhuma revisão desde a criação: o rascunho está como nasceu.").waitFor();
      await draft(page, "rasc/7").getByText("marca Tec · compatible · used").waitFor();
      expect(await draft(page, "rasc/7").locator("[data-image-prompts]").count()).toBe(0);
      expect(await page.locator("[data-open-draft]").count()).toBe(1);
      expect(sent(panel, "GET", `${ACC}/listing-drafts/rasc%2F7`)).toHaveLength(1);
      expect(sent(panel, "GET", `${ACC}/listing-drafts/rasc%2F7/versions`)).toHaveLength(1);
      await draft(page, "rasc/7").getByRole("button", { name: "Fechar rascunho Teclado mecânico" }).click();
      expect(await page.locator("[data-open-draft]").count()).toBe(0);
    });
  }

  it("coverage complete and missing, no drafts, and an account-less consultancy", async ({ open, panel }) => {
    panel.script("GET", `${ACC}/listings-description-coverage`, [
      { status: 200, body: { covered: 120, eligible: 120, coverage: "complete", note: null, lastFetchedAt: null } },
    ]);
    let page = await open();
    await coverage(page).getByText("Cobertura completa").waitFor();
    await coverage(page).getByText("Todos os anúncios ativos e pausados desta conta já tiveram a descrição capturada. Uma varredura por descrição agora responde sobre a conta inteira.").waitFor();
    await coverage(page).getByText("nenhuma captura registrada").waitFor();
    await draft(page, "draft-1").getByRole("button", { name: /^Abrir rascunho/ }).click();
    await page.locator("[data-open-draft]").waitFor();

    // Another account rebuilds every card: nothing stays open.
    await page.getByLabel("Conta", { exact: true }).selectOption("acc-2");
    await coverage(page).getByText("0 de 40", { exact: true }).waitFor();
    expect(await page.locator("[data-open-draft]").count()).toBe(0);
    await coverage(page).getByText("Nenhuma descrição capturada").waitFor();
    await coverage(page).getByText(/^Nenhuma descrição desta conta foi capturada ainda\. Isso NÃO quer dizer/).waitFor();
    await drafts(page).getByText("Nenhum rascunho nesta conta").waitFor();
    await drafts(page).getByText("Clone um anúncio próprio para começar um rascunho revisável, ou peça ao agente no Chat para montar um a partir de um briefing.").waitFor();

    panel.script("GET", "/api/admin/accounts", [{ status: 200, body: { accounts: [] } }]);
    page = await open();
    await page.getByText("Nenhuma conta conectada ainda").waitFor();
    await page.getByText("Conecte uma conta do Mercado Livre para trabalhar rascunhos e auditar o conteúdo dos anúncios.").waitFor();
  });

  it("each part shows its own failure", async ({ open, panel }) => {
    panel.failOn("GET", `${ACC}/listings-description-coverage`, { status: 500, body: { message: "Cobertura fora do ar.", code: "coverage_down" } });
    panel.failOn("GET", `${ACC}/listing-drafts/draft-1`, { status: 500, body: { message: "Rascunho fora do ar.", code: "draft_down" } });
    const page = await open();
    await throughRetries(page, coverage(page).getByText("Cobertura fora do ar."));
    await coverage(page).getByText("500 · coverage_down").waitFor();
    await draft(page, "draft-1").getByRole("button", { name: /^Abrir rascunho/ }).click();
    await throughRetries(page, draft(page, "draft-1").locator("[data-draft-part=brief]").getByText("Rascunho fora do ar."));
    // The versions answered: they show beside the failed brief.
    await draft(page, "draft-1").locator("[data-draft-part=versions]").getByText("Título encurtado para caber no limite.").waitFor();
  });

  it("a failed drafts list", async ({ open, panel }) => {
    panel.failOn("GET", `${ACC}/listing-drafts`, { status: 500, body: { message: "Lista de rascunhos fora do ar.", code: "drafts_down" } });
    const page = await open();
    await throughRetries(page, drafts(page).getByText("Lista de rascunhos fora do ar."));
    await drafts(page).getByRole("button", { name: "Clonar anúncio próprio" }).waitFor();
  });

  it("audits the picked listing, and only from five trimmed characters", async ({ open, panel }) => {
    const page = await open();
    const field = audit(page).getByLabel("Anúncio a auditar");
    const button = audit(page).getByRole("button", { name: "Auditar conteúdo" });
    expect(await field.getAttribute("placeholder")).toBe("Anúncio a auditar — MLB, SKU ou nome");
    for (const [value, enabled] of [
      ["", false],
      ["MLB1", false],
      ["   MLB1   ", false],
      ["MLB10", true],
    ] as const) {
      await field.fill(value);
      expect(await button.isEnabled(), value).toBe(enabled);
    }

    await field.fill("cadeira gamer");
    await page.locator('[data-picker-row="MLB1001"]').click();
    expect(await field.inputValue()).toBe("MLB1001");
    await button.click();
    const result = audit(page).locator('[data-content-audit="MLB1001"]');
    await result.getByText("de 100 · MLB1001").waitFor();
    await result.getByText("Score subestimado").waitFor();
    await result.getByText("Substatus na MELI: waiting_for_patch, picture_download_pending").waitFor();
    expect(await result.locator("[data-finding]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-finding")))).toEqual([
      "attributes.required_missing",
      "title.long",
      "pictures.few",
    ]);
    // The listing cell names the picked listing and opens it in the catalogue.
    const link = audit(page).getByRole("link", { name: "Abrir Cadeira gamer reclinável em Anúncios" });
    expect(await link.getAttribute("href")).toBe("/anuncios?itemId=MLB1001");

    await field.fill("  MLB1002  ");
    await button.click();
    await audit(page).locator('[data-content-audit="MLB1002"]').getByText("Nenhum achado: o conteúdo passou em todas as verificações.").waitFor();
    expect(sent(panel, "POST", `${ACC}/listing-studio/audits`).map((r) => r.body)).toEqual([{ itemId: "MLB1001" }, { itemId: "MLB1002" }]);

    panel.failOn("POST", `${ACC}/listing-studio/audits`, { status: 500, body: { message: "Auditoria indisponível.", code: "audit_down" } });
    await button.click();
    await audit(page).getByRole("alert").getByText("Auditoria indisponível.").waitFor();
    await toast(page, "Auditoria indisponível.").waitFor();
  });

  it("clones an own listing: the checks from the first submit, the request and the new draft", async ({ open, panel }) => {
    const page = await open();
    await draft(page, "draft-1").waitFor();
    await drafts(page).getByRole("button", { name: "Clonar anúncio próprio" }).click();
    await drafts(page).getByRole("button", { name: "Fechar clone" }).waitFor();
    const form = clonePanel(page);
    await form.getByText("Precisa ser um anúncio seu — desta conta ou de outra conta que você acessa. Conteúdo de concorrente nunca é clonado.").waitFor();
    expect(await form.getByLabel("Anúncio-base", { exact: true }).getAttribute("placeholder")).toBe("Anúncio-base do clone — MLB, SKU ou nome");

    // Nothing is said before the first submit.
    await form.getByLabel("Anúncio-base", { exact: true }).fill("MLB1");
    expect(await form.locator("[data-form-errors]").count()).toBe(0);
    await form.getByRole("button", { name: "Criar rascunho" }).click();
    const errors = form.locator("[data-form-errors] li");
    expect(await errors.allInnerTexts()).toEqual([
      "Informe o MLB do anúncio-base (entre 5 e 40 caracteres).",
      "Nome do produto: pelo menos 3 caracteres.",
      "O que é o produto: pelo menos 10 caracteres.",
      "Para que serve: pelo menos 10 caracteres.",
      "Público-alvo: pelo menos 3 caracteres.",
      "Marca é obrigatória.",
    ]);

    await form.getByLabel("Anúncio-base", { exact: true }).fill(" MLB1001 ");
    await form.getByLabel("Nome do produto").fill("  Cadeira nova ");
    await form.getByLabel("O que é o produto").fill("Cadeira gamer reclinável");
    await form.getByLabel("Para que serve").fill("Jogar por horas sem dor");
    await form.getByLabel("Público-alvo").fill("Gamers");
    await form.getByLabel("Marca").fill("Quorvane");
    await form.getByLabel("Originalidade").selectOption("generic");
    await form.getByLabel("Condição").selectOption("refurbished");
    await form.getByLabel("Itens inclusos (um por linha)").fill(Array.from({ length: 51 }, (_, i) => `peça ${i}`).join("\n"));
    await form.getByLabel("Título do clone (vazio herda o do anúncio-base)").fill("curto");
    // The checks follow every change once shown.
    expect(await errors.allInnerTexts()).toEqual([
      "Título do clone: deixe em branco para herdar o do anúncio-base, ou use entre 10 e 200 caracteres.",
      "No máximo 50 itens inclusos.",
    ]);
    await form.getByRole("button", { name: "Criar rascunho" }).click();
    expect(sent(panel, "POST", `${ACC}/listing-clones`)).toHaveLength(0);

    await form.getByLabel("Itens inclusos (um por linha)").fill(" cadeira \n\n   \n manual ");
    await form.getByLabel("Diferenciais (um por linha)").fill("Apoio 4D");
    await form.getByLabel("Título do clone (vazio herda o do anúncio-base)").fill("   ");
    expect(await errors.count()).toBe(0);
    await form.getByRole("button", { name: "Criar rascunho" }).click();
    const result = form.locator("[data-clone-result]");
    await result.getByText("Rascunho criado", { exact: true }).waitFor();
    expect(sent(panel, "POST", `${ACC}/listing-clones`).map((r) => r.body)).toEqual([
      {
        sourceItemId: "MLB1001",
        productBrief: {
          productName: "Cadeira nova",
          whatItIs: "Cadeira gamer reclinável",
          purpose: "Jogar por horas sem dor",
          targetAudience: "Gamers",
          brand: "Quorvane",
          originality: "generic",
          condition: "refurbished",
          includedItems: ["cadeira", "manual"],
          differentiators: ["Apoio 4D"],
        },
      },
    ]);
    const draftId = await result.getAttribute("data-clone-result");
    expect(draftId).toMatch(/^draft-\d+$/);
    await result.getByText(draftId!, { exact: true }).waitFor();
    await result.getByText("Status: Falta dado · faltam 1 atributo(s) obrigatório(s): GTIN").waitFor();
    await result.getByText("Rascunho criado no Quorvane. Nada foi publicado no Mercado Livre: publicar passa por proposta e aprovação.").waitFor();
    // The list was asked again and has the new draft first.
    await draft(page, draftId!).getByText("Cadeira nova").waitFor();
    expect(sent(panel, "GET", `${ACC}/listing-drafts`).length).toBeGreaterThanOrEqual(2);

    await result.getByRole("button", { name: "Voltar aos rascunhos" }).click();
    expect(await clonePanel(page).count()).toBe(0);
    // Opened again, the form starts empty.
    await drafts(page).getByRole("button", { name: "Clonar anúncio próprio" }).click();
    expect(await clonePanel(page).getByLabel("Nome do produto").inputValue()).toBe("");
    await clonePanel(page).getByRole("button", { name: "Cancelar" }).click();
    expect(await clonePanel(page).count()).toBe(0);
  });

  it("a refused clone keeps the form and says why", async ({ open, panel }) => {
    const page = await open();
    await drafts(page).getByRole("button", { name: "Clonar anúncio próprio" }).click();
    const form = clonePanel(page);
    await form.getByLabel("Anúncio-base", { exact: true }).fill("MLB9000123");
    await form.getByLabel("Nome do produto").fill("Cadeira");
    await form.getByLabel("O que é o produto").fill("Cadeira de outro vendedor");
    await form.getByLabel("Para que serve").fill("Copiar conteúdo alheio");
    await form.getByLabel("Público-alvo").fill("Ninguém");
    await form.getByLabel("Marca").fill("Outra");
    await form.getByLabel("Título do clone (vazio herda o do anúncio-base)").fill("Cadeira com título próprio");
    await form.getByRole("button", { name: "Criar rascunho" }).click();
    const message = "Este anúncio não é de nenhuma conta que você acessa: conteúdo de concorrente não é clonado.";
    await form.locator("[data-clone-error]").getByText(message).waitFor();
    await toast(page, message).waitFor();
    expect(await form.getByLabel("Nome do produto").inputValue()).toBe("Cadeira");
    expect(sent(panel, "POST", `${ACC}/listing-clones`).map((r) => (r.body as { overrides?: unknown }).overrides)).toEqual([{ title: "Cadeira com título próprio" }]);
  });
});

describe("studio answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  type Body = Record<string, any>;

  it("a coverage that is not a record fails alone, a draft without its id is left out and said, mistyped draft fields read as absent", async ({ open, panel }) => {
    panel.malformOn("GET", `${ACC}/listings-description-coverage`, (body: Body) => [body]);
    panel.malformOn("GET", `${ACC}/listing-drafts`, (body: Body) => {
      body.drafts.find((d: Body) => d.id === "draft-3").category_id = { id: "MLB1" };
      body.drafts.push({ status: "draft", listing_payload: { title: "Rascunho sem id" } });
      return body;
    });
    panel.malformOn("GET", `${ACC}/listing-drafts/draft-1/versions`, () => ({ versions: "v1" }));
    const page = await open();

    await coverage(page).getByText(INVALID).waitFor();
    await draft(page, "draft-1").getByText("Cadeira gamer reclinável preta", { exact: true }).waitFor();
    await draft(page, "draft-3").getByText("Criado do briefing · — · 10/11/2026").waitFor();
    expect(await drafts(page).getByText("Rascunho sem id").count()).toBe(0);
    await drafts(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();

    await draft(page, "draft-1").getByRole("button", { name: /^Abrir rascunho/ }).click();
    await draft(page, "draft-1").locator("[data-draft-part=versions]").getByText(INVALID).waitFor();
    await draft(page, "draft-1").locator("[data-draft-part=brief]").getByText("Faltam atributos obrigatórios da categoria: BRAND, MODEL.").waitFor();
    await audit(page).getByRole("button", { name: "Auditar conteúdo" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await page.locator("[data-screen=studio]").innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});
