// The shared data table in Chromium: sorting, filters, pages, narrow layout, edge fade, row detail,
// and the CSV export checked byte for byte, as a browser download and through the desktop shell's
// save dialog and file write (a stand-in bridge that records what it received).
import { readFile } from "node:fs/promises";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { startStaticServer, type StaticServer } from "../support/static-server";
import { bridgeCalls, mount, openWidgets } from "../support/widgets-page";

const harnessDir = inject("harnessDir");

let browser: Browser;
let server: StaticServer;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: harnessDir });
});

afterAll(async () => {
  await server?.close();
});

const ROWS = [
  { id: "1", name: "Camiseta; azul", qty: 10, price: 59.9, note: 'diz "oi"' },
  { id: "2", name: "Boné", qty: null, price: null, note: '=HYPERLINK("x")' },
  { id: "3", name: "Ação", qty: 2, price: 1234.5, note: "linha 1\nlinha 2" },
];

// The columns with a sort or an export value, in order; the price header is an element, so empty.
const CSV_GIVEN_ORDER =
  "\uFEFFProduto;Qtd;;Nota\r\n" +
  '"Camiseta; azul";10;59.9;"diz ""oi"""\r\n' +
  `Boné;;;"'=HYPERLINK(""x"")"\r\n` +
  'Ação;2;1234.5;"linha 1\nlinha 2"\r\n';

const CSV_BY_QTY =
  "\uFEFFProduto;Qtd;;Nota\r\n" +
  'Ação;2;1234.5;"linha 1\nlinha 2"\r\n' +
  '"Camiseta; azul";10;59.9;"diz ""oi"""\r\n' +
  `Boné;;;"'=HYPERLINK(""x"")"\r\n`;

const FILE_NAME = "vendas-loja-acao-extraido-2026-03-05.csv";

const bodyRowNames = (page: Page) =>
  page.$$eval("[data-table-layout=table] tbody tr:not([data-row-detail]) td:first-child", (cells) => cells.map((c) => c.textContent));

describe("CSV export", () => {
  it("downloads the exact bytes in a browser", async () => {
    const { context, page } = await openWidgets(browser, server.origin);
    try {
      await mount(page, "table", { rows: ROWS, exportFilename: FILE_NAME });
      const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Exportar CSV" }).click()]);
      expect(download.suggestedFilename()).toBe(FILE_NAME);
      const bytes = await readFile((await download.path())!);
      expect(bytes.equals(Buffer.from(CSV_GIVEN_ORDER, "utf8"))).toBe(true);
      expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    } finally {
      await context.close();
    }
  });

  it("saves through the shell's dialog and file write on the desktop, in the sorted order", async () => {
    const bridge = { answers: { "plugin:dialog|save": { ok: "/home/ana/Documentos/vendas.csv" }, "plugin:fs|write_file": { ok: null } } };
    const { context, page } = await openWidgets(browser, server.origin, { bridge });
    try {
      await mount(page, "table", { rows: ROWS, exportFilename: FILE_NAME });
      await page.getByRole("button", { name: "Qtd" }).click();
      // Every text the button shows, from the click on.
      await page.evaluate(() => {
        const seen: string[] = [];
        (window as unknown as { __labels: string[] }).__labels = seen;
        const toolbar = document.querySelector("[data-table-toolbar]")!;
        new MutationObserver(() => seen.push(toolbar.querySelector("button")!.textContent!)).observe(toolbar, { subtree: true, childList: true, characterData: true });
      });
      await page.getByRole("button", { name: "Exportar CSV" }).click();
      await expect.poll(async () => (await bridgeCalls(page)).map((c) => c.cmd)).toEqual(["plugin:dialog|save", "plugin:fs|write_file"]);
      const [save, write] = await bridgeCalls(page);
      expect(save.args).toEqual({ options: { defaultPath: FILE_NAME, filters: [{ name: "CSV", extensions: ["csv"] }] } });
      expect(write.args.path).toBe("/home/ana/Documentos/vendas.csv");
      expect(Buffer.from(write.args.data as string, "base64").equals(Buffer.from(CSV_BY_QTY, "utf8"))).toBe(true);
      await expect.poll(() => page.evaluate(() => (window as unknown as { __labels: string[] }).__labels)).toContain("Exportando…");
      await page.getByRole("button", { name: "Exportar CSV" }).waitFor();
    } finally {
      await context.close();
    }
  });

  it("writes nothing when the save dialog is cancelled", async () => {
    const cancelled = await openWidgets(browser, server.origin, { bridge: { answers: { "plugin:dialog|save": { ok: null } } } });
    try {
      await mount(cancelled.page, "table", { rows: ROWS, exportFilename: FILE_NAME });
      await cancelled.page.getByRole("button", { name: "Exportar CSV" }).click();
      await expect.poll(async () => (await bridgeCalls(cancelled.page)).length).toBe(1);
      await cancelled.page.waitForTimeout(100);
      expect((await bridgeCalls(cancelled.page)).map((c) => c.cmd)).toEqual(["plugin:dialog|save"]);
      expect(await cancelled.page.getByRole("alert").count()).toBe(0);
    } finally {
      await cancelled.context.close();
    }
  });

  it("shows a refused write beside the button", async () => {
    const refused = await openWidgets(browser, server.origin, {
      bridge: { answers: { "plugin:dialog|save": { ok: "/tmp/x.csv" }, "plugin:fs|write_file": { err: "Caminho não liberado pelo diálogo: /tmp/x.csv" } } },
    });
    try {
      await mount(refused.page, "table", { rows: ROWS, exportFilename: FILE_NAME });
      await refused.page.getByRole("button", { name: "Exportar CSV" }).click();
      await expect.poll(() => refused.page.getByRole("alert").textContent()).toBe("Caminho não liberado pelo diálogo: /tmp/x.csv");
      expect(await refused.page.getByRole("button", { name: "Exportar CSV" }).isEnabled()).toBe(true);
    } finally {
      await refused.context.close();
    }
  });

  it("exports the page only when paginated, and offers nothing without a file name", async () => {
    const { context, page } = await openWidgets(browser, server.origin);
    try {
      await mount(page, "table", { rows: ROWS, exportFilename: FILE_NAME, paginated: true });
      expect(await page.getByRole("button", { name: "Exportar página" }).count()).toBe(1);
      expect(await page.getByText("Página 1 de 3").count()).toBe(2);
      const previous = page.getByRole("button", { name: "Página anterior" }).first();
      const next = page.getByRole("button", { name: "Próxima página" }).first();
      expect([await previous.isDisabled(), await next.isDisabled()]).toEqual([true, false]);
      await next.click();
      await next.click();
      expect(await page.getByText("Página 3 de 3").count()).toBe(2);
      expect([await previous.isDisabled(), await next.isDisabled()]).toEqual([false, true]);

      await mount(page, "table", { rows: ROWS });
      expect(await page.getByRole("button", { name: /Exportar/ }).count()).toBe(0);
      expect(await page.locator("[data-table-toolbar]").count()).toBe(0);
    } finally {
      await context.close();
    }
  });
});

describe("table", () => {
  let page: Page;
  let close: () => Promise<void>;

  beforeAll(async () => {
    const opened = await openWidgets(browser, server.origin);
    page = opened.page;
    close = () => opened.context.close();
  });
  afterAll(() => close?.());

  it("sorts by a header, turns around on a second click, with nulls last both ways", async () => {
    await mount(page, "table", { rows: ROWS });
    expect(await bodyRowNames(page)).toEqual(["Camiseta; azul", "Boné", "Ação"]);
    const qty = page.getByRole("columnheader", { name: "Qtd" });
    expect(await qty.getAttribute("aria-sort")).toBe("none");
    await page.getByRole("button", { name: "Qtd" }).click();
    expect(await qty.getAttribute("aria-sort")).toBe("ascending");
    expect(await bodyRowNames(page)).toEqual(["Ação", "Camiseta; azul", "Boné"]);
    await page.getByRole("button", { name: "Qtd" }).click();
    expect(await qty.getAttribute("aria-sort")).toBe("descending");
    expect(await bodyRowNames(page)).toEqual(["Camiseta; azul", "Ação", "Boné"]);
    await page.getByRole("button", { name: "Produto" }).click();
    expect(await qty.getAttribute("aria-sort")).toBe("none");
    expect(await bodyRowNames(page)).toEqual(["Ação", "Boné", "Camiseta; azul"]);
    // A column without a sort has no button and no sort state.
    expect(await page.getByRole("columnheader", { name: "Abrir" }).getAttribute("aria-sort")).toBeNull();
  });

  it("shows the empty state with its filters above it", async () => {
    await mount(page, "table", { rows: ROWS, search: true, exportFilename: FILE_NAME });
    await page.getByRole("searchbox", { name: "Buscar produto" }).fill("xyz");
    expect(await page.getByRole("heading", { name: "Nenhuma venda" }).count()).toBe(1);
    expect(await page.getByText("Sem vendas no período.").count()).toBe(1);
    expect(await page.getByRole("searchbox", { name: "Buscar produto" }).inputValue()).toBe("xyz");
    expect(await page.getByRole("button", { name: "Exportar CSV" }).count()).toBe(0);
    const select = page.getByRole("combobox", { name: "Tipo" });
    expect(await select.locator("option").allTextContents()).toEqual(["Todos", "Tipo A"]);
    await select.selectOption("a");
    expect(JSON.parse((await page.locator("[data-filter-state]").textContent())!)).toEqual({ search: "xyz", kind: "a" });
  });

  it("draws an expanded row's detail across every column", async () => {
    await mount(page, "table", { rows: ROWS, expanded: ["2"] });
    const detail = page.locator("tr[data-row-detail] td");
    expect(await detail.count()).toBe(1);
    expect(await detail.getAttribute("colspan")).toBe("5");
    expect(await detail.textContent()).toBe("Detalhe de Boné");
    expect(await page.locator("tbody tr").nth(2).getAttribute("data-row-detail")).toBe("");
  });

  it("fades the edges that hide columns and follows the scroll", async () => {
    await mount(page, "table", { rows: ROWS });
    const box = page.locator("[data-table-layout=table] [tabindex='0']");
    expect(await box.getAttribute("data-fade")).toBeNull();
    await mount(page, "table", { rows: ROWS, extraColumns: 8 });
    await expect.poll(() => box.getAttribute("data-fade")).toBe("direita");
    expect(await box.evaluate((el) => getComputedStyle(el).maskImage)).toContain("linear-gradient");
    await box.evaluate((el) => el.scrollTo({ left: 200 }));
    await expect.poll(() => box.getAttribute("data-fade")).toBe("ambas");
    await box.evaluate((el) => el.scrollTo({ left: el.scrollWidth }));
    await expect.poll(() => box.getAttribute("data-fade")).toBe("esquerda");
    // Widening the window until everything fits clears it.
    await page.setViewportSize({ width: 4000, height: 800 });
    await expect.poll(() => box.getAttribute("data-fade")).toBeNull();
    await page.setViewportSize({ width: 1280, height: 800 });
  });
});

describe("narrow windows", () => {
  it("lists the rows as cards when the table has a mobile row, and keeps the table otherwise", async () => {
    const { context, page } = await openWidgets(browser, server.origin, { viewport: { width: 767, height: 900 } });
    try {
      await mount(page, "table", { rows: ROWS, mobile: true, paginated: true, exportFilename: FILE_NAME });
      expect(await page.locator("[data-table-layout=cards] li [data-mobile-row]").allTextContents()).toEqual(["Camiseta; azul", "Boné", "Ação"]);
      expect(await page.locator("table").count()).toBe(0);
      expect(await page.getByText("Página 1 de 3").count()).toBe(2);
      expect(await page.getByRole("button", { name: "Exportar página" }).count()).toBe(1);
      await page.setViewportSize({ width: 768, height: 900 });
      await expect.poll(() => page.locator("[data-table-layout=table]").count()).toBe(1);
      await page.setViewportSize({ width: 600, height: 900 });
      await mount(page, "table", { rows: ROWS });
      expect(await page.locator("[data-table-layout=table] table").count()).toBe(1);
    } finally {
      await context.close();
    }
  });
});
