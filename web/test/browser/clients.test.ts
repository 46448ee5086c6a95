// The clients screen of the built page in Chromium against the stand-in panel: the sync situation
// and the technical diagnosis by role, each account's card with its synchronisation action and
// failures, renaming, access and removal, connecting an account (own login and authorisation
// links, in the desktop window and in a browser), and comparing accounts with its export.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";
import { describedBy } from "./accessible-text";

const NOW = "2026-12-05T13:00:00Z";
const minutesAgo = (m: number) => new Date(Date.parse(NOW) - m * 60_000).toISOString();
const MELI_URL = "https://auth.mercadolivre.com.br/authorization?response_type=code&client_id=quorvane-teste&state=st-1";

interface OpenOptions {
  user?: FixtureUser;
  bridge?: FakeBridgeScript;
  timezoneId?: string;
}

// The built page at /clientes, at a fixed time; window.open is recorded instead of followed.
const it = base.extend("open", async ({ openPage, distServer }) => async (options: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: options.user ?? "ana",
    clock: NOW,
    timezoneId: options.timezoneId,
    bridge: options.bridge,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  await context.addInitScript(() => {
    const opened: unknown[][] = [];
    Object.defineProperty(window, "__opened", { value: opened });
    window.open = (...args: unknown[]) => {
      opened.push(args);
      return null;
    };
  });
  await page.goto(distServer.origin + "/clientes");
  await page.locator('[data-screen="clientes"]').waitFor();
  return page;
});

const card = (page: Page, id: string) => page.locator(`[data-account-card="${id}"]`);
const tile = (page: Page, name: string) => page.locator(`[data-tile="${name}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const opened = (page: Page) => page.evaluate(() => (window as unknown as { __opened: unknown[][] }).__opened);

// Accounts in every synchronisation state the card knows, after the two of the fixture.
function seedAccounts(panel: PanelServer) {
  panel.state.accounts.push(
    { id: "acc-stale", label: "Travada Ltda", nickname: "TRAVADA", meliUserId: "111", syncState: "running", syncHeartbeatAt: minutesAgo(31) },
    { id: "acc-running", label: "Rodando Ltda", nickname: "RODANDO", meliUserId: "222", syncState: "running", syncHeartbeatAt: minutesAgo(5) },
    { id: "acc-cancel", label: "Fila Ltda", nickname: "FILA", meliUserId: "333", syncState: "queued", syncCancellationRequested: true },
    { id: "acc-expired", label: "Vencida Ltda", nickname: "VENCIDA", meliUserId: "444", syncState: "ok", tokenExpiresAt: minutesAgo(1) },
    { id: "acc-nomeli", label: "Sem Meli", syncState: "never" },
  );
  const details = (panel.state as unknown as { syncCenter: { details: Record<string, unknown> } }).syncCenter.details;
  details["acc-stale"] = { run: { status: "running", progress: 30, stageLabel: "Pedidos de novembro" }, job: null, domains: [], backfills: [] };
}

describe("the sync situation", () => {
  it("tiles count, list who needs attention and what runs now, from the account list", async ({ open, panel }) => {
    seedAccounts(panel);
    const page = await open();
    await card(page, "acc-nomeli").waitFor();
    expect(await tile(page, "conectadas").innerText()).toContain("7");
    const attention = tile(page, "atencao");
    // acc-2 (reconnect), acc-expired (reconnect), acc-nomeli (never): three listed, none more.
    expect(await attention.locator("li").allInnerTexts()).toEqual([
      "Casa & Jardim · Precisa reconectar",
      "Vencida Ltda · Precisa reconectar",
      "Sem Meli · Primeira sincronização pendente",
    ]);
    expect(await attention.getByRole("link", { name: "Casa & Jardim" }).getAttribute("href")).toBe("/clientes/acc-2");
    expect(await tile(page, "agora").innerText()).toContain("Analisando agora: Travada Ltda, Rodando Ltda");
  });

  it("a fourth account needing attention is told as one more; with nothing running the tile says so", async ({ open, panel }) => {
    panel.state.accounts.push(
      { id: "n1", label: "Nova 1" },
      { id: "n2", label: "Nova 2", syncState: "never" },
      { id: "n3", label: "Nova 3", syncState: "never" },
      { id: "n4", label: "Nova 4", syncState: "queued" },
    );
    const page = await open();
    await tile(page, "atencao").getByText("e mais 1").waitFor();
    expect(await tile(page, "atencao").locator("li").count()).toBe(4);
    expect(await tile(page, "agora").innerText()).toContain("Vai começar em breve: Nova 4");
  });

  it("an owner sees the notifications and the diagnosis: cooldown, uptime, limiter, integrations and runs", async ({ open }) => {
    const page = await open();
    const notifications = page.locator("[data-notifications]");
    await notifications.locator('[data-notification="ntf-1"]').waitFor();
    expect(await notifications.locator('[data-notification="ntf-1"]').textContent()).toContain("Crítico");
    expect(await notifications.locator('[data-notification="ntf-2"]').textContent()).toContain("Informação");
    expect(await notifications.locator('[data-notification="ntf-2"]').textContent()).toContain("—");
    const diagnosis = page.locator("[data-diagnosis]");
    await diagnosis.locator("summary").getByText("Cooldown MELI 2s").waitFor();
    await diagnosis.locator("summary").getByText("Degradado").waitFor();
    await diagnosis.locator("summary").click();
    expect(await diagnosis.innerText()).toContain("1d 1h");
    await diagnosis.getByText("Pedidos 3/fila · 10/s · 2s").waitFor();
    await diagnosis.getByText("4 chamada(s) na fila local · cooldown de 2s (retoma sozinho) · 4 resposta(s) 429 até agora", { exact: false }).waitFor();
    expect(await diagnosis.locator('[data-integration="mcpEnabled"]').textContent()).toContain("Autenticação: token");
    expect(await diagnosis.locator('[data-integration="whatsappEnabled"]').textContent()).toContain("Desativado");
    await diagnosis.getByText("Disco do servidor acima de 85%.").waitFor();
    expect(await diagnosis.locator("[data-runs-line]").innerText()).toBe("Mostrando todas as 3 execuções registradas. A mais recente é de há 1 hora.");
    expect(await diagnosis.locator("[data-recent-runs] tbody tr").count()).toBe(3);
  });

  it("forty runs say the list stops there; one run is the only one; none is not a failure", async ({ open, panel }) => {
    const center = (panel.state as unknown as { syncCenter: { recentRuns: unknown[] } }).syncCenter;
    const run = (i: number) => ({ id: `r${i}`, accountName: "Loja Centro", stageLabel: "Pedidos", status: "done", progress: 100, startedAt: minutesAgo(60 * 30 + i) });
    center.recentRuns = Array.from({ length: 40 }, (_, i) => run(i));
    let page = await open();
    const line = page.locator("[data-diagnosis] [data-runs-line]");
    await line.waitFor({ state: "attached" });
    expect(await line.textContent()).toBe(
      "Mostrando as 40 execuções mais recentes — a lista para aqui, há outras além destas. A mais recente é de há 1 dia — nada sincronizou nas últimas 24 horas, então esta lista não descreve o que está acontecendo agora.",
    );
    expect(await line.getAttribute("data-stale")).toBe("true");
    center.recentRuns = [run(0)];
    page = await open();
    expect(await page.locator("[data-diagnosis] [data-runs-line]").textContent()).toMatch(/^Mostrando a única execução registrada\./);
    center.recentRuns = [];
    page = await open();
    await page
      .locator("[data-diagnosis]")
      .getByText("Nenhuma execução de sincronização registrada nas contas que você enxerga.", { exact: false })
      .waitFor({ state: "attached" });
  });

  it("a consultant sees the tiles only and never asks for notifications or diagnostics", async ({ open, panel }) => {
    const page = await open({ user: "carla" });
    await card(page, "acc-1").waitFor();
    await tile(page, "conectadas").waitFor();
    expect(await page.locator("[data-notifications], [data-diagnosis]").count()).toBe(0);
    // Nor the per-domain details or the managing buttons.
    expect(await card(page, "acc-1").locator("[data-domain-details]").count()).toBe(0);
    expect(await card(page, "acc-1").getByRole("button", { name: "Acessos" }).count()).toBe(0);
    await card(page, "acc-1").getByRole("button", { name: "Renomear" }).waitFor();
    expect(sent(panel, "GET", "/api/admin/diagnostics")).toEqual([]);
    expect(sent(panel, "GET", "/api/admin/notifications")).toEqual([]);
  });

  it("each query fails alone with its own words, the tiles keep working", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/sync-center", { status: 500, body: { message: "Centro fora do ar." } });
    panel.failOn("GET", "/api/admin/diagnostics", { status: 503, body: { message: "Diagnóstico indisponível." } });
    panel.failOn("GET", "/api/admin/notifications", { status: 500, body: { message: "Falhou." } });
    const page = await open();
    await page.getByText("Não foi possível carregar as notificações (Falhou.).").waitFor();
    await page.locator("[data-diagnosis] summary").click();
    await page.getByText("Não foi possível carregar o diagnóstico técnico (Diagnóstico indisponível.).").waitFor();
    await page.getByText("Detalhe de execuções indisponível (Centro fora do ar.).").waitFor();
    expect(await tile(page, "conectadas").innerText()).toContain("2");
    // No retries: one request each.
    expect(sent(panel, "GET", "/api/admin/sync-center")).toHaveLength(1);
    expect(sent(panel, "GET", "/api/admin/diagnostics")).toHaveLength(1);
  });
});

describe("the account cards", () => {
  it("show each state's action; a stuck run offers recovery and reads stuck in its details", async ({ open, panel }) => {
    seedAccounts(panel);
    const page = await open();
    const stale = card(page, "acc-stale");
    await stale.getByRole("button", { name: "Recuperar e repetir" }).waitFor();
    const details = stale.locator("[data-domain-details]");
    expect(await details.locator("summary").textContent()).toBe("Sincronização por domínioTravada30%");
    await card(page, "acc-running").getByRole("button", { name: "Cancelar" }).waitFor();
    const requested = card(page, "acc-cancel").getByRole("button", { name: "Cancelamento solicitado" });
    expect(await requested.isDisabled()).toBe(true);
    await card(page, "acc-2").getByRole("button", { name: "Tentar de novo" }).waitFor();
    await card(page, "acc-nomeli").getByRole("button", { name: "Sincronizar" }).waitFor();
    // Reconnection, for an expired token even while the state is fine, and for a refused grant.
    await card(page, "acc-expired").locator("[data-reconnect]").getByText("A autorização desta conta com o Mercado Livre expirou", { exact: false }).waitFor();
    await card(page, "acc-2").locator("[data-reconnect]").waitFor();
    expect(await card(page, "acc-1").locator("[data-reconnect]").count()).toBe(0);
    expect(await card(page, "acc-nomeli").innerText()).toContain("Nunca sincronizada");
  });

  it("every action refreshes the accounts and the sync center, failed or not; a failure shows in red", async ({ open, panel }) => {
    seedAccounts(panel);
    const page = await open();
    await card(page, "acc-stale").getByRole("button", { name: "Recuperar e repetir" }).click();
    await card(page, "acc-stale").getByRole("button", { name: "Cancelar" }).waitFor();
    expect(sent(panel, "POST", "/api/admin/accounts/acc-stale/sync/recover")).toHaveLength(1);

    panel.failOn("POST", "/api/admin/accounts/acc-1/sync", { status: 409, body: { message: "Já existe uma sincronização na fila.", code: "sync_already_queued" } });
    const before = { accounts: sent(panel, "GET", "/api/admin/accounts").length, center: sent(panel, "GET", "/api/admin/sync-center").length };
    await card(page, "acc-1").getByRole("button", { name: "Sincronizar" }).click();
    await card(page, "acc-1").locator("[data-error-box]").getByText("Já existe uma sincronização na fila.").waitFor();
    await expect.poll(() => sent(panel, "GET", "/api/admin/accounts").length).toBeGreaterThan(before.accounts);
    await expect.poll(() => sent(panel, "GET", "/api/admin/sync-center").length).toBeGreaterThan(before.center);

    await card(page, "acc-2").getByRole("button", { name: "Tentar de novo" }).click();
    await card(page, "acc-2").getByRole("button", { name: "Cancelar" }).waitFor();
    expect(sent(panel, "POST", "/api/admin/accounts/acc-2/sync/retry")).toHaveLength(1);
  });

  it("lists domains and backfills, pauses and resumes a backfill", async ({ open, panel }) => {
    const page = await open();
    const details = card(page, "acc-1").locator("[data-domain-details]");
    await details.locator("summary").click();
    expect(await details.locator('[data-domain="product_ads"]').innerText()).toContain("Sem sucesso ainda");
    expect(await details.locator('[data-domain="custom_feed"]').innerText()).toContain("custom_feed");
    const traffic = details.locator('[data-backfill="traffic"]');
    expect(await traffic.innerText()).toContain("Histórico de Tráfego");
    expect(await traffic.innerText()).toContain("sem data · 0 registros");
    expect(await details.locator('[data-backfill="core"]').getByRole("button").count()).toBe(0);
    await details.locator('[data-backfill="orders"]').getByRole("button", { name: "Pausar" }).click();
    await details.locator('[data-backfill="orders"]').getByRole("button", { name: "Retomar" }).waitFor();
    await traffic.getByRole("button", { name: "Retomar" }).click();
    await traffic.getByRole("button", { name: "Pausar" }).waitFor();
    expect(panel.requests.filter((r) => r.path.includes("/backfills/")).map((r) => r.path)).toEqual([
      "/api/admin/accounts/acc-1/backfills/orders/pause",
      "/api/admin/accounts/acc-1/backfills/traffic/resume",
    ]);
  });

  it("renames with the trimmed text, and back to the nickname with an empty one", async ({ open, panel }) => {
    const page = await open();
    await card(page, "acc-2").getByRole("button", { name: "Renomear" }).click();
    const field = card(page, "acc-2").getByLabel("Nome de exibição");
    expect(await field.getAttribute("placeholder")).toBe("CASAJARDIM");
    expect(await describedBy(field)).toBe("Deixe em branco para voltar a usar o apelido do Mercado Livre.");
    await field.fill("  Jardim Novo  ");
    await card(page, "acc-2").getByRole("button", { name: "Salvar" }).click();
    await card(page, "acc-2").getByRole("link", { name: "Jardim Novo" }).waitFor();
    await card(page, "acc-2").getByRole("button", { name: "Renomear" }).click();
    await card(page, "acc-2").getByLabel("Nome de exibição").fill("");
    await card(page, "acc-2").getByRole("button", { name: "Salvar" }).click();
    await card(page, "acc-2").getByRole("link", { name: "Casa & Jardim" }).waitFor();
    expect(sent(panel, "PATCH", "/api/admin/accounts/acc-2").map((r) => r.body)).toEqual([{ label: "Jardim Novo" }, { label: "" }]);
  });

  it("grants and removes access in the access dialog", async ({ open, panel }) => {
    const page = await open();
    await card(page, "acc-1").getByRole("button", { name: "Acessos" }).click();
    const dialog = page.locator('[data-members-dialog="acc-1"]');
    await dialog.getByText("Quem da consultoria pode acessar Loja Centro.").waitFor();
    await dialog.locator('[data-member="user-ana"]').getByText("@ana · Proprietário").waitFor();
    const add = dialog.getByRole("button", { name: "Adicionar acesso" });
    expect(await add.isDisabled()).toBe(true);
    await dialog.getByLabel("Usuário", { exact: true }).selectOption({ label: "Carla Dias (@carla)" });
    await dialog.getByLabel("Permissão").selectOption("view");
    await add.click();
    await dialog.locator('[data-member="user-carla"]').getByText("Leitura").waitFor();
    expect(await dialog.getByLabel("Permissão").inputValue()).toBe("manage");
    await dialog.locator('[data-member="user-ana"]').getByRole("button", { name: "Remover acesso" }).click();
    await expect.poll(() => dialog.locator('[data-member="user-ana"]').count()).toBe(0);
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/members").map((r) => r.body)).toEqual([{ userId: "user-carla", permission: "view" }]);
    expect(sent(panel, "DELETE", "/api/admin/accounts/acc-1/members/user-ana")).toHaveLength(1);
  });

  it("removes an account in two steps with its MELI id and a reason; one without MELI id never", async ({ open, panel }) => {
    seedAccounts(panel);
    const page = await open();
    await card(page, "acc-nomeli").getByRole("button", { name: "Remover conta" }).click();
    let dialog = page.locator('[data-removal-dialog="acc-nomeli"]');
    await dialog.getByRole("button", { name: "Entendo, continuar" }).click();
    await dialog.getByLabel("Digite o ID MELI da conta (—) para confirmar").fill("—");
    await dialog.getByLabel("Motivo da remoção (registrado em auditoria)").fill("cliente saiu");
    expect(await dialog.getByRole("button", { name: "Remover permanentemente" }).isDisabled()).toBe(true);
    await page.keyboard.press("Escape");

    await card(page, "acc-2").getByRole("button", { name: "Remover conta" }).click();
    dialog = page.locator('[data-removal-dialog="acc-2"]');
    await dialog.getByText("Remover apaga a conta Casa & Jardim (ID MELI 987654321)", { exact: false }).waitFor();
    await dialog.getByRole("button", { name: "Entendo, continuar" }).click();
    const remove = dialog.getByRole("button", { name: "Remover permanentemente" });
    await dialog.getByLabel("Digite o ID MELI da conta (987654321) para confirmar").fill(" 987654321 ");
    const reason = dialog.getByRole("textbox", { name: "Motivo da remoção (registrado em auditoria)", exact: true });
    expect(await describedBy(reason)).toBe("Mínimo de 5 caracteres.");
    await reason.fill("  abc ");
    expect(await remove.isDisabled()).toBe(true);
    await dialog.getByLabel("Motivo da remoção (registrado em auditoria)").fill("  contrato encerrado ");
    await remove.click();
    await expect.poll(() => card(page, "acc-2").count()).toBe(0);
    expect(sent(panel, "DELETE", "/api/admin/accounts/acc-2/permanent").map((r) => r.body)).toEqual([
      { confirmationMeliUserId: "987654321", reason: "contrato encerrado" },
    ]);
    // Diagnostics and notifications are asked again.
    await expect.poll(() => sent(panel, "GET", "/api/admin/diagnostics").length).toBeGreaterThan(1);
  });

  it("searches by name, nickname or MELI id, and says when nothing matches", async ({ open }) => {
    const page = await open();
    const search = page.getByLabel("Buscar conta por nome, apelido ou MELI ID");
    await search.fill("4321");
    await expect.poll(() => page.locator("[data-account-card]").count()).toBe(1);
    await card(page, "acc-2").waitFor();
    await search.fill("  zzz  ");
    await page.getByText('Nenhuma conta corresponde a "zzz". Ajuste a busca por nome, apelido ou MELI ID.').waitFor();
  });

  it("without accounts says so; a failed list shows its error", async ({ open, panel }) => {
    panel.state.accounts.splice(0);
    let page = await open();
    await page.getByText("Nenhuma conta conectada ainda").waitFor();
    expect(await page.getByLabel("Buscar conta por nome, apelido ou MELI ID").count()).toBe(0);
    expect(await tile(page, "conectadas").innerText()).toContain("0");
    await tile(page, "atencao").getByText("Tudo em dia.").waitFor();
    await tile(page, "agora").getByText("Nada em andamento agora.").waitFor();
    panel.failOn("GET", "/api/admin/accounts", { status: 500, body: { message: "Contas indisponíveis." } });
    page = await open();
    await page.locator("[data-account-list]").getByText("Contas indisponíveis.").waitFor();
  });
});

describe("connecting an account", () => {
  it("in the desktop window, the own login and reconnection open the answer's address through open_external_url", async ({ open, panel }) => {
    const page = await open({ bridge: { relayApi: true, answers: { companion_status: { ok: [] } } } });
    await page.getByRole("button", { name: "Conectar cliente" }).click();
    const dialog = page.locator("[data-connect-dialog]");
    await dialog.getByRole("button", { name: "Conectar minha conta" }).click();
    await dialog.getByText("Autorização aberta no navegador. Conclua o login do Mercado Livre e volte ao Quorvane", { exact: false }).waitFor();
    await page.keyboard.press("Escape");
    await card(page, "acc-2").getByRole("button", { name: "Reconectar" }).click();
    await card(page, "acc-2").getByText('Autorização aberta no navegador. Conclua o login do Mercado Livre e depois use "Atualizar" para confirmar.').waitFor();
    const calls = await page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls);
    expect(calls.filter((c) => c.cmd === "open_external_url")).toEqual([
      { cmd: "open_external_url", args: { url: MELI_URL } },
      { cmd: "open_external_url", args: { url: MELI_URL } },
    ]);
    expect(await opened(page)).toEqual([]);
    expect(sent(panel, "POST", "/api/admin/meli/authorization-url")).toHaveLength(2);
  });

  it("a refused opening goes to the error toast", async ({ open }) => {
    const page = await open({
      bridge: { relayApi: true, answers: { companion_status: { ok: [] }, open_external_url: { err: { message: "Endereço não permitido." } } } },
    });
    await card(page, "acc-2").getByRole("button", { name: "Reconectar" }).click();
    await page.locator("[data-toast-viewport]").getByText("Endereço não permitido.", { exact: false }).waitFor();
    expect(await card(page, "acc-2").getByText("Autorização aberta no navegador", { exact: false }).count()).toBe(0);
  });

  it("in a browser the address opens in a new window without opener", async ({ open }) => {
    const page = await open();
    await card(page, "acc-2").getByRole("button", { name: "Reconectar" }).click();
    await card(page, "acc-2").getByText("Autorização aberta no navegador", { exact: false }).waitFor();
    expect(await opened(page)).toEqual([[MELI_URL, "_blank", "noopener,noreferrer"]]);
  });

  it("makes a link after checking the name, lists links, copies, revokes and archives", async ({ open, panel }) => {
    const page = await open();
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.getByRole("button", { name: "Conectar cliente" }).click();
    const dialog = page.locator("[data-connect-dialog]");
    const links = dialog.locator("[data-link-list]");
    await links.locator('[data-link="link-active"]').waitFor();
    expect(await links.locator('[data-link="link-used"]').innerText()).toContain("Usado");
    expect(await links.locator('[data-link="link-expired"]').innerText()).toContain("Criado — · Expira —");
    expect(await links.locator('[data-link="link-active"]').innerText()).toContain("Final a1b2 · criado por Ana Lima");

    await dialog.getByLabel("Nome do cliente").fill("  Ab ");
    await dialog.getByRole("button", { name: "Gerar link" }).click();
    await dialog.getByText("Informe o nome do cliente (mínimo 3 caracteres).").waitFor();
    expect(sent(panel, "POST", "/api/admin/authorization-links")).toEqual([]);
    await dialog.getByLabel("Nome do cliente").fill("  Ótica Nova ");
    await dialog.getByLabel("Validade do link").selectOption("168");
    await dialog.getByRole("button", { name: "Gerar link" }).click();
    const result = dialog.locator("[data-link-result]");
    await result.getByText("Link gerado").waitFor();
    expect(sent(panel, "POST", "/api/admin/authorization-links").map((r) => r.body)).toEqual([{ clientName: "Ótica Nova", expiresHours: 168 }]);
    const url = await result.locator("[data-url]").textContent();
    expect(url).toMatch(/^https:\/\/painel\.quorvane\.test\/conectar\//);
    await result.getByText("Quem tiver este link conecta a conta: envie só ao dono.").waitFor();
    await result.getByRole("button", { name: "Copiar" }).click();
    await result.getByText("Link copiado para a área de transferência.").waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(url);
    await links.getByText("Ótica Nova").waitFor();
    await result.getByRole("button", { name: "Gerar outro" }).click();
    expect(await dialog.getByLabel("Nome do cliente").inputValue()).toBe("");
    expect(await dialog.getByLabel("Validade do link").inputValue()).toBe("72");

    const active = links.locator('[data-link="link-active"]');
    await active.getByRole("button", { name: "Copiar" }).click();
    expect(await active.locator("[data-url]").textContent()).toBe("https://painel.quorvane.test/conectar/tok-ativo-a1b2");
    await active.getByRole("button", { name: "Revogar" }).click();
    await active.getByText("Revogar o link de Ótica Vejam? Ele deixa de funcionar imediatamente", { exact: false }).waitFor();
    await active.getByRole("button", { name: "Confirmar revogação" }).click();
    await active.getByText("Revogado").waitFor();
    await active.getByRole("button", { name: "Arquivar" }).click();
    await expect.poll(() => active.count()).toBe(0);
    expect(sent(panel, "DELETE", "/api/admin/authorization-links/link-active")).toHaveLength(1);
  });

  it("says how to copy by hand when the clipboard refuses", async ({ open }) => {
    const page = await open();
    await page.evaluate(() => {
      Object.defineProperty(navigator, "clipboard", { value: { writeText: () => Promise.reject(new Error("negado")) } });
    });
    await page.getByRole("button", { name: "Conectar cliente" }).click();
    const active = page.locator('[data-connect-dialog] [data-link="link-active"]');
    await active.getByRole("button", { name: "Copiar" }).click();
    await active.locator("[data-url-box]").getByRole("button", { name: "Copiar" }).click();
    await active.getByText("Não foi possível copiar automaticamente — selecione o endereço acima e copie manualmente.").waitFor();
  });
});

describe("comparing accounts", () => {
  for (const [timezoneId, acc2Day] of [
    ["America/Sao_Paulo", "03/12/2026"],
    ["UTC", "04/12/2026"],
  ] as const) {
    it(`compares what was chosen when asked, notes the different days and exports (${timezoneId})`, async ({ open, panel }) => {
      const page = await open({ timezoneId });
      const compare = page.locator("[data-compare]");
      const go = compare.getByRole("button", { name: "Comparar", exact: true });
      await compare.getByText("Selecione pelo menos duas contas para comparar.").waitFor();
      expect(await go.isDisabled()).toBe(true);
      await compare.getByRole("button", { name: "Loja Centro" }).click();
      await compare.getByRole("button", { name: "Casa & Jardim" }).click();
      expect(await compare.getByRole("button", { name: "Loja Centro" }).getAttribute("aria-pressed")).toBe("true");
      await compare.getByLabel("Período").selectOption("90");
      await go.click();
      const result = compare.locator("[data-comparison]");
      await result.locator("[data-freshness-note]").waitFor();
      expect(await result.locator("[data-freshness-note]").textContent()).toBe(
        `As contas não foram medidas no mesmo dia (Casa & Jardim em ${acc2Day}; Loja Centro em 05/12/2026). Sincronize antes de concluir qual está pior.`,
      );
      expect(sent(panel, "GET", "/api/admin/compare-accounts").map((r) => r.query)).toEqual([{ accounts: "acc-1,acc-2", periodDays: "90" }]);
      await result.getByText("Período comparado: 06/09/2026 a 04/12/2026 · receita líquida de canceladas").waitFor();
      // Highest net revenue first; the change with its sign.
      const firstRow = result.locator("tbody tr").first();
      expect(await firstRow.innerText()).toContain("Loja Centro");
      expect(await firstRow.innerText()).toContain("+12,3%");
      // Unselecting changes nothing until compared again.
      await compare.getByRole("button", { name: "Casa & Jardim" }).click();
      expect(await result.locator("tbody tr").count()).toBe(2);
      const [download] = await Promise.all([page.waitForEvent("download"), result.getByRole("button", { name: "Exportar CSV" }).click()]);
      expect(download.suggestedFilename()).toBe("comparar-contas-90d.csv");
    });
  }

  it("names the accounts left out", async ({ open, panel }) => {
    panel.state.accounts.push({ id: "acc-9", label: "Sem Pedidos", syncState: "ok" });
    const page = await open();
    const compare = page.locator("[data-compare]");
    await compare.getByRole("button", { name: "Loja Centro" }).click();
    await compare.getByRole("button", { name: "Sem Pedidos" }).click();
    await compare.getByRole("button", { name: "Comparar", exact: true }).click();
    await compare.locator("[data-unavailable]").getByText("acc-9 — sem dados de pedidos no período").waitFor();
    expect(await compare.locator("[data-freshness-note]").count()).toBe(0);
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("notifications that are no list fail alone; mistyped facts are dashes; rows without their key are left out and counted", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/notifications", () => ({ notifications: "nenhuma" }));
    panel.malformOn("GET", "/api/admin/diagnostics", (body: Body) => ({
      ...body,
      application: "staging",
      database: { status: "ok", latencyMs: "12" },
      warnings: [...body.warnings, 7],
    }));
    panel.malformOn("GET", "/api/admin/sync-center", (body: Body) => {
      const center = body.accounts.find((entry: Body) => entry.accountId === "acc-1");
      center.backfills.push({ status: "active", rowsCollected: 3 });
      body.recentRuns.push(null);
      return body;
    });
    panel.malformOn("GET", "/api/admin/compare-accounts", (body: Body) => {
      Object.assign(body.rows[0], { netRevenue: "120500", revenueChangePercent: { value: 12.3 } });
      body.rows.push("acc-3");
      return body;
    });
    panel.malformOn("GET", "/api/admin/authorization-links", (body: Body) => ({ links: [...body.links, { status: "active", client_name: "Sem id" }] }));
    const page = await open();

    // The notifications fail as their request; the tiles and the cards beside them are drawn.
    await page.locator("[data-notifications]").getByText(`Não foi possível carregar as notificações (${INVALID}).`).waitFor();
    expect(await tile(page, "conectadas").innerText()).toContain("2");
    await card(page, "acc-2").getByRole("button", { name: "Tentar de novo" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();

    // The diagnosis: an environment that is a text of the wrong place and a latency as text are dashes.
    const diagnosis = page.locator("[data-diagnosis]");
    await diagnosis.locator("summary").getByText("Degradado").waitFor();
    await diagnosis.locator("summary").click();
    expect(await diagnosis.locator("dl dd").allInnerTexts()).toEqual(["—", "—", "ok · — ms", "—"]);
    await diagnosis.locator("[data-warnings]").getByText("Disco do servidor acima de 85%.").waitFor();
    await diagnosis.locator("[data-warnings]").getByText(LEFT_OUT_ONE).waitFor();
    // The runs it could read are all counted; the one that is no run is said apart.
    expect(await diagnosis.locator("[data-runs-line]").innerText()).toBe("Mostrando todas as 3 execuções registradas. A mais recente é de há 1 hora.");
    await diagnosis.locator("[data-runs]").getByText(LEFT_OUT_ONE).waitFor();

    // A history without its domain cannot be paused: it is left out of the account's details.
    const details = card(page, "acc-1").locator("[data-domain-details]");
    await details.locator("summary").click();
    expect(await details.locator("[data-backfill]").count()).toBe(3);
    await details.getByText(LEFT_OUT_ONE).waitFor();

    // The comparison: figures as text are not measured, the row that is no record is counted.
    const compare = page.locator("[data-compare]");
    await compare.getByRole("button", { name: "Loja Centro" }).click();
    await compare.getByRole("button", { name: "Casa & Jardim" }).click();
    await compare.getByRole("button", { name: "Comparar", exact: true }).click();
    const loja = compare.locator("[data-comparison] tbody tr", { hasText: "Loja Centro" });
    await loja.getByText("não medido").waitFor();
    expect(await loja.locator("td").nth(2).innerText()).toBe("—");
    await compare.getByText(LEFT_OUT_ONE).waitFor();

    // The links: the one without an id is left out, the others keep their actions.
    await page.getByRole("button", { name: "Conectar cliente" }).click();
    const links = page.locator("[data-link-list]");
    await links.locator('[data-link="link-active"]').getByRole("button", { name: "Revogar" }).waitFor();
    await links.getByText(LEFT_OUT_ONE).waitFor();
    expect(await links.locator("[data-link]").count()).toBe(3);
    await page.keyboard.press("Escape");

    expect(await page.locator('[data-screen="clientes"]').innerText()).not.toMatch(UNREADABLE);
  });
});
