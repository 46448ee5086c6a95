// Period selection, chart frames and the detail dialog in Chromium: what is remembered per screen,
// the range that results, the states a frame shows instead of a chart, gaps for missing values,
// the animation policy and reduced motion.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { startStaticServer, type StaticServer } from "../support/static-server";
import { mount, openWidgets } from "../support/widgets-page";

const harnessDir = inject("harnessDir");
const KEY = "quorvane.vendas.period";

let browser: Browser;
let server: StaticServer;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: harnessDir });
});

afterAll(async () => {
  await server?.close();
});

const localDay = (page: Page, offsetDays = 0) =>
  page.evaluate((offset) => {
    const d = new Date();
    d.setDate(d.getDate() + offset);
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
  }, offsetDays);

const range = async (page: Page) => JSON.parse((await page.locator("[data-range]").textContent())!);
const stored = (page: Page) => page.evaluate((key) => localStorage.getItem(key), KEY);
const pressed = (page: Page, name: string) => page.getByRole("button", { name, exact: true }).getAttribute("aria-pressed");

describe("period selection", () => {
  it.each([
    ["a stored preset text", '{"preset":"15"}', "15 dias", -14],
    ["a stored preset number is ignored", '{"preset":15}', "30 dias", -29],
    ["a broken value is ignored", "{", "30 dias", -29],
  ])("%s", async (_name, value, active, fromOffset) => {
    const { context, page } = await openWidgets(browser, server.origin, { storage: { [KEY]: value } });
    try {
      await mount(page, "period", { storageKey: KEY });
      expect(await pressed(page, active)).toBe("true");
      expect(await range(page)).toEqual({ dateFrom: await localDay(page, fromOffset), dateTo: await localDay(page) });
    } finally {
      await context.close();
    }
  });

  it("stores each choice at once; a range without dates is dropped on reload", async () => {
    const { context, page } = await openWidgets(browser, server.origin);
    try {
      await mount(page, "period", { storageKey: KEY });
      await page.getByRole("button", { name: "7 dias" }).click();
      expect(await stored(page)).toBe('{"preset":"7"}');
      await page.getByRole("button", { name: "Personalizado" }).click();
      expect(await stored(page)).toBe('{"preset":"custom"}');
      // The fields are empty and the screen uses the 30-day window meanwhile.
      expect(await page.getByLabel("De", { exact: true }).inputValue()).toBe("");
      expect(await range(page)).toEqual({ dateFrom: await localDay(page, -29), dateTo: await localDay(page) });

      // Entered backwards: the fields show it as entered, the range is in order.
      await page.getByLabel("De", { exact: true }).fill("2026-02-10");
      expect(await page.getByLabel("Até", { exact: true }).inputValue()).toBe("2026-02-10");
      await page.getByLabel("Até", { exact: true }).fill("2026-02-01");
      expect(await stored(page)).toBe('{"preset":"custom","dateFrom":"2026-02-10","dateTo":"2026-02-01"}');
      expect(await range(page)).toEqual({ dateFrom: "2026-02-01", dateTo: "2026-02-10" });
      expect(await page.getByLabel("De", { exact: true }).inputValue()).toBe("2026-02-10");

      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.widgetsReady === "1");
      await mount(page, "period", { storageKey: KEY });
      expect(await pressed(page, "Personalizado")).toBe("true");
      expect(await range(page)).toEqual({ dateFrom: "2026-02-01", dateTo: "2026-02-10" });

      await page.getByRole("button", { name: "15 dias" }).click();
      await page.getByRole("button", { name: "Personalizado" }).click();
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.widgetsReady === "1");
      await mount(page, "period", { storageKey: KEY });
      expect(await pressed(page, "30 dias")).toBe("true");
    } finally {
      await context.close();
    }
  });

  it("'Hoje' chooses a one-day range and highlights itself; the comparison has its own row", async () => {
    const { context, page } = await openWidgets(browser, server.origin);
    try {
      await mount(page, "period", { storageKey: KEY, comparison: true });
      expect(await pressed(page, "Hoje")).toBe("false");
      await page.getByRole("button", { name: "Hoje" }).click();
      const today = await localDay(page);
      expect(await pressed(page, "Hoje")).toBe("true");
      expect(await pressed(page, "Personalizado")).toBe("true");
      expect(await range(page)).toEqual({ dateFrom: today, dateTo: today });
      expect(await stored(page)).toBe(JSON.stringify({ preset: "custom", dateFrom: today, dateTo: today }));

      expect(await page.getByText("Período B").count()).toBe(0);
      await page.getByRole("button", { name: "Comparar períodos" }).click();
      expect(await pressed(page, "Comparar períodos")).toBe("true");
      const rowB = page.locator("[data-period-b]");
      expect(await rowB.getByText("Período B").count()).toBe(1);
      expect(await rowB.getByRole("button", { name: "Hoje" }).count()).toBe(0);
      await rowB.getByRole("button", { name: "Personalizado" }).click();
      expect(await rowB.getByLabel("De (período B)").count()).toBe(1);
      expect(await rowB.getByLabel("Até (período B)").count()).toBe(1);
      // Period B is its own selection: period A keeps its day.
      expect(await range(page)).toEqual({ dateFrom: today, dateTo: today });
    } finally {
      await context.close();
    }
  });
});

describe("chart frames", () => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await openWidgets(browser, server.origin));
  });
  afterAll(() => context?.close());

  const days = [
    { day: "2026-03-01", a: 10, b: 4 },
    { day: "2026-03-02", a: 12, b: 5 },
    { day: "2026-03-03", a: null, b: 6 },
    { day: "2026-03-04", a: 9, b: 7 },
    { day: "2026-03-05", a: 11, b: 8 },
  ];

  it.each([
    ["line", "Sem dado no período"],
    ["bar", "Sem dado para comparar"],
    ["composition", "Sem dado para compor"],
  ])("a %s frame with no rows shows its empty block, never an empty plot", async (kind, title) => {
    await mount(page, "chart", { kind, data: [] });
    expect(await page.getByRole("heading", { name: title }).count()).toBe(1);
    expect(await page.locator("svg.recharts-surface").count()).toBe(0);
  });

  it("shows the error even when older data exists, and the loading line first", async () => {
    await mount(page, "chart", { kind: "line", data: days, error: { message: "Sem conexão.", status: 502, code: "bad_gateway" } });
    expect(await page.getByText("Não foi possível carregar").count()).toBe(1);
    expect(await page.getByText("Sem conexão.").count()).toBe(1);
    expect(await page.getByText("502 · bad_gateway").count()).toBe(1);
    expect(await page.locator("svg.recharts-surface").count()).toBe(0);
    await mount(page, "chart", { kind: "line", data: days, loading: true, error: { message: "x" } });
    expect(await page.getByRole("status").textContent()).toBe("Carregando…");
  });

  it("breaks a line at a null value instead of drawing zero", async () => {
    await mount(page, "chart", { kind: "line", data: days });
    const curves = page.locator("path.recharts-line-curve");
    await expect.poll(() => curves.count()).toBe(2);
    const paths = await curves.evaluateAll((list) => list.map((p) => p.getAttribute("d") ?? ""));
    const moves = paths.map((d) => (d.match(/M/g) ?? []).length);
    expect(moves).toEqual([2, 1]);
    expect(await page.locator(".recharts-legend-item-text").allTextContents()).toEqual(["Receita", "Custo"]);
    expect(await page.locator(".recharts-legend-item-text > span").first().evaluate((el) => (el as HTMLElement).style.color)).toBe("var(--muted)");
    expect(await page.locator("figure .sr-only").textContent()).toBe("Vendas por dia");
    expect(await page.locator("figure > [aria-hidden=true]").count()).toBe(1);
  });

  it("lays bars along the category axis or across it", async () => {
    await mount(page, "chart", { kind: "bar", data: days });
    await expect.poll(() => page.locator(".recharts-bar-rectangle").count()).toBeGreaterThan(0);
    expect(await page.locator(".recharts-cartesian-grid-horizontal line").count()).toBeGreaterThan(0);
    expect(await page.locator(".recharts-cartesian-grid-vertical line").count()).toBe(0);
    await mount(page, "chart", { kind: "bar-horizontal", data: days });
    await expect.poll(() => page.locator(".recharts-cartesian-grid-vertical line").count()).toBeGreaterThan(0);
    expect(await page.locator(".recharts-cartesian-grid-horizontal line").count()).toBe(0);
    // The categories run down the left axis, 96 px wide, left of every bar.
    const label = (await page.locator("svg text", { hasText: "2026-03-01" }).boundingBox())!;
    const plot = (await page.locator("figure svg.recharts-surface").first().boundingBox())!;
    expect(label.x + label.width).toBeLessThanOrEqual(plot.x + 96);
  });

  it("lists each slice with its value and share", async () => {
    const slices = [
      { key: "a", label: "Frete", value: 10 },
      { key: "b", label: "Comissão", value: 30 },
      { key: "c", label: "Estorno", value: -5 },
    ];
    await mount(page, "chart", { kind: "composition", data: slices });
    const texts = await page.locator("[data-slice]").allTextContents();
    expect(texts.map((t) => t.replaceAll("\u00a0", " "))).toEqual(["FreteR$ 10,00 · 25%", "ComissãoR$ 30,00 · 75%", "Estorno-R$ 5,00 · 0%"]);
    expect(await page.locator("[data-slice] > span:first-child").evaluateAll((dots) => dots.map((d) => (d as HTMLElement).style.backgroundColor))).toEqual([
      "var(--data-1)",
      "var(--data-2)",
      "var(--data-3)",
    ]);
  });

  it.each([
    ["always", [true, true]],
    ["once", [true, false]],
    ["none", [false, false]],
  ])("animation policy %s", async (animation, expected) => {
    await mount(page, "chart", { kind: "line", data: days, animation });
    const first = await page.locator("figure[data-chart]").getAttribute("data-animated");
    await page.locator("[data-rerender]").click();
    await expect.poll(() => page.locator("[data-rerender]").textContent()).toBe("redesenhar 1");
    const second = await page.locator("figure[data-chart]").getAttribute("data-animated");
    expect([first, second]).toEqual(expected.map(String));
  });

  it("never animates when reduced motion is preferred", async () => {
    const reduced = await openWidgets(browser, server.origin, { reducedMotion: "reduce" });
    try {
      await mount(reduced.page, "chart", { kind: "area", data: days, animation: "always" });
      expect(await reduced.page.locator("figure[data-chart]").getAttribute("data-animated")).toBe("false");
      expect(await reduced.page.locator(".recharts-area-area").count()).toBe(2);
    } finally {
      await reduced.context.close();
    }
  });
});

describe("detail dialog", () => {
  it("closes by its button, the overlay and Escape, and scrolls its content", async () => {
    const { context, page } = await openWidgets(browser, server.origin, { viewport: { width: 1000, height: 600 } });
    try {
      await mount(page, "dialog");
      const dialog = page.getByRole("dialog", { name: "Detalhe do pedido" });
      await dialog.waitFor();
      expect(await dialog.getAttribute("aria-describedby")).not.toBeNull();
      const box = (await dialog.boundingBox())!;
      expect(box.height).toBeLessThanOrEqual(600 * 0.85 + 1);
      expect(Math.round(box.width)).toBe(672);
      expect(Math.abs(box.x + box.width / 2 - 500)).toBeLessThan(2);
      // The content scrolls inside the dialog.
      const scroller = dialog.locator("div.overflow-y-auto");
      expect(await scroller.evaluate((el) => el.scrollHeight > el.clientHeight)).toBe(true);

      await page.keyboard.press("Escape");
      await expect.poll(() => page.locator("[data-closes]").textContent()).toBe("1");
      await expect.poll(() => dialog.count()).toBe(0);

      await page.locator("[data-open]").click();
      await page.getByRole("button", { name: "Fechar" }).click();
      await expect.poll(() => page.locator("[data-closes]").textContent()).toBe("2");

      await page.locator("[data-open]").click();
      await dialog.waitFor();
      await page.mouse.click(10, 10);
      await expect.poll(() => page.locator("[data-closes]").textContent()).toBe("3");
    } finally {
      await context.close();
    }
  });
});
