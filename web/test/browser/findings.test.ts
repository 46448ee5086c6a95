// The findings and fiscal classification screen of the built page in Chromium against the
// stand-in panel: the findings queue, its filters and transitions, the tax-code research with its
// sources and written decisions; outside text stays text; under both time zones the issues ask for.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (bridge?: FakeBridgeScript): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: "ana",
    bridge,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 }, permissions: ["clipboard-read", "clipboard-write"] },
  });
  await context.addInitScript(() => {
    const opened: unknown[][] = [];
    Object.defineProperty(window, "__opened", { value: opened });
    window.open = (...args: unknown[]) => {
      opened.push(args);
      return null;
    };
  });
  await page.goto(distServer.origin + "/achados");
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="achados"]');
const findingIds = (page: Page) => screen(page).locator("[data-finding]").evaluateAll((n) => n.map((e) => e.getAttribute("data-finding")));
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const openNcm = async (page: Page) => {
  await screen(page).getByRole("tab", { name: "Classificação fiscal (NCM)" }).click();
  await screen(page).locator("[data-ncm]").first().waitFor();
};

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`findings in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("orders the queue, writes origin and deadline, shows evidence and agent text as text", async ({ open, panel }) => {
      const page = await open();
      await screen(page).locator("[data-finding]").first().waitFor();
      expect(await findingIds(page)).toEqual(["fnd-1", "fnd-4", "fnd-2", "fnd-3"]);
      const first = screen(page).locator('[data-finding="fnd-1"]');
      expect(await first.locator("[data-origin]").textContent()).toBe("Origem: agente-estoque · Anúncio MLB4012345678 · Prazo em 3 dia(s)");
      expect(await screen(page).locator('[data-finding="fnd-2"] [data-origin]').textContent()).toBe("Origem: agente-ads · Prazo vencido há 2 dia(s)");
      expect(await screen(page).locator('[data-finding="fnd-4"] [data-origin]').textContent()).toBe("Origem: agente-preco");
      for (const badge of ["Estoque", "Crítico", "Em aberto"]) await first.locator("[data-tone]").getByText(badge, { exact: true }).waitFor();
      expect(await first.locator("[data-recommendation]").textContent()).toBe("Envie reposição ao Full <b>hoje</b>.");
      expect(await first.locator("[data-recommendation] b").count()).toBe(0);
      await first.locator("[data-evidence-panel]").waitFor();
      expect(await first.locator("[data-evidence-panel] img").count()).toBe(0);
      expect(await first.getByRole("button").allTextContents()).toEqual(["Aceitar", "Resolver", "Descartar"]);
      expect(await screen(page).locator('[data-finding="fnd-2"]').getByRole("button").allTextContents()).toEqual(["Resolver", "Descartar", "Reabrir"]);
      expect(await screen(page).locator('[data-finding="fnd-3"]').getByRole("button").allTextContents()).toEqual(["Reabrir"]);
      expect(sent(panel, "GET", "/api/admin/findings").map((r) => r.query)).toEqual([{ accountId: "acc-1" }]);
    });

    it("filters by status and category through the server, and moves a finding along its workflow", async ({ open, panel }) => {
      const page = await open();
      await screen(page).locator("[data-finding]").first().waitFor();
      await screen(page).getByLabel("Estado").selectOption("open");
      await expect.poll(() => findingIds(page)).toEqual(["fnd-1", "fnd-4"]);
      await screen(page).getByLabel("Categoria").selectOption("fiscal");
      await screen(page).getByText("Nenhum achado com esses filtros").waitFor();
      await screen(page).getByText("Nenhum achado desta conta bate com o recorte escolhido — limpe os filtros para ver a fila inteira.").waitFor();
      expect(sent(panel, "GET", "/api/admin/findings").at(-1)?.query).toEqual({ accountId: "acc-1", status: "open", category: "fiscal" });
      await screen(page).getByLabel("Categoria").selectOption("");
      await screen(page).getByLabel("Estado").selectOption("");
      await screen(page).locator('[data-finding="fnd-1"]').getByRole("button", { name: "Resolver" }).click();
      await screen(page).locator('[data-finding="fnd-1"]').getByText("Resolvido", { exact: true }).waitFor();
      expect(sent(panel, "PATCH", "/api/admin/findings/fnd-1").map((r) => r.body)).toEqual([{ status: "resolved" }]);
      await expect.poll(() => findingIds(page)).toEqual(["fnd-4", "fnd-2", "fnd-1", "fnd-3"]);

      panel.failOn("PATCH", "/api/admin/findings/fnd-4", { status: 409, body: { message: "Mudou enquanto você olhava.", code: "conflict" } });
      await screen(page).locator('[data-finding="fnd-4"]').getByRole("button", { name: "Descartar" }).click();
      await page.getByText("Preço abaixo do concorrente: Mudou enquanto você olhava.").waitFor();
    });

    it("shows the empty queue and a failed one", async ({ open, panel }) => {
      (panel.state as unknown as { findings: unknown[] }).findings = [];
      let page = await open();
      await screen(page).getByText("O agente ainda não persistiu nenhum achado para esta conta. Achado nasce de análise, não de sincronização.").waitFor();
      panel.failOn("GET", "/api/admin/findings", { status: 500, body: { message: "Achados fora do ar.", code: "findings_down" } });
      page = await open();
      await throughRetries(page, screen(page).getByText("Achados fora do ar."));
    });
  });
}

describe("tax-code research", () => {
  it("formats codes, marks official sources, and keeps every source address as text to copy", async ({ open }) => {
    const page = await open({ relayApi: true, answers: { companion_status: { ok: [] }, open_external_url: { err: { message: "Endereço não permitido." } } } });
    await openNcm(page);
    await screen(page).getByText("Toda classificação passa por um responsável fiscal antes de valer; o agente só sugere, com fonte oficial.").waitFor();
    expect(await screen(page).locator("[data-ncm]").evaluateAll((n) => n.map((e) => e.getAttribute("data-ncm")))).toEqual(["ncm-1", "ncm-2", "ncm-3"]);
    const pending = screen(page).locator('[data-ncm="ncm-1"]');
    expect(await pending.locator("[data-candidate]").textContent()).toBe("8518.30.00");
    expect(await screen(page).locator('[data-ncm="ncm-2"] [data-candidate]').textContent()).toBe("630710");
    await pending.getByText("8517.62.77 — Aparelhos receptores (tem rádio Bluetooth)").waitFor();
    expect(await pending.locator("[data-source]").evaluateAll((n) => n.map((e) => e.getAttribute("data-source")))).toEqual([
      "official",
      "official",
      "complementary",
      "complementary",
    ]);
    expect(await pending.getByText("Oficial gov.br").count()).toBe(2);
    // The unparsable address can be copied but is never handed over to open.
    const odd = pending.locator("[data-source]").nth(3);
    expect(await odd.getByRole("button").allTextContents()).toEqual(["Copiar"]);
    await odd.getByRole("button", { name: "Copiar" }).click();
    await odd.getByText("Endereço copiado.").waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe("nota interna sem endereço");

    // A refused opening leaves the address where it was.
    const official = pending.locator("[data-source]").first();
    await official.getByRole("button", { name: "Abrir" }).click();
    const openCalls = () =>
      page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "open_external_url"));
    await expect.poll(openCalls).toEqual([{ cmd: "open_external_url", args: { url: "https://gov.br/receitafederal/ncm" } }]);
    expect(await official.locator("[data-source-url]").textContent()).toBe("https://gov.br/receitafederal/ncm");
    expect(await page.getByText("Endereço não permitido.").count()).toBe(0);

    const approved = screen(page).locator('[data-ncm="ncm-2"]');
    await approved.getByText("Nota da revisão fiscal: Conferido na TIPI <i>vigente</i>.").waitFor();
    expect(await approved.locator("i").count()).toBe(0);
    expect(await approved.getByRole("button", { name: "Aprovar classificação" }).count()).toBe(0);
  });

  it("requires a written note, records the decision and refreshes; filtered lists say how many of the total", async ({ open, panel }) => {
    const page = await open();
    await openNcm(page);
    const pending = screen(page).locator('[data-ncm="ncm-1"]');
    const note = pending.getByLabel("Nota do responsável fiscal (obrigatória)");
    await note.fill("  ok ");
    await pending.getByRole("button", { name: "Aprovar classificação" }).click();
    await pending.getByText("Escreva ao menos 3 caracteres — a decisão fiscal fica registrada com a justificativa.").waitFor();
    await note.fill("x".repeat(1001));
    await pending.getByText("Máximo de 1000 caracteres.").waitFor();
    expect(sent(panel, "POST", "/api/admin/ncm/ncm-1/review")).toHaveLength(0);
    await note.fill("  Conferido na tabela NCM oficial.  ");
    await pending.getByRole("button", { name: "Aprovar classificação" }).click();
    await pending.getByText("Nota da revisão fiscal: Conferido na tabela NCM oficial.").waitFor();
    expect(sent(panel, "POST", "/api/admin/ncm/ncm-1/review").map((r) => r.body)).toEqual([{ decision: "approved", note: "Conferido na tabela NCM oficial." }]);
    // The findings are refreshed too: a decision can close one.
    await screen(page).getByRole("tab", { name: "Achados consultivos" }).click();
    await expect.poll(() => sent(panel, "GET", "/api/admin/findings").length).toBe(2);
    await screen(page).getByRole("tab", { name: "Classificação fiscal (NCM)" }).click();

    await screen(page).getByLabel("Estado").selectOption("approved");
    await screen(page).getByText("Mostrando 2 de 3 pesquisa(s).").waitFor();
    expect(sent(panel, "GET", "/api/admin/ncm").map((r) => r.query.status ?? null)).toContain("approved");
    await screen(page).getByLabel("Estado").selectOption("superseded");
    await screen(page).getByText("Nenhuma pesquisa com esse estado").waitFor();

    (panel.state as unknown as { ncmResearch: unknown[] }).ncmResearch = [];
    await page.reload();
    await screen(page).getByRole("tab", { name: "Classificação fiscal (NCM)" }).click();
    await screen(page).getByText("Nenhuma pesquisa de NCM para esta conta").waitFor();
  });

  it("a failed review names the product in the toast; a failed list shows the error panel in the tab", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/ncm/ncm-1/review", { status: 403, body: { message: "Só o responsável fiscal decide.", code: "forbidden" } });
    const page = await open();
    await openNcm(page);
    const pending = screen(page).locator('[data-ncm="ncm-1"]');
    await pending.getByLabel("Nota do responsável fiscal (obrigatória)").fill("Conferido.");
    await pending.getByRole("button", { name: "Rejeitar" }).click();
    await page.getByText("NCM de Fone de ouvido Bluetooth: Só o responsável fiscal decide.").waitFor();
    expect(await pending.getByLabel("Nota do responsável fiscal (obrigatória)").inputValue()).toBe("Conferido.");

    panel.failOn("GET", "/api/admin/ncm", { status: 404, body: { message: "NCM indisponível.", code: "not_here" } });
    await page.reload();
    await screen(page).getByRole("tab", { name: "Classificação fiscal (NCM)" }).click();
    await screen(page).getByText("NCM indisponível.").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("a finding without its id is left out and a mistyped deadline is no deadline; research that is no list fails its tab alone", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/findings", (body: Body) => {
      delete body.findings.find((f: Body) => f.id === "fnd-2").id;
      Object.assign(body.findings.find((f: Body) => f.id === "fnd-1"), { due_at: 12, title: { pt: "x" }, source: [] });
      return body;
    });
    panel.malformOn("GET", "/api/admin/ncm", (body: Body) => ({ research: body.research[0], policy: body.policy }));
    const page = await open();
    await screen(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    expect(await findingIds(page)).not.toContain("fnd-2");
    const first = screen(page).locator('[data-finding="fnd-1"]');
    await first.waitFor();
    expect(await first.innerText()).not.toMatch(/Prazo/);
    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);

    await screen(page).getByRole("tab", { name: "Classificação fiscal (NCM)" }).click();
    await throughRetries(page, screen(page).getByText("A API retornou uma resposta inválida."));
    expect(await screen(page).locator("[data-ncm]").count()).toBe(0);
    await screen(page).getByRole("tab", { name: "Achados consultivos" }).click();
    await first.waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
