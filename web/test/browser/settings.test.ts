// The settings screen in Chromium against the stand-in panel server: its sections, appearance,
// the open sessions with ending one and the others, the password change, the verification-code
// enrolment in both modes, sign-out and the legal links.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";

const FIREFOX_LINUX = "Mozilla/5.0 (X11; Linux x86_64; rv:133.0) Gecko/20100101 Firefox/133.0";
const CHROME_WINDOWS = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36";

interface OpenOptions {
  user?: FixtureUser;
  bridge?: FakeBridgeScript;
}

const it = base
  .extend("open", async ({ openPage }) => async (path: string, options: OpenOptions = {}) => {
    const opened = await openPage({ path, user: options.user ?? null, bridge: options.bridge, context: { reducedMotion: "reduce", userAgent: FIREFOX_LINUX } });
    await opened.page.evaluate(() => window.qv.settings.mount());
    return opened;
  })
  // A session of the same user opened elsewhere, with its own user agent.
  .extend("signInElsewhere", async ({ harness }) => async (userAgent: string, username = "ana", password = "senha-da-ana") => {
    const response = await fetch(harness.server.origin + "/api/desktop/session", {
      method: "POST",
      headers: { "Content-Type": "application/json", "User-Agent": userAgent },
      body: JSON.stringify({ workspace: "aurora", username, password }),
    });
    expect(response.status).toBe(200);
  });

const toasts = (page: Page) => page.evaluate(() => window.qv.settings.toasts());
const section = (page: Page, id: string) => page.locator(`[data-settings-section="${id}"]`);
const apiCalls = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

describe("settings screen", () => {
  it("shows its sections in order and who is signed in", async ({ open }) => {
    const { page, errors } = await open("/configuracoes", { user: "ana" });
    const conta = section(page, "conta");
    await conta.getByText("Ana Lima (ana)").waitFor();
    expect(await page.locator("[data-nav-key=configuracoes] h1").textContent()).toBe("Configurações");
    expect(await page.locator("[data-settings-section] > h2").allTextContents()).toEqual([
      "Aparência",
      "Conta e sessão",
      "Sessões abertas",
      "Segurança",
      "Aplicativo",
      "Sobre e legal",
    ]);
    expect(await conta.locator("dd").allTextContents()).toEqual(["Ana Lima (ana)", "Consultoria Aurora", "Proprietário"]);
    // In a browser: the note's version and the download page, no update check.
    const app = section(page, "aplicativo");
    expect(await app.locator("[data-installed-version]").textContent()).toBe("5.10.1");
    expect(await app.getByRole("link", { name: "Baixar o app para Windows" }).getAttribute("href")).toBe("/baixar");
    expect(await app.getByRole("button", { name: "Verificar atualização" }).count()).toBe(0);
    await app.getByRole("link", { name: "Novidades da versão" }).click();
    await page.locator("[data-screen=novidades]").waitFor();
    expect(errors).toEqual([]);
  });

  it("shows dashes while nobody is signed in", async ({ open }) => {
    const { page } = await open("/configuracoes");
    await section(page, "sessoes").locator('[role="alert"]').waitFor();
    expect(await section(page, "conta").locator("dd").allTextContents()).toEqual(["—", "—", "—"]);
    expect(await section(page, "sessoes").innerText()).toContain("Sessão expirada. Entre novamente.");
  });

  it("applies the theme and the zoom level it is given", async ({ open }) => {
    const { page } = await open("/configuracoes", { bridge: { answers: {} } });
    const look = section(page, "aparencia");
    await look.getByRole("button", { name: "Escuro" }).click();
    expect(await page.evaluate(() => document.documentElement.classList.contains("dark"))).toBe(true);
    expect(await look.getByRole("button", { name: "Escuro" }).getAttribute("aria-pressed")).toBe("true");
    expect(await look.getByRole("button", { name: "Claro" }).getAttribute("aria-pressed")).toBe("false");
    const zoomButtons = look.getByRole("group", { name: "Zoom da interface" }).getByRole("button");
    expect(await zoomButtons.allInnerTexts()).toEqual(["Compacto90%", "Normal100%", "Confortável115%", "Espaçoso125%", "Grande150%", "Muito grande175%", "Máximo200%"].map((t) => expect.stringMatching(t.replace(/(\d+%)/, "\\s*$1"))));
    await look.getByRole("button", { name: /^Grande/ }).click();
    await look.locator('button[aria-pressed="true"]', { hasText: "Grande" }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.zoom"))).toBe("large");
    // The window's zoom is asked for after the choice is drawn.
    const zoomCalls = () =>
      page.evaluate(() =>
        (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "plugin:webview|set_webview_zoom"),
      );
    await expect.poll(zoomCalls).toEqual([{ cmd: "plugin:webview|set_webview_zoom", args: { value: 1.5 } }]);
  });

  it("signs out after asking", async ({ open, panel }) => {
    const { page } = await open("/configuracoes", { user: "ana" });
    const conta = section(page, "conta");
    await conta.getByText("Ana Lima (ana)").waitFor();
    await conta.getByRole("button", { name: "Sair" }).click();
    await conta.getByText("Encerrar a sessão neste computador?").waitFor();
    await conta.getByRole("button", { name: "Cancelar" }).click();
    expect(await conta.getByText("Encerrar a sessão neste computador?").count()).toBe(0);
    await conta.getByRole("button", { name: "Sair" }).click();
    await conta.getByRole("button", { name: "Confirmar saída" }).click();
    await page.locator("[data-screen=login]").waitFor();
    expect(apiCalls(panel, "DELETE", "/api/desktop/session")).toHaveLength(1);
  });

  it("opens the legal pages on the panel's site", async ({ open }) => {
    const { page } = await open("/configuracoes", { bridge: { answers: { open_external_url: { err: "recusado" } } } });
    const legal = section(page, "legal");
    for (const name of ["Privacidade", "Termos de Uso", "Exclusão de Dados"]) await legal.getByRole("button", { name }).click();
    await page.waitForFunction(() => (window as unknown as { __fakeBridgeCalls: { cmd: string }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "open_external_url").length === 3);
    const opened = await page.evaluate(() =>
      (window as unknown as { __fakeBridgeCalls: { cmd: string; args: { url: string } }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "open_external_url").map((c) => c.args.url),
    );
    expect(opened).toEqual(["https://app.quorvane.com.br/privacy", "https://app.quorvane.com.br/terms", "https://app.quorvane.com.br/data-deletion"]);
    // A refusal is ignored.
    expect(await toasts(page)).toEqual([]);
  });
});

describe("open sessions", () => {
  it("lists the sessions with their devices and times, and ends one and then the others", async ({ open, panel, signInElsewhere }) => {
    await signInElsewhere("Quorvane Desktop/5.10.1");
    await signInElsewhere(CHROME_WINDOWS);
    await signInElsewhere("Quorvane Desktop/5.10.1", "carla", "senha-da-carla");
    const { page, errors } = await open("/configuracoes", { user: "ana" });
    const list = section(page, "sessoes");
    const rows = list.locator("[data-session]");
    await rows.nth(2).waitFor();
    expect(await rows.count()).toBe(3);
    expect(await rows.locator("[data-device]").allTextContents()).toEqual(["Quorvane Desktop 5.10.1", "Chrome no Windows", "Firefox no Linux"]);
    const current = list.locator("[data-session][data-current]");
    expect(await current.textContent()).toContain("Esta sessão");
    expect(await current.innerText()).toContain("É a sessão deste computador. Para encerrá-la, use o botão “Sair” em Conta e sessão.");
    expect(await current.getByRole("button").count()).toBe(0);
    expect(await current.locator("[data-time]").allTextContents()).toEqual([
      expect.stringMatching(/^Última atividade: \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}$/),
      expect.stringMatching(/^Aberta em: /),
      expect.stringMatching(/^Expira em: /),
    ]);
    expect(await list.locator("[data-revoke-others]").innerText()).toContain("2 outras sessões além desta.");

    const desktop = rows.filter({ hasText: "Quorvane Desktop 5.10.1" });
    const hash = await desktop.getAttribute("data-session");
    await desktop.getByRole("button", { name: "Encerrar esta sessão" }).click();
    await desktop
      .getByText(
        "Encerrar a sessão de Quorvane Desktop 5.10.1? Quem estiver com o Quorvane aberto nesse dispositivo é desconectado na hora e precisa entrar de novo — não há como reabrir a sessão por aqui.",
      )
      .waitFor();
    await desktop.getByRole("button", { name: "Confirmar encerramento" }).click();
    await list.locator("[data-revoke-others]").getByText("1 outra sessão além desta.").waitFor();
    expect(await rows.count()).toBe(2);
    expect(apiCalls(panel, "DELETE", `/api/admin/me/sessions/${hash}`)).toHaveLength(1);
    expect(await toasts(page)).toEqual([{ tone: "success", message: "Sessão encerrada.", detail: "Quorvane Desktop 5.10.1 foi desconectado." }]);

    const others = list.locator("[data-revoke-others]");
    await others.getByRole("button", { name: "Encerrar as outras sessões" }).click();
    await others
      .getByText(
        "Encerrar 1 outra sessão? Quem estiver com o Quorvane aberto nesses dispositivos é desconectado na hora e precisa entrar de novo. Esta sessão, a deste computador, continua aberta.",
      )
      .waitFor();
    await others.getByRole("button", { name: "Confirmar encerramento" }).click();
    await others.waitFor({ state: "detached" });
    expect(await rows.count()).toBe(1);
    expect((await toasts(page)).at(-1)).toEqual({ tone: "success", message: "Outras sessões encerradas.", detail: "1 outra sessão encerrada. Esta continua aberta." });
    // Carla's session is hers, not Ana's.
    expect([...panel.state.sessions.values()].filter((s) => s.userId === "user-carla")).toHaveLength(1);
    expect(errors).toEqual([]);
  });

  it("shows a failed ending under its question, and times the server did not give or gave unreadable", async ({ open, panel, signInElsewhere }) => {
    await signInElsewhere(CHROME_WINDOWS);
    for (const session of panel.state.sessions.values()) {
      session.createdAt = "ontem à tarde";
      session.expiresAt = null as unknown as string;
    }
    const { page } = await open("/configuracoes", { user: "ana" });
    const other = section(page, "sessoes").locator("[data-session]:not([data-current])");
    await other.waitFor();
    expect(await other.locator("[data-time]").allTextContents()).toEqual([
      expect.stringMatching(/^Última atividade: /),
      "O servidor informou quando foi aberta num formato que não dá para ler.",
      "O servidor não informou quando expira desta sessão.",
    ]);
    expect(await other.locator('[data-time="expiresAt"]').evaluate((el) => getComputedStyle(el).fontStyle)).toBe("italic");
    const hash = await other.getAttribute("data-session");
    panel.failOn("DELETE", `/api/admin/me/sessions/${hash}`, { status: 409, body: { message: "A sessão mudou de dono.", code: "conflict" }, times: 1 });
    await other.getByRole("button", { name: "Encerrar esta sessão" }).click();
    await other.getByRole("button", { name: "Confirmar encerramento" }).click();
    await other.getByRole("alert").getByText("A sessão mudou de dono.").waitFor();
    expect(await toasts(page)).toEqual([]);
  });

  it("says so when the server gives no session", async ({ open, panel }) => {
    const { page } = await open("/configuracoes", { user: "ana" });
    panel.failOn("GET", "/api/admin/me/sessions", { status: 200, body: { sessions: [] } });
    await page.evaluate(() => window.qv.app.queryClient.invalidateQueries({ queryKey: ["me", "sessions"] }));
    await section(page, "sessoes").getByText("Nenhuma sessão aberta encontrada").waitFor();
    expect(await section(page, "sessoes").innerText()).toContain(
      "O servidor não devolveu nenhuma sessão válida para esta conta — nem esta. Se isso persistir, saia e entre de novo.",
    );
  });
});

describe("password", () => {
  it("tells the broken rule, refuses a wrong current password, then changes it", async ({ open, panel, signInElsewhere }) => {
    await signInElsewhere(CHROME_WINDOWS);
    const { page } = await open("/configuracoes", { user: "ana" });
    const form = page.locator("[data-password-form]");
    const [current, next, confirmation] = [form.getByLabel("Senha atual"), form.getByLabel("Nova senha", { exact: true }), form.getByLabel("Confirmar nova senha")];
    const submit = form.getByRole("button", { name: "Alterar senha" });
    const rule = form.locator("[data-password-rule]");
    expect(await rule.count()).toBe(0);
    expect(await submit.isDisabled()).toBe(true);
    await current.fill("senha-da-ana");
    await next.fill("curta");
    expect(await rule.textContent()).toBe("A senha nova precisa ter pelo menos 12 caracteres.");
    await next.fill("senha-da-ana");
    await confirmation.fill("senha-da-anx");
    expect(await rule.textContent()).toBe("A nova senha e a confirmação não conferem.");
    await confirmation.fill("senha-da-ana");
    expect(await rule.textContent()).toBe("A senha nova precisa ser diferente da senha atual.");
    expect(await submit.isDisabled()).toBe(true);

    await current.fill("errada");
    await next.fill("nova-senha-da-ana");
    await confirmation.fill("nova-senha-da-ana");
    expect(await rule.count()).toBe(0);
    await submit.click();
    await form.getByRole("alert").getByText("Senha atual incorreta.").waitFor();
    expect(await toasts(page)).toEqual([{ tone: "error", message: "Senha atual incorreta." }]);

    await current.fill("senha-da-ana");
    await submit.click();
    await page.waitForFunction(() => window.qv.settings.toasts().length === 2);
    expect((await toasts(page)).at(-1)).toEqual({ tone: "success", message: "Senha alterada.", detail: "As outras sessões deste usuário foram encerradas." });
    expect(await Promise.all([current.inputValue(), next.inputValue(), confirmation.inputValue()])).toEqual(["", "", ""]);
    expect(await form.getByRole("alert").count()).toBe(0);
    expect(apiCalls(panel, "PATCH", "/api/admin/me/password").at(-1)?.body).toEqual({
      currentPassword: "senha-da-ana",
      newPassword: "nova-senha-da-ana",
      confirmPassword: "nova-senha-da-ana",
    });
    expect([...panel.state.sessions.values()].filter((s) => s.userId === "user-ana")).toHaveLength(1);
  });
});

describe("verification-code enrolment", () => {
  it("turns the code on with the QR and recovery codes, and off with the password", async ({ open, panel }) => {
    const { page, errors } = await open("/configuracoes", { user: "ana" });
    const block = page.locator("[data-totp-block]");
    await block.getByText("Verificação em duas etapas desativada").waitFor();
    expect(await block.innerText()).toContain("Recomendado para contas owner e admin.");
    await block.getByRole("button", { name: "Ativar 2FA" }).click();

    const enrolling = block.locator('[data-totp-view="enrolling"]');
    await enrolling.waitFor();
    expect(await enrolling.innerText()).toContain("Escaneie o QR no seu aplicativo autenticador");
    expect(await enrolling.innerText()).toContain("Ou digite manualmente: JBSWY3DPEHPK3PXP");
    const qr = enrolling.getByRole("img", { name: "QR code para configurar a verificação em duas etapas" });
    expect(await qr.getAttribute("src")).toMatch(/^data:image\/png;base64,/);
    expect(await qr.evaluate((img) => [(img as HTMLImageElement).width, (img as HTMLImageElement).height])).toEqual([160, 160]);
    const code = enrolling.getByLabel("Código de 6 dígitos");
    expect(await code.evaluate((el) => el === document.activeElement)).toBe(true);
    const confirm = enrolling.getByRole("button", { name: "Confirmar" });
    await code.fill(" 12345 ");
    expect(await confirm.isDisabled()).toBe(true);
    await code.fill("000000");
    await confirm.click();
    await enrolling.getByRole("alert").getByText("Código inválido.").waitFor();
    const identityReads = apiCalls(panel, "GET", "/api/admin/identity").length;
    await code.fill(" 123456 ");
    await confirm.click();

    const recovery = block.locator('[data-totp-view="recovery"]');
    await recovery.waitFor();
    expect(apiCalls(panel, "POST", "/api/admin/me/totp/confirm").at(-1)?.body).toEqual({ code: "123456" });
    expect(await recovery.innerText()).toContain("2FA ativado — guarde estes códigos de recuperação agora");
    expect(await recovery.locator("[data-recovery-codes] li").count()).toBe(10);
    await expect.poll(() => apiCalls(panel, "GET", "/api/admin/identity").length).toBeGreaterThan(identityReads);
    await recovery.getByRole("button", { name: "Guardei os códigos" }).click();
    await block.getByText("Verificação em duas etapas ativada").waitFor();
    expect(await block.innerText()).toContain("Um código do aplicativo autenticador é pedido a cada novo login.");

    await block.getByRole("button", { name: "Desativar 2FA" }).click();
    const disabling = block.locator('[data-totp-view="disabling"]');
    const password = disabling.getByLabel("Confirme sua senha atual para desativar o 2FA");
    expect(await password.evaluate((el) => el === document.activeElement)).toBe(true);
    const off = disabling.getByRole("button", { name: "Desativar 2FA" });
    expect(await off.isDisabled()).toBe(true);
    await password.fill("errada");
    await off.click();
    await disabling.getByRole("alert").getByText("Senha atual incorreta.").waitFor();
    await password.fill("senha-da-ana");
    await off.click();
    await block.getByText("Verificação em duas etapas desativada").waitFor();
    expect(await toasts(page)).toEqual([{ tone: "success", message: "2FA desativado." }]);
    expect(panel.state.users.find((u) => u.id === "user-ana")?.totpEnabled).toBe(false);
    expect(errors).toEqual([]);
  });

  it("in the workspace's required mode keeps the recovery codes on screen until they are kept", async ({ open, panel }) => {
    panel.state.consultancy.requireTwoFactor = true;
    const { page } = await open("/", { user: "ana" });
    const gate = page.locator("[data-totp-enrolment-gate]");
    await gate.getByText("Verificação em duas etapas obrigatória").waitFor();
    expect(await gate.innerText()).toContain("Este workspace exige 2FA para continuar usando o Quorvane.");
    await gate.getByRole("button", { name: "Ativar 2FA" }).click();
    const enrolling = gate.locator('[data-totp-view="enrolling"]');
    await enrolling.waitFor();
    expect(await enrolling.getByRole("button", { name: "Cancelar" }).count()).toBe(0);
    await enrolling.getByLabel("Código de 6 dígitos").fill("123456");
    await enrolling.getByRole("button", { name: "Confirmar" }).click();
    const recovery = gate.locator('[data-totp-view="recovery"]');
    await recovery.waitFor();
    // Long enough for a reread identity to have lifted the gate.
    await page.waitForTimeout(300);
    expect(await recovery.locator("[data-recovery-codes] li").allTextContents()).toHaveLength(10);
    await recovery.getByRole("button", { name: "Guardei os códigos" }).click();
    await page.locator("[data-screen=home]").waitFor();
    expect(await gate.count()).toBe(0);
  });
});

describe("settings with malformed answers", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  type Body = Record<string, any>;

  it("draws the sessions and the enrolment from what they can read, and an unreadable answer fails in its own place", async ({ open, panel, signInElsewhere }) => {
    await signInElsewhere(CHROME_WINDOWS);
    let sessionsUnreadable = false;
    panel.malformOn("GET", "/api/admin/me/sessions", (body: Body) => {
      if (sessionsUnreadable) return { sessions: null };
      for (const session of body.sessions) Object.assign(session, { lastSeenAt: { at: 1 }, userAgent: 42 });
      body.sessions.push({ userAgent: CHROME_WINDOWS, current: false }, null);
      return body;
    });
    panel.malformOn("DELETE", "/api/admin/me/sessions/others", () => [1]);
    panel.malformOn("POST", "/api/admin/me/totp/setup", () => ["JBSWY3DPEHPK3PXP"], { times: 1 });
    panel.malformOn("POST", "/api/admin/me/totp/setup", (body: Body) => ({ ...body, qrDataUrl: 5 }));
    panel.malformOn("POST", "/api/admin/me/totp/confirm", (body: Body) => ({ recoveryCodes: [body.recoveryCodes[0], 3, null, { code: "x" }] }));
    const { page } = await open("/configuracoes", { user: "ana" });

    const sessions = section(page, "sessoes");
    const rows = sessions.locator("[data-session]");
    await expect.poll(() => rows.count()).toBe(2);
    await sessions.getByText("2 registros ficaram de fora porque vieram incompletos do servidor.").waitFor();
    expect(await rows.locator("[data-device]").allTextContents()).toEqual(["Dispositivo não identificado", "Dispositivo não identificado"]);
    expect(await rows.locator('[data-time="lastSeenAt"]').allTextContents()).toEqual(Array(2).fill("O servidor informou a última atividade num formato que não dá para ler."));
    // The others were ended, but the answer cannot be read: the failure is said under the question.
    await sessions.getByRole("button", { name: "Encerrar as outras sessões" }).click();
    await sessions.getByRole("button", { name: "Confirmar encerramento" }).click();
    await sessions.getByRole("alert").getByText(INVALID).waitFor();
    expect(await toasts(page)).toEqual([]);

    const block = page.locator("[data-totp-block]");
    await block.getByRole("button", { name: "Ativar 2FA" }).click();
    await block.getByRole("alert").getByText(INVALID).waitFor();
    await block.getByRole("button", { name: "Ativar 2FA" }).click();
    const enrolling = block.locator('[data-totp-view="enrolling"]');
    await enrolling.waitFor();
    expect(await enrolling.getByRole("img").count()).toBe(0);
    expect(await enrolling.innerText()).toContain("Ou digite manualmente: JBSWY3DPEHPK3PXP");
    await enrolling.getByLabel("Código de 6 dígitos").fill("123456");
    await enrolling.getByRole("button", { name: "Confirmar" }).click();
    const codes = block.locator('[data-totp-view="recovery"] [data-recovery-codes] li');
    await codes.first().waitFor();
    expect(await codes.count()).toBe(1);

    // A list that is no list fails in the sessions section; the other sections stay drawn.
    sessionsUnreadable = true;
    await page.evaluate(() => window.qv.app.queryClient.invalidateQueries({ queryKey: ["me", "sessions"] }));
    await sessions.getByRole("alert").getByText(INVALID).waitFor();
    expect(await rows.count()).toBe(0);
    for (const id of ["aparencia", "conta", "seguranca", "aplicativo", "legal"]) await section(page, id).waitFor();
    await page.locator('[data-nav-key="configuracoes"]').waitFor();
  });
});
