// Sign-in and sign-up in Chromium: the browser edition against the stand-in panel server, the
// desktop window with the stand-in bridge under the shell's kind of policy, and the background.
import { createHash, randomBytes } from "node:crypto";
import type { BrowserContext, Page } from "playwright-core";
import { inject } from "vitest";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, throughRetries } from "../support/fixture";
import { startStaticServer } from "../support/static-server";
import { bridgeCalls } from "../support/widgets-page";

const PANEL_ORIGIN = "https://app.quorvane.com.br";
// The desktop shell's policy: no connection of the page's own, so the sign-up request fails.
const DESKTOP_POLICY = "default-src 'self'; connect-src 'none'; img-src 'self' data:; style-src 'self'";

interface OpenOptions {
  bridge?: FakeBridgeScript;
  reducedMotion?: "reduce" | "no-preference";
  storage?: Record<string, string>;
  colorScheme?: "light" | "dark";
  // Runs in the page just before the screens mount.
  beforeMount?: () => void;
}

const it = base
  // The harness pages as the desktop shell serves them, under its kind of policy.
  .extend("desktopServer", { scope: "worker" }, async ({}, { onCleanup }) => {
    const server = await startStaticServer({ root: inject("harnessDir"), policyFor: () => DESKTOP_POLICY });
    onCleanup(() => server.close());
    return server;
  })
  .extend("open", async ({ openPage, desktopServer }) => async (path: string, options: OpenOptions = {}) => {
    const opened = await openPage({
      path,
      bridge: options.bridge,
      storage: options.storage,
      server: options.bridge ? desktopServer : undefined,
      context: { viewport: { width: 1280, height: 800 }, reducedMotion: options.reducedMotion ?? "reduce", colorScheme: options.colorScheme ?? "light" },
    });
    if (options.beforeMount) await opened.page.evaluate(options.beforeMount);
    await opened.page.evaluate(() => window.qv.signIn.mount());
    await opened.page.locator("[data-login-card]").waitFor();
    return opened;
  })
  // The stand-in's own pending tokens are 24 characters, shorter than the page accepts as a
  // challenge: give it one of 32 for bruno, with the pending cookie a browser would hold.
  .extend("challengeWithLongToken", async ({ panel, harness }) => async (context: BrowserContext): Promise<string> => {
    const token = randomBytes(24).toString("base64url");
    const now = new Date().toISOString();
    const expiresAt = new Date(Date.now() + 600_000).toISOString();
    panel.state.sessions.set(token, {
      id: "pend-long",
      tokenHash: createHash("sha256").update(token).digest("hex"),
      userId: "user-bruno",
      userAgent: "",
      createdAt: now,
      lastSeenAt: now,
      expiresAt,
      pending: true,
    });
    panel.failOn("POST", "/api/desktop/session", {
      status: 200,
      times: 1,
      body: {
        mfaRequired: true,
        sessionToken: token,
        expiresAt,
        user: { id: "user-bruno", displayName: "Bruno Reis" },
        consultancy: { id: "cons-1", name: "Consultoria Aurora" },
      },
    });
    await context.addCookies([{ name: "quorvane_pending", value: token, url: harness.server.origin }]);
    return token;
  });

const field = (page: Page, label: string) => page.getByLabel(label, { exact: true });
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const errorLine = (page: Page) => page.locator("[data-error-line]");

async function fillCredentials(page: Page, username: string, password: string) {
  await field(page, "Workspace").fill("aurora");
  await field(page, "Usuário").fill(username);
  await field(page, "Senha").fill(password);
}

const panelBodies = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "POST" && r.path === path).map((r) => r.body);

describe("sign-in in a browser", () => {
  it("signs in without a code, clears the last user's keys but not the theme, and offers sign-up", async ({ open, panel }) => {
    const { page, errors } = await open("/login", { storage: { "quorvane.active-account": "acc-2", "quorvane.theme": "light" } });
    expect(await field(page, "Workspace").evaluate((el) => el === document.activeElement)).toBe(true);
    await page.getByRole("link", { name: "Criar conta" }).waitFor();
    await fillCredentials(page, "ana", "senha-da-ana");
    await button(page, "Entrar").click();
    await page.locator('[data-screen="home"]', { hasText: "Ana Lima" }).waitFor();
    expect(await page.evaluate(() => location.pathname)).toBe("/");
    expect(panelBodies(panel, "/api/desktop/session")).toEqual([{ workspace: "aurora", username: "ana", password: "senha-da-ana" }]);
    expect(await page.evaluate(() => [localStorage.getItem("quorvane.active-account"), localStorage.getItem("quorvane.theme")])).toEqual([null, "light"]);
    expect(await page.evaluate(() => window.qv.signIn.published)).toEqual(expect.arrayContaining(["focus", "submit", "accept"]));
    expect(errors).toEqual([]);
  });

  it("wrong credentials show the server's text and keep the password", async ({ open }) => {
    const { page } = await open("/login");
    await fillCredentials(page, "ana", "errada");
    await button(page, "Entrar").click();
    await errorLine(page).filter({ hasText: "Workspace, usuário ou senha incorretos." }).waitFor();
    expect(await field(page, "Senha").inputValue()).toBe("errada");
    expect(await button(page, "Entrar").isEnabled()).toBe(true);
    expect(await page.evaluate(() => window.qv.signIn.published.at(-1))).toBe("reject");
  });

  it("shows the button as running while the sign-in is on its way", async ({ open, panel }) => {
    const release = panel.holdOn("POST", "/api/desktop/session");
    const { page } = await open("/login");
    await fillCredentials(page, "ana", "senha-da-ana");
    await button(page, "Entrar").click();
    const running = button(page, "Entrando…");
    await running.waitFor();
    expect(await running.isDisabled()).toBe(true);
    await field(page, "Senha").press("Enter");
    release();
    await page.locator('[data-screen="home"]').waitFor();
    expect(panelBodies(panel, "/api/desktop/session")).toHaveLength(1);
  });

  it("signs in with the verification code", async ({ open, panel, challengeWithLongToken }) => {
    const { context, page } = await open("/login");
    await challengeWithLongToken(context);
    await fillCredentials(page, "bruno", "senha-do-bruno");
    await button(page, "Entrar").click();
    await page.getByRole("heading", { name: "Verificação em duas etapas" }).waitFor();
    const code = field(page, "Código");
    expect(await code.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await code.evaluate((el: HTMLInputElement) => [el.autocomplete, el.inputMode, el.maxLength])).toEqual(["one-time-code", "numeric", 20]);
    await code.fill("123456");
    await button(page, "Confirmar").click();
    await page.locator('[data-screen="home"]', { hasText: "Bruno Reis" }).waitFor();
    const [verify] = panelBodies(panel, "/api/desktop/session/totp");
    expect(verify).toEqual({ code: "123456" });
  });

  it("a wrong code empties the field and keeps the challenge for the next code", async ({ open, panel, challengeWithLongToken }) => {
    const { context, page } = await open("/login");
    await challengeWithLongToken(context);
    await fillCredentials(page, "bruno", "senha-do-bruno");
    await button(page, "Entrar").click();
    const code = field(page, "Código");
    await code.fill("000000");
    await code.press("Enter");
    await errorLine(page).filter({ hasText: "Código inválido." }).waitFor();
    expect(await code.inputValue()).toBe("");
    await code.fill("123456");
    await button(page, "Confirmar").click();
    await page.locator('[data-screen="home"]').waitFor();
    expect(panelBodies(panel, "/api/desktop/session/totp").map((b) => (b as { code: string }).code)).toEqual(["000000", "123456"]);
  });

  it("Voltar after a failed code keeps workspace and user, with the password empty", async ({ open, challengeWithLongToken }) => {
    const { context, page } = await open("/login");
    await challengeWithLongToken(context);
    await fillCredentials(page, "bruno", "senha-do-bruno");
    await button(page, "Entrar").click();
    await field(page, "Código").fill("999999");
    await button(page, "Confirmar").click();
    await errorLine(page).filter({ hasText: "Código inválido." }).waitFor();
    await button(page, "Voltar").click();
    await page.getByRole("heading", { name: "Entrar no Quorvane" }).waitFor();
    expect(await Promise.all(["Workspace", "Usuário", "Senha"].map((l) => field(page, l).inputValue()))).toEqual(["aurora", "bruno", ""]);
    expect(await errorLine(page).count()).toBe(0);
  });

  it("a blank code cannot be submitted; an inner blank is sent as typed", async ({ open, panel, challengeWithLongToken }) => {
    const { context, page } = await open("/login");
    await challengeWithLongToken(context);
    await fillCredentials(page, "bruno", "senha-do-bruno");
    await button(page, "Entrar").click();
    const code = field(page, "Código");
    await code.fill("   ");
    expect(await button(page, "Confirmar").isDisabled()).toBe(true);
    await code.press("Enter");
    await page.waitForTimeout(200);
    expect(panelBodies(panel, "/api/desktop/session/totp")).toEqual([]);
    await code.fill("123 456");
    await button(page, "Confirmar").click();
    await errorLine(page).waitFor();
    expect(panelBodies(panel, "/api/desktop/session/totp")).toEqual([{ code: "123 456" }]);
  });

  it("a challenge with a 31-character token is shown as a plain failure", async ({ open, panel }) => {
    panel.failOn("POST", "/api/desktop/session", {
      status: 200,
      times: 1,
      body: { mfaRequired: true, sessionToken: "x".repeat(31), expiresAt: "2026-12-16T12:00:00Z", user: { id: "user-bruno" }, consultancy: { id: "cons-1" } },
    });
    const { page } = await open("/login");
    await fillCredentials(page, "bruno", "senha-do-bruno");
    await button(page, "Entrar").click();
    await errorLine(page).filter({ hasText: "Verificação em duas etapas necessária." }).waitFor();
    expect(await page.getByRole("heading", { name: "Entrar no Quorvane" }).count()).toBe(1);
    expect(await field(page, "Senha").inputValue()).toBe("senha-do-bruno");
  });

  it("under reduced motion the card does not shake after a failure", async ({ open }) => {
    const { page } = await open("/login", { reducedMotion: "reduce" });
    await fillCredentials(page, "ana", "errada");
    await button(page, "Entrar").click();
    await errorLine(page).waitFor();
    const transforms = await page.evaluate(async () => {
      const card = document.querySelector<HTMLElement>("[data-login-card]")!;
      const seen: string[] = [];
      for (let i = 0; i < 12; i++) {
        seen.push(getComputedStyle(card).transform);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return seen;
    });
    expect(new Set(transforms)).toEqual(new Set(["none"]));
  });

  it("shakes the card after a failure when motion is allowed", async ({ open }) => {
    const { page } = await open("/login", { reducedMotion: "no-preference" });
    // The card shakes as it opens too: watch for the next shake once that one has ended and left
    // its last frame on the card.
    await page.waitForFunction(() => {
      const card = document.querySelector<HTMLElement>("[data-login-card]")!;
      return card.style.transform !== "" && card.getAnimations().length === 0;
    });
    await fillCredentials(page, "ana", "errada");
    // The shake lasts a fraction of a second, and a busy machine can draw no frame inside it. With
    // the page's clock held and moved a frame at a time, the shake spans its frames however slow
    // the machine is.
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1_000));
    // The answer may take a while on a busy machine: the frames are stepped once it is in.
    const answered = page.waitForResponse((response) => response.request().method() === "POST" && new URL(response.url()).pathname.startsWith("/api/"));
    await button(page, "Entrar").click();
    await answered;
    const shifted = () =>
      page.evaluate(() => {
        const t = getComputedStyle(document.querySelector<HTMLElement>("[data-login-card]")!).transform;
        return t !== "none" && new DOMMatrix(t).m41 !== 0;
      });
    await expect
      .poll(async () => {
        await page.clock.runFor(16);
        return shifted();
      })
      .toBe(true);
    await page.clock.resume();
  });
});

describe("sign-in on the desktop", () => {
  const token = "t".repeat(40);
  const bridge: FakeBridgeScript = {
    answers: {
      desktop_login: {
        err: {
          message: "Verificação em duas etapas necessária.",
          code: "mfa_required",
          details: { sessionToken: token, expiresAt: "2026-12-16T12:00:00Z", user: { id: "user-bruno" }, consultancy: { id: "cons-1" } },
        },
      },
      desktop_totp_verify: { ok: { sessionToken: "final", user: { id: "user-bruno" } } },
      desktop_api: { ok: { user: { id: "user-bruno", role: "admin", displayName: "Bruno Reis" }, consultancy: { name: "Aurora" }, totpEnrollmentRequired: false } },
      open_external_url: { ok: null },
    },
  };

  it("passes the panel's origin, the credentials as typed and the pending token to the commands", async ({ open }) => {
    const { page, errors } = await open("/login", { bridge });
    await fillCredentials(page, " bruno ", " senha com espaços ");
    await button(page, "Entrar").click();
    await field(page, "Código").fill(" 12345678 ");
    await button(page, "Confirmar").click();
    await page.locator('[data-screen="home"]', { hasText: "Bruno Reis" }).waitFor();
    const calls = (await bridgeCalls(page)).filter((c) => c.cmd.startsWith("desktop_login") || c.cmd === "desktop_totp_verify");
    expect(calls).toEqual([
      { cmd: "desktop_login", args: { server: PANEL_ORIGIN, workspace: "aurora", username: " bruno ", password: " senha com espaços " } },
      { cmd: "desktop_totp_verify", args: { server: PANEL_ORIGIN, sessionToken: token, code: " 12345678 " } },
    ]);
    expect(errors).toEqual([]);
  });

  it("hides Criar conta, since the policy blocks the sign-up request", async ({ open }) => {
    const { page } = await open("/login", { bridge });
    await page.waitForFunction(() => {
      const state = window.qv.app.queryClient.getQueryState(["signup", "availability"]);
      return state?.status === "error";
    });
    expect(await page.getByRole("link", { name: "Criar conta" }).count()).toBe(0);
  });

  it("opens password recovery on the panel's site through the system browser", async ({ open }) => {
    const { page } = await open("/login", { bridge });
    await button(page, "Esqueci minha senha").click();
    await page.waitForFunction(() => (window as unknown as { __fakeBridgeCalls: { cmd: string }[] }).__fakeBridgeCalls.some((c) => c.cmd === "open_external_url"));
    const calls = (await bridgeCalls(page)).filter((c) => c.cmd === "open_external_url");
    expect(calls).toEqual([{ cmd: "open_external_url", args: { url: `${PANEL_ORIGIN}/forgot-password` } }]);
  });
});

const PLANS = {
  plans: [
    { planCode: "solo", label: "Solo", prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 19900 }] },
    {
      planCode: "equipe",
      label: "Equipe",
      prices: [
        { billingCycle: "monthly", paymentMethod: "pix", priceCents: 45900 },
        { billingCycle: "monthly", paymentMethod: "card", priceCents: 49900 },
        { billingCycle: "annual", paymentMethod: "card", priceCents: 499000 },
      ],
    },
  ],
};

async function fillSignup(page: Page) {
  await field(page, "Nome da empresa/consultoria").fill("Consultoria Boreal");
  await field(page, "Seu nome").fill("Dora Nunes");
  await field(page, "CPF ou CNPJ").fill("12.345.678/0001-90");
  await field(page, "E-mail").fill("dora@boreal.com.br");
  await field(page, "Senha (mínimo 12 caracteres)").fill("uma-senha-longa");
}

describe("sign-up", () => {
  it("chooses plan, cycle and method, sends the registration and shows the server's message", async ({ open, panel }) => {
    panel.failOn("GET", "/api/signup/plans", { status: 200, body: PLANS });
    panel.failOn("POST", "/api/signup", { status: 201, body: { message: "Enviamos um link para dora@boreal.com.br." } });
    const { page, errors } = await open("/signup");
    const priceLine = page.locator("[data-price-line]");
    await priceLine.waitFor();
    expect(await priceLine.textContent()).toBe("Pix, R$\u00a0199,00/mês.");
    expect(await page.getByLabel("Ciclo de cobrança").count()).toBe(0);
    expect(await page.getByLabel("Forma de pagamento").count()).toBe(0);
    await page.getByLabel("Plano").selectOption("equipe");
    await page.getByLabel("Forma de pagamento").selectOption("card");
    expect(await priceLine.textContent()).toBe("Cartão, R$\u00a0499,00/mês.");
    await page.getByLabel("Ciclo de cobrança").selectOption("annual");
    expect(await page.getByLabel("Forma de pagamento").count()).toBe(0);
    expect(await priceLine.textContent()).toBe("Cartão, R$\u00a04.990,00/ano.");
    await fillSignup(page);
    await button(page, "Criar conta").click();
    await page.getByRole("heading", { name: "Quase lá" }).waitFor();
    expect(await page.getByText("Enviamos um link para dora@boreal.com.br.").count()).toBe(1);
    expect(panelBodies(panel, "/api/signup")).toEqual([
      {
        email: "dora@boreal.com.br",
        password: "uma-senha-longa",
        companyName: "Consultoria Boreal",
        ownerDisplayName: "Dora Nunes",
        document: "12.345.678/0001-90",
        planCode: "equipe",
        billingCycle: "annual",
        paymentMethod: "card",
      },
    ]);
    const signup = panel.requests.find((r) => r.path === "/api/signup")!;
    expect(signup.headers["x-quorvane-admin"]).toBeUndefined();
    await page.getByRole("link", { name: "Voltar ao login" }).click();
    await page.getByRole("heading", { name: "Entrar no Quorvane" }).waitFor();
    expect(errors).toEqual([]);
  });

  it.for<[Record<string, string>, string]>([
    [{ code: "invalid_input", message: "email: formato" }, "Confira os campos preenchidos — algum deles não passou na validação."],
    [{ code: "document_invalid", message: "CNPJ com dígito verificador errado." }, "CNPJ com dígito verificador errado."],
    [{}, "Não foi possível concluir o cadastro. Tente de novo em instantes."],
  ])("a refused registration (%j) shows %j and keeps the form", async ([body, text], { open, panel }) => {
    panel.failOn("GET", "/api/signup/plans", { status: 200, body: PLANS });
    panel.failOn("POST", "/api/signup", { status: 400, body });
    const { page } = await open("/signup");
    await page.locator("[data-price-line]").waitFor();
    await fillSignup(page);
    await button(page, "Criar conta").click();
    await errorLine(page).filter({ hasText: text }).waitFor();
    expect(await field(page, "E-mail").inputValue()).toBe("dora@boreal.com.br");
  });

  it("plans that fail to load offer a retry; an empty list says so and blocks the submit", async ({ open, panel }) => {
    panel.failOn("GET", "/api/signup/plans", { status: 503, times: 4 });
    const { page } = await open("/signup");
    await throughRetries(page, page.getByText("Não foi possível carregar os planos."));
    expect(await button(page, "Criar conta").isDisabled()).toBe(true);
    panel.failOn("GET", "/api/signup/plans", { status: 200, body: { plans: [] } });
    await button(page, "Tentar de novo").click();
    await page.getByText("Nenhum plano disponível para cadastro no momento.").waitFor();
    expect(await button(page, "Criar conta").isDisabled()).toBe(true);
  });
});

describe("background", () => {
  const stillMarkup = (page: Page) => page.locator("[data-still-picture]").evaluate((svg) => svg.outerHTML);

  it("under reduced motion is the still picture, the same at every start", async ({ open }) => {
    const first = await open("/login", { reducedMotion: "reduce" });
    const second = await open("/login", { reducedMotion: "reduce" });
    const signup = await open("/signup", { reducedMotion: "reduce" });
    expect(await first.page.locator("[data-background]").getAttribute("data-background")).toBe("still");
    expect(await first.page.locator("[data-scene-canvas]").count()).toBe(0);
    const markup = await stillMarkup(first.page);
    expect(await stillMarkup(signup.page)).toBe(markup);
    const svg = first.page.locator("[data-still-picture]");
    expect(await svg.locator("[data-edges] line").count()).toBe(102);
    expect(await svg.locator("[data-nodes] rect").count()).toBe(74);
    expect(await svg.locator("[data-accent]").count()).toBe(1);
    expect(await stillMarkup(second.page)).toBe(markup);
  });

  it("follows the theme class for its logo and colours", async ({ open }) => {
    const { page } = await open("/login", { reducedMotion: "reduce" });
    const svg = page.locator("[data-still-picture]");
    const logo = svg.locator("[data-logo]");
    const lightLogo = await logo.getAttribute("href");
    const stroke = () => svg.locator("[data-edges] line").first().evaluate((line) => getComputedStyle(line).stroke);
    const lightStroke = await stroke();
    await page.evaluate(() => window.qv.signIn.applyTheme("dark"));
    await page.waitForFunction(() => document.querySelector("[data-still-picture]")?.getAttribute("data-theme") === "dark");
    expect(await logo.getAttribute("href")).not.toBe(lightLogo);
    expect(await logo.getAttribute("href")).toContain("light");
    expect(await stroke()).not.toBe(lightStroke);
  });

  it("without reduced motion draws the animated scene over WebGL2", async ({ open, skip }) => {
    const { page, errors } = await open("/login", { reducedMotion: "no-preference" });
    const webgl2 = await page.evaluate(() => document.createElement("canvas").getContext("webgl2") !== null);
    if (!webgl2) {
      skip("WebGL2 does not come up in this headless Chromium");
      return;
    }
    await page.waitForFunction(() => document.querySelector("[data-background]")?.getAttribute("data-animated-state") === "running");
    expect(await page.locator("[data-still-picture]").count()).toBe(0);
    await page.waitForTimeout(2_800);
    const shot = await page.locator("[data-scene-canvas]").screenshot();
    const blank = await page.locator("[data-background] > div").first().screenshot();
    expect(shot.equals(blank)).toBe(false);
    expect(errors).toEqual([]);
  });

  it("falls back to the still picture, with its console text, when a colour token is empty", async ({ open, skip }) => {
    const { page, logs } = await open("/login", {
      reducedMotion: "no-preference",
      beforeMount: () => document.documentElement.style.setProperty("--mesh-line", " "),
    });
    if (!(await page.evaluate(() => document.createElement("canvas").getContext("webgl2") !== null))) {
      skip("WebGL2 does not come up in this headless Chromium");
      return;
    }
    await page.waitForFunction(() => document.querySelector("[data-background]")?.getAttribute("data-animated-state") === "failed");
    expect(await page.locator("[data-still-picture]").count()).toBe(1);
    expect(await page.locator("[data-scene-canvas]").count()).toBe(0);
    const line = logs.find((text) => text.startsWith("[login-choreography] composição animada falhou, caindo para estática:"));
    expect(line).toContain("Token de cor vazio (login-choreography): a cena não pode inventar hex");
  });
});
