// The history and simulation screen of the built page in Chromium against the stand-in panel: the
// catalogue evolution over the remembered period with its coverage sentence, CSV and gaps, the
// accounts it cannot read, and the decision simulator's field reading, request and answer. Dates
// are checked in São Paulo and in UTC.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 01:30 UTC on 6 December is still the evening of 5 December in São Paulo.
const CLOCK = "2026-12-06T01:30:00Z";
const ZONES = {
  "America/Sao_Paulo": {
    from: "2026-11-06",
    to: "2026-12-05",
    line:
      "06/11/2026 a 05/12/2026 — 15 dos 30 dias do período têm captura diária (a partir de 20/11/2026). 1 dia ficou sem captura mesmo com o robô já ligado — falha de captura, não venda zero. 14 dias são anteriores ao início da captura (20/11/2026). Todos aparecem como falha na linha, nunca como zero.",
    week: { from: "2026-11-29", to: "2026-12-05" },
  },
  UTC: {
    from: "2026-11-07",
    to: "2026-12-06",
    line:
      "07/11/2026 a 06/12/2026 — 16 dos 30 dias do período têm captura diária (a partir de 20/11/2026). 1 dia ficou sem captura mesmo com o robô já ligado — falha de captura, não venda zero. 13 dias são anteriores ao início da captura (20/11/2026). Todos aparecem como falha na linha, nunca como zero.",
    week: { from: "2026-11-30", to: "2026-12-06" },
  },
} as const;
const HISTORY = "/api/admin/analytics/account-history";
const SIMULATE = "/api/admin/accounts/acc-1/decision-simulations";

interface OpenOptions {
  timezoneId?: keyof typeof ZONES;
  account?: string;
  storage?: Record<string, string>;
}

const it = base.extend("open", async ({ openScreen }) => async ({ timezoneId = "America/Sao_Paulo", account, storage = {} }: OpenOptions = {}): Promise<Page> => {
  const page = await openScreen("/historico", {
    timezoneId,
    clock: CLOCK,
    viewport: { width: 1400, height: 1000 },
    acceptDownloads: true,
    storage: { ...storage, ...(account ? { "quorvane.active-account": account } : {}) },
  });
  page.setDefaultTimeout(8000);
  await page.locator("[data-screen=history]").waitFor({ timeout: 25_000 });
  return page;
});

const evolution = (page: Page) => page.locator("[data-evolution]");
const simulator = (page: Page) => page.locator("[data-simulator]");
const gets = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === path);
const posts = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "POST" && r.path === path);

async function download(page: Page, button: Locator): Promise<{ name: string; text: string }> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  const chunks: Buffer[] = [];
  for await (const chunk of (await file.createReadStream())!) chunks.push(chunk as Buffer);
  return { name: file.suggestedFilename(), text: Buffer.concat(chunks).toString("utf8") };
}

async function fill(page: Page, values: Record<string, string>) {
  for (const [label, value] of Object.entries(values)) await simulator(page).getByLabel(label, { exact: true }).fill(value);
}

describe("catalogue evolution", () => {
  for (const [zone, day] of Object.entries(ZONES) as [keyof typeof ZONES, (typeof ZONES)[keyof typeof ZONES]][]) {
    it(`in ${zone}: the period's series, its coverage sentence, the CSV with gaps and the remembered period`, async ({ open, panel }) => {
      const page = await open({ timezoneId: zone });
      await evolution(page).locator("[data-coverage-line]").getByText(day.line, { exact: true }).waitFor();
      expect(gets(panel, HISTORY).map((r) => r.query)).toEqual([{ meliUserId: "123456789", dateFrom: day.from, dateTo: day.to }]);
      expect(await evolution(page).locator("[data-evolution-chart] figure[data-chart=line]").count()).toBe(3);
      expect(await evolution(page).locator("[data-evolution-chart] h3").allInnerTexts()).toEqual(["ANÚNCIOS ATIVOS", "ESTOQUE TOTAL", "PREÇO MÉDIO PONDERADO"]);

      const file = await download(page, evolution(page).getByRole("button", { name: "Exportar CSV" }));
      expect(file.name).toBe(`evolucao-catalogo-loja-centro-${day.from}-a-${day.to}.csv`);
      const lines = file.text.replace(/^\uFEFF/, "").trimEnd().split("\r\n");
      expect(lines[0]).toBe("Data;Anúncios ativos;Estoque total;Preço médio ponderado");
      expect(lines).toHaveLength(31);
      expect(lines[1]).toBe(`${day.from};;;`);
      expect(lines).toContain("2026-11-25;;;");
      expect(lines.find((l) => l.startsWith("2026-11-20;"))).toMatch(/^2026-11-20;\d+;\d+;[\d.]+$/);

      await page.getByRole("button", { name: "7 dias" }).click();
      await evolution(page).getByText("Os 7 dias do período têm captura diária.", { exact: false }).waitFor();
      expect(gets(panel, HISTORY).at(-1)!.query).toEqual({ meliUserId: "123456789", dateFrom: day.week.from, dateTo: day.week.to });
      expect(JSON.parse((await page.evaluate(() => localStorage.getItem("quorvane.historico.period")))!)).toMatchObject({ preset: "7" });
    });
  }

  it("another account, one never captured and one without a marketplace id", async ({ open, panel }) => {
    let page = await open();
    await fill(page, { "Preço de venda": "10" });
    await evolution(page).locator("[data-coverage-line]").waitFor();
    // Another account asks for its own series and starts a fresh simulator.
    await page.getByLabel("Conta", { exact: true }).selectOption("acc-2");
    expect(await simulator(page).getByLabel("Preço de venda", { exact: true }).inputValue()).toBe("");
    const unmeasured = evolution(page).locator("[data-state=unmeasured]");
    await unmeasured.getByText("Sem captura diária neste período").waitFor();
    await unmeasured.getByText("Nenhuma captura diária foi gravada para este recorte — o período não tem leitura, o que é diferente de ter dado zerado.").waitFor();
    expect(await evolution(page).getByRole("button", { name: "Exportar CSV" }).count()).toBe(0);
    expect(gets(panel, HISTORY).map((r) => r.query.meliUserId)).toEqual(["123456789", "987654321"]);

    panel.state.accounts.push({ id: "acc-3", label: "Bazar Azul", meliUserId: null, status: "active", syncState: "ok" });
    const before = gets(panel, HISTORY).length;
    page = await open({ account: "acc-3" });
    await evolution(page).getByText("Histórico indisponível para esta conta").waitFor();
    await evolution(page).getByText("O identificador da conta no Mercado Livre não veio na lista de contas, e a série diária é consultada por ele.").waitFor();
    // The simulator needs no marketplace id.
    await simulator(page).getByRole("button", { name: "Simular impacto" }).waitFor();
    expect(gets(panel, HISTORY)).toHaveLength(before);
  });

  it("a failed series", async ({ open, panel }) => {
    panel.failOn("GET", HISTORY, { status: 500, body: { message: "Série diária fora do ar.", code: "history_down" } });
    const page = await open();
    await throughRetries(page, evolution(page).getByText("Série diária fora do ar."));
    await evolution(page).getByText("500 · history_down").waitFor();
  });

  it("a consultancy without accounts", async ({ open, panel }) => {
    panel.script("GET", "/api/admin/accounts", [{ status: 200, body: { accounts: [] } }]);
    const page = await open();
    await page.getByText("Nenhuma conta conectada ainda").waitFor();
    await page.getByText("Conecte uma conta do Mercado Livre para ver a evolução do catálogo e simular decisões.").waitFor();
  });
});

describe("decision simulator", () => {
  it("reads numbers the Brazilian way, refuses signs and percents above 100, and disables the simulation meanwhile", async ({ open, panel }) => {
    const page = await open();
    const button = simulator(page).getByRole("button", { name: "Simular impacto" });
    const errors = simulator(page).locator("[data-form-errors] li");
    // The simulator draws once the account list has arrived.
    await expect.poll(() => simulator(page).getByText("necessário para calcular").count()).toBe(5);

    await fill(page, { "Preço de venda": "-3", "Tarifa de venda (%)": "101", "Imposto (%)": "1.234,56" });
    expect(await errors.allInnerTexts()).toEqual([
      "Preço de venda: informe um número (use vírgula para centavos).",
      "Tarifa de venda (%): o Mercado Livre não aceita percentual acima de 100.",
      "Imposto (%): o Mercado Livre não aceita percentual acima de 100.",
    ]);
    expect(await button.isDisabled()).toBe(true);
    expect(await simulator(page).locator("[data-simulator-missing]").count()).toBe(0);

    await fill(page, { "Preço de venda": "1.234,56", "Tarifa de venda (%)": "100", "Imposto (%)": "6", "Custo unitário": "1 500", "Unidades no período": "30" });
    expect(await errors.count()).toBe(0);
    await button.click();
    await simulator(page).getByText("Simulação completa").waitFor();
    expect(posts(panel, SIMULATE).map((r) => r.body)).toEqual([
      { simulationType: "general", price: 1234.56, units: 30, unitCost: 1500, saleFeePercent: 100, taxPercent: 6 },
    ]);
  });

  it("with only price and units: the warning before sending, the request and the incomplete answer", async ({ open, panel }) => {
    const page = await open();
    await fill(page, { "Preço de venda": "12,5", "Unidades no período": "30", "Frete por unidade": "  " });
    await simulator(page)
      .getByText("Faltando: Custo unitário, Tarifa de venda (%), Imposto (%). Dá para simular assim mesmo — o resultado vem marcado como incompleto, dizendo exatamente o que precisa ser levantado.")
      .waitFor();
    expect(posts(panel, SIMULATE)).toHaveLength(0);
    await simulator(page).getByRole("button", { name: "Simular impacto" }).click();
    const result = simulator(page).locator("[data-simulation-result]");
    await result.getByText("Simulação incompleta").waitFor();
    expect(posts(panel, SIMULATE).map((r) => r.body)).toEqual([{ simulationType: "general", price: 12.5, units: 30 }]);
    await result.getByText("Nenhum cenário pôde ser calculado: falta custo unitário, tarifa de venda e imposto.").waitFor();
    await result.getByText((await result.getAttribute("data-simulation-result"))!, { exact: true }).waitFor();
    expect(await result.locator("[data-scenario]").count()).toBe(0);
    await result.locator("[data-stock-coverage]").getByText("Sem dado para calcular").waitFor();
    await result.getByText("Informe estoque atual e unidades por dia para calcular quantos dias o estoque aguenta.").waitFor();
    await result.getByText("Os cenários variam só o volume; preço e custos ficam como informados.").waitFor();
  });

  it("a full question: the type, the three scenarios and the stock coverage", async ({ open, panel }) => {
    const page = await open();
    await simulator(page).getByLabel("Tipo de simulação").selectOption("price");
    await fill(page, {
      "Preço de venda": "100",
      "Unidades no período": "50",
      "Custo unitário": "40",
      "Tarifa de venda (%)": "16",
      "Imposto (%)": "6",
      "Margem desejada (%)": "10",
      "Estoque atual": "90",
      "Unidades por dia": "5",
      "Prazo de reposição (dias)": "15",
    });
    expect(await simulator(page).locator("[data-simulator-missing]").count()).toBe(0);
    await simulator(page).getByRole("button", { name: "Simular impacto" }).click();
    const result = simulator(page).locator("[data-simulation-result]");
    await result.getByText("Simulação completa").waitFor();
    expect(posts(panel, SIMULATE).at(-1)!.body).toMatchObject({ simulationType: "price", desiredMarginPercent: 10, leadTimeDays: 15 });
    const expected = result.locator('[data-scenario="expected"]');
    expect((await expected.locator("th, td").allInnerTexts()).map((t) => t.replace(/\s+/g, " ").trim())).toEqual([
      "Esperado 100% do volume",
      "50",
      "R$ 5.000,00",
      "R$ 1.900,00",
      "38,0%",
      "R$ 1.400,00",
      "3,57x",
      "28,0%",
    ]);
    expect(await result.locator("[data-scenario] th").allInnerTexts()).toEqual([
      expect.stringMatching(/^Conservador\s+80% do volume$/),
      expect.stringMatching(/^Esperado\s+100% do volume$/),
      expect.stringMatching(/^Otimista\s+120% do volume$/),
    ]);
    await result.locator("[data-stock-coverage]").getByText("Atenção — folga menor que uma semana").waitFor();
    await result.locator("[data-stock-coverage]").getByText("18 dias").waitFor();
  });

  it("a failed simulation says why under the form and in a toast", async ({ open, panel }) => {
    panel.failOn("POST", SIMULATE, { status: 500, body: { message: "Simulador indisponível.", code: "simulator_down" } });
    const page = await open();
    await fill(page, { "Preço de venda": "10" });
    await simulator(page).getByRole("button", { name: "Simular impacto" }).click();
    await simulator(page).locator("[data-simulator-failure]").getByText("Simulador indisponível.").waitFor();
    await page.locator("[data-toast]", { hasText: "Simulador indisponível." }).waitFor();
    expect(await simulator(page).locator("[data-simulation-result]").count()).toBe(0);
  });
});

describe("history answers the screen cannot fully read", () => {
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  type Body = Record<string, any>;

  it("a day without its date and a scenario without its name are left out and said; mistyped figures are dashes", async ({ open, panel }) => {
    panel.malformOn("GET", HISTORY, (body: Body) => ({ ...body, series: [...body.series, { covered: true, activeListings: 3 }] }));
    panel.malformOn("POST", SIMULATE, (body: Body) => {
      const expected = body.scenarios.find((s: Body) => s.name === "expected");
      expected.units = "50";
      expected.minimumRoas = { value: 3.57 };
      delete body.scenarios.find((s: Body) => s.name === "optimistic").name;
      return body;
    });
    const page = await open();
    await evolution(page).locator("[data-coverage-line]").getByText(ZONES["America/Sao_Paulo"].line, { exact: true }).waitFor();
    await evolution(page).getByText(LEFT_OUT_ONE).waitFor();
    expect(await evolution(page).locator("[data-evolution-chart] figure[data-chart=line]").count()).toBe(3);

    await fill(page, { "Preço de venda": "100", "Unidades no período": "50", "Custo unitário": "40", "Tarifa de venda (%)": "16", "Imposto (%)": "6" });
    await simulator(page).getByRole("button", { name: "Simular impacto" }).click();
    const result = simulator(page).locator("[data-simulation-result]");
    await result.getByText("Simulação completa").waitFor();
    const cells = (await result.locator('[data-scenario="expected"] td').allInnerTexts()).map((t) => t.trim());
    expect(cells[0]).toBe("—");
    expect(cells[5]).toBe("—");
    expect(await result.locator("[data-scenario]").count()).toBe(2);
    await result.getByText(LEFT_OUT_ONE).waitFor();

    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await page.locator("[data-screen=history]").innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});
