// The ERP divergence screen of the built page in Chromium against the stand-in panel: the Bling
// connection card in each of its states, the authorization link opened through the shell (a
// refusal leaving the address on screen), the filters, counters, rows and their export; under
// both time zones the issues ask for.
import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import type { FixtureUser } from "../support/fixture";
import { describe, expect, it as base } from "../support/fixture";

interface OpenOptions {
  user?: FixtureUser;
  bridge?: FakeBridgeScript;
}

const it = base.extend("open", async ({ openPage, distServer }) => async (options: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: options.user ?? "ana",
    bridge: options.bridge,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 }, acceptDownloads: true },
  });
  await context.addInitScript(() => {
    const opened: unknown[][] = [];
    Object.defineProperty(window, "__opened", { value: opened });
    window.open = (...args: unknown[]) => {
      opened.push(args);
      return null;
    };
  });
  await page.goto(distServer.origin + "/erp");
  return page;
});

type ErpState = { erp: { available: boolean; connections: unknown[]; divergences: Record<string, unknown>[] } };
const erpState = (panel: PanelServer) => (panel.state as unknown as ErpState).erp;
const screen = (page: Page) => page.locator('[data-screen="erp"]');
const connection = (page: Page) => screen(page).locator("[data-erp-connection]");
const counter = (page: Page, label: string) => screen(page).locator(`[data-counter="${label}"] p`).nth(1);
const skuColumn = (page: Page) => screen(page).locator("table tbody tr td:first-child").allTextContents();
const opened = (page: Page) => page.evaluate(() => (window as unknown as { __opened: unknown[][] }).__opened);
const URL_ACC1 = "https://www.bling.com.br/Api/v3/oauth/authorize?response_type=code&state=acc-1";

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`ERP divergences in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("counts and orders the open divergences, with the partial-catalogue warning, and filters by type and status", async ({ open, panel }) => {
      const page = await open();
      await screen(page).locator("table tbody tr").first().waitFor();
      expect(await skuColumn(page)).toEqual(["SKU não informado", "FONE-BT-01", "PANO-MICRO-3"]);
      expect([await counter(page, "Divergências").textContent(), await counter(page, "Anúncio acima do ERP").textContent()]).toEqual(["3", "1"]);
      expect([await counter(page, "ERP acima do anúncio").textContent(), await counter(page, "Sem cadastro no ERP").textContent()]).toEqual(["1", "1"]);
      const listedAbove = screen(page).locator("tr", { hasText: "FONE-BT-01" });
      expect(await listedAbove.locator("[data-difference]").textContent()).toBe("-2");
      expect(await listedAbove.getByRole("link", { name: "MLB4012345678" }).getAttribute("href")).toBe("/anuncios?itemId=MLB4012345678");
      await listedAbove.getByText(/^Detectada em 04\/12\/2026, \d{2}:00$/).waitFor();
      const missing = screen(page).locator("tr", { hasText: "SKU não informado" });
      expect(await missing.locator("td").nth(5).textContent()).toBe("não cadastrado");
      await missing.getByText("sem anúncio identificado").waitFor();
      await screen(page).getByText(/^SKU "sem cadastro no ERP" também aparece quando a sincronização parou no teto de produtos/).waitFor();

      await screen(page).getByLabel("Tipo").selectOption("stock");
      expect(await skuColumn(page)).toEqual(["FONE-BT-01", "PANO-MICRO-3"]);
      expect(await screen(page).getByText(/^SKU "sem cadastro no ERP" também aparece/).count()).toBe(0);

      await screen(page).getByLabel("Situação").selectOption("resolved");
      await expect.poll(() => skuColumn(page)).toEqual(["CABO-USB"]);
      expect(panel.requests.filter((r) => r.path.startsWith("/api/admin/accounts/acc-1/erp/divergences")).map((r) => r.query.status)).toEqual(["open", "resolved"]);
      await screen(page).getByLabel("Tipo").selectOption("missing_erp");
      await screen(page).getByText("Nenhuma divergência nesta situação").waitFor();
    });

    it("exports the rows shown, named for the account, status and type", async ({ open }) => {
      const page = await open();
      await screen(page).locator("table tbody tr").first().waitFor();
      await screen(page).getByLabel("Tipo").selectOption("stock");
      const [download] = await Promise.all([page.waitForEvent("download"), screen(page).getByRole("button", { name: "Exportar CSV" }).click()]);
      expect(download.suggestedFilename()).toMatch(/^divergencias-erp-acc-1-open-stock-\d{4}-\d{2}-\d{2}\.csv$/);
      const csv = await readFile((await download.path()) ?? "", "utf8");
      const lines = csv.replace(/^\uFEFF/, "").trim().split(/\r?\n/);
      expect(lines[0]).toContain("SKU");
      expect(lines[0]).toContain("Detectada em");
      expect(lines.slice(1).map((l) => l.split(/[;,]/)[0].replace(/"/g, ""))).toEqual(["FONE-BT-01", "PANO-MICRO-3"]);
    });
  });
}

describe("the Bling connection", () => {
  it("lists the account's connections by status, and in the desktop window opens the link through the shell", async ({ open, panel }) => {
    const page = await open({ bridge: { relayApi: true, answers: { companion_status: { ok: [] } } } });
    await connection(page).locator("[data-connection]").first().waitFor();
    expect(await connection(page).locator("[data-connection]").evaluateAll((n) => n.map((e) => e.getAttribute("data-connection")))).toEqual(["erp-0", "erp-1"]);
    const erring = connection(page).locator('[data-connection="erp-0"]');
    for (const text of ["bling", "full_sync", "Com erro", "Última sincronização: —", "Último erro: Token do Bling expirado."]) await erring.getByText(text, { exact: true }).waitFor();
    await connection(page).locator('[data-connection="erp-1"]').getByText("Somente leitura").waitFor();
    await connection(page).getByRole("button", { name: "Reautorizar Bling" }).click();
    await connection(page).getByText(URL_ACC1).waitFor();
    const calls = await page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls);
    expect(calls.filter((c) => c.cmd === "open_external_url")).toEqual([{ cmd: "open_external_url", args: { url: URL_ACC1 } }]);
    expect(panel.requests.filter((r) => r.path === "/api/admin/erp/connections?account=acc-1")).toHaveLength(1);
  });

  it("a refused opening is ignored and the address stays for the user", async ({ open }) => {
    const page = await open({
      bridge: { relayApi: true, answers: { companion_status: { ok: [] }, open_external_url: { err: { message: "Endereço não permitido." } } } },
    });
    await connection(page).getByRole("button", { name: "Reautorizar Bling" }).click();
    await connection(page).getByText("Se o navegador não abrir sozinho, use este endereço:", { exact: false }).waitFor();
    await connection(page).getByText(URL_ACC1).waitFor();
    expect(await page.getByText("Endereço não permitido.").count()).toBe(0);
  });

  it("without a connection offers to connect in a new window, and says why the list would be empty", async ({ open, panel }) => {
    erpState(panel).connections = [];
    erpState(panel).divergences = [];
    const page = await open();
    await connection(page).getByText(/^Nenhuma conexão Bling para esta conta\./).waitFor();
    // The empty list is the screen's own: its title and the reminder of what it does not cover.
    await screen(page).getByText("Nenhuma divergência em aberto").waitFor();
    await screen(page).getByText("Uma divergência só cobre o que foi comparado", { exact: false }).waitFor();
    await screen(page).locator('[data-counter="Divergências"]').waitFor();
    await connection(page).getByRole("button", { name: "Conectar Bling" }).click();
    await connection(page).getByText(URL_ACC1).waitFor();
    expect(await opened(page)).toEqual([[URL_ACC1, "_blank", "noopener,noreferrer"]]);
  });

  it("with the connector unavailable offers no button even to an owner; a consultant is told who may connect", async ({ open, panel }) => {
    erpState(panel).available = false;
    let page = await open();
    await connection(page).getByText(/^O conector do Bling não está configurado nesta instalação/).waitFor();
    expect(await connection(page).getByRole("button").count()).toBe(0);

    erpState(panel).available = true;
    erpState(panel).connections = [];
    page = await open({ user: "carla" });
    await connection(page).getByText("Conectar o ERP é restrito a proprietário/administrador — o servidor recusa os demais papéis.").waitFor();
    expect(await connection(page).getByRole("button").count()).toBe(0);
  });

  it("shows each list's failure in its own place, and says when there are no accounts", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/erp/connections", { status: 404, body: { message: "Conexões indisponíveis.", code: "not_here" } });
    panel.failOn("GET", "/api/admin/accounts/acc-1/erp/divergences", { status: 403, body: { message: "Sem acesso às divergências.", code: "forbidden" } });
    let page = await open();
    await connection(page).getByText("Conexões indisponíveis.").waitFor();
    await screen(page).getByText("Sem acesso às divergências.").waitFor();
    panel.reset();
    (panel.state as unknown as { accounts: unknown[] }).accounts = [];
    page = await open();
    await screen(page).getByText("Nenhuma conta conectada").waitFor();
    await screen(page).getByText("A divergência compara o catálogo do ERP com os anúncios de uma conta MELI — conecte uma conta primeiro.").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("connections that are no record fail their card alone; a divergence without its id is left out and unreadable quantities are dashes", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/erp/connections", (body: Body) => body.connections);
    panel.malformOn("GET", "/api/admin/accounts/acc-1/erp/divergences", (body: Body) => {
      delete body.divergences.find((d: Body) => d.id === "div-3").id;
      body.divergences.find((d: Body) => d.id === "div-1").meliValue = { availableQuantity: { n: 5 } };
      return body;
    });
    const page = await open();
    await connection(page).getByText("A API retornou uma resposta inválida.").waitFor();
    await screen(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    expect(await skuColumn(page)).toEqual(["FONE-BT-01", "PANO-MICRO-3"]);
    expect(await screen(page).locator("tr", { hasText: "FONE-BT-01" }).locator("[data-difference]").textContent()).toBe("—");
    expect([await counter(page, "Divergências").textContent(), await counter(page, "Sem cadastro no ERP").textContent()]).toEqual(["2", "0"]);
    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
