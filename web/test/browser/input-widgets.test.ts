// The agent panel composer and the hover card in Chromium, driven from the keyboard and pointer.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { startStaticServer, type StaticServer } from "../support/static-server";
import { mount, openWidgets } from "../support/widgets-page";

const harnessDir = inject("harnessDir");

let browser: Browser;
let server: StaticServer;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: harnessDir });
  ({ context, page } = await openWidgets(browser, server.origin));
});

afterAll(async () => {
  await context?.close();
  await server?.close();
});

const sent = async () => JSON.parse((await page.locator("[data-sent]").textContent())!);

describe("agent panel composer", () => {
  it("sends the trimmed text on Enter, breaks the line on Shift+Enter, ignores blanks", async () => {
    await mount(page, "composer");
    const field = page.getByPlaceholder("Pergunte sobre o que você está vendo… (Enter envia)");
    await field.fill("   ");
    await field.press("Enter");
    expect(await sent()).toEqual([]);
    await field.fill("  primeira linha");
    await field.press("Shift+Enter");
    await field.pressSequentially("segunda  ");
    expect(await field.inputValue()).toBe("  primeira linha\nsegunda  ");
    await field.press("Enter");
    expect(await sent()).toEqual(["primeira linha\nsegunda"]);
    expect(await field.inputValue()).toBe("");
    const button = page.getByRole("button", { name: "Enviar pergunta" });
    expect(await button.getAttribute("title")).toBe("Enviar (Enter)");
    await field.fill("pelo botão");
    await button.click();
    expect(await sent()).toEqual(["primeira linha\nsegunda", "pelo botão"]);
  });

  it("sends nothing while disabled", async () => {
    await mount(page, "composer", { disabled: true });
    const field = page.getByPlaceholder("Pergunte sobre o que você está vendo… (Enter envia)");
    await field.fill("pergunta");
    await field.press("Enter");
    expect(await sent()).toEqual([]);
    expect(await field.inputValue()).toBe("pergunta");
  });

  it("grows with its text up to 8 rem", async () => {
    await mount(page, "composer");
    const field = page.getByPlaceholder("Pergunte sobre o que você está vendo… (Enter envia)");
    const empty = (await field.boundingBox())!.height;
    await field.fill("a\nb\nc");
    const three = (await field.boundingBox())!.height;
    await field.fill(Array.from({ length: 30 }, (_, i) => `linha ${i}`).join("\n"));
    const many = (await field.boundingBox())!.height;
    expect(three).toBeGreaterThan(empty);
    expect(many).toBeLessThanOrEqual(128);
    expect(many).toBeGreaterThan(three);
  });
});

describe("hover card", () => {
  it("shows on focus and hover, is the trigger's description, and hides on Escape and blur", async () => {
    await mount(page, "hover");
    const trigger = page.getByRole("button", { name: "gatilho" });
    const card = page.getByRole("tooltip");
    expect(await card.count()).toBe(0);
    expect(await trigger.getAttribute("aria-describedby")).toBeNull();

    await trigger.focus();
    await card.waitFor();
    expect(await trigger.getAttribute("aria-describedby")).toBe(await card.getAttribute("id"));
    expect(await card.innerText()).toContain("linha 1\nlinha 2");
    expect(await card.getByText("R$ 10").count()).toBe(1);
    const [cardBox, triggerBox] = [(await card.boundingBox())!, (await trigger.boundingBox())!];
    expect(cardBox.y + cardBox.height).toBeLessThanOrEqual(triggerBox.y);
    expect(cardBox.width).toBeLessThanOrEqual(256);

    await page.keyboard.press("Escape");
    expect(await card.count()).toBe(0);
    expect(await trigger.getAttribute("aria-describedby")).toBeNull();

    await trigger.hover();
    await card.waitFor();
    await page.mouse.move(0, 0);
    await expect.poll(() => card.count()).toBe(0);

    // Leaving by the keyboard hides it; coming back shows it again.
    await page.getByRole("button", { name: "depois" }).focus();
    await page.keyboard.press("Shift+Tab");
    await card.waitFor();
    await page.keyboard.press("Tab");
    await expect.poll(() => card.count()).toBe(0);
  });
});
