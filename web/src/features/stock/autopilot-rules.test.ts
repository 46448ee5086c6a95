import { describe, expect, it } from "vitest";
import type { LinkListing, Product } from "./records";
import { age, checkedExclusion, listExclusion, platformLine, relativeDay, runSignal, saleReaction, toggleCapped, type LastRun } from "./autopilot-rules";

const NOW = new Date(2026, 11, 16, 10, 0, 0);

describe("the relative day", () => {
  it.each([
    ["earlier today", new Date(2026, 11, 16, 0, 5).toISOString(), "hoje"],
    ["yesterday late", new Date(2026, 11, 15, 23, 59).toISOString(), "ontem"],
    ["three days", new Date(2026, 11, 13, 12).toISOString(), "há 3 dias"],
    ["no date", null, "nunca"],
    ["not a date", "ontem à noite", "data inválida"],
  ] as const)("%s", (_name, iso, expected) => {
    expect(relativeDay(iso, NOW)).toBe(expected);
  });

  it.each([
    [30_000, "agora mesmo"],
    [60_000, "há 1 minuto"],
    [59 * 60_000, "há 59 minutos"],
    [2 * 3_600_000 + 59 * 60_000, "há 2 horas"],
    [26 * 3_600_000, "há 1 dia"],
  ])("an age of %i ms is %s", (ms, expected) => {
    expect(age(new Date(NOW.getTime() - ms).toISOString(), NOW)).toBe(expected);
  });
});

describe("the reaction to sales", () => {
  const g = (trigger: string, status: string, count: number) => ({ trigger, status, count, lastAt: new Date(2026, 11, 15, 9).toISOString() });
  it.each([
    ["a sale reduced", [g("order_webhook", "applied", 2)], "Última redução disparada por venda: ontem.", false],
    [
      "only the sweep and edits reduced",
      [g("master_edit", "applied", 1), g("sweep", "applied", 3), g("order_webhook", "skipped", 4)],
      "Última redução disparada por venda: nunca. Todas as reduções aplicadas vieram de varredura periódica e edição no cadastro mestre.",
      true,
    ],
    [
      "nothing applied at all",
      [g("order_webhook", "applied", 0), g("sweep", "failed", 3)],
      "Última redução disparada por venda: nunca. O piloto ainda não aplicou nenhuma redução, por nenhum motivo.",
      true,
    ],
  ] as const)("%s", (_name, groups, text, never) => {
    expect(saleReaction(groups, NOW)).toEqual({ text, never });
  });
});

describe("the last run's signal", () => {
  const run = (status: string, outcome: string | null): LastRun => ({
    status,
    finishedAt: null,
    thisAccount: outcome ? { outcome, linksEvaluated: 3 } : null,
    errorMessage: null,
    totals: { accountsAttempted: 1, accountsSucceeded: 1, accountsFailed: 0, accountsTripped: 0 },
  });
  it.each([
    ["a failed run though this account went through", "failed", "succeeded", "exigeAcaoAgora"],
    ["a skipped run", "skipped_concurrency", null, "vaiExigirAcao"],
    ["a completed run tripped here", "completed", "tripped", "vaiExigirAcao"],
    ["a skipped run that failed here", "skipped_concurrency", "failed", "exigeAcaoAgora"],
    ["all well", "completed", "succeeded", "nada"],
  ] as const)("%s", (_name, status, outcome, expected) => {
    expect(runSignal(run(status, outcome))).toBe(expected);
  });

  it("does not measure the platform when the run died before counting", () => {
    expect(platformLine({ accountsAttempted: null, accountsSucceeded: 0, accountsFailed: 0, accountsTripped: 0 })).toBe(
      "A passada morreu antes de saber quantas contas havia: os números da plataforma não foram medidos.",
    );
    expect(platformLine({ accountsAttempted: 1, accountsSucceeded: 1, accountsFailed: 0, accountsTripped: 0 })).toBe(
      "Na plataforma inteira: 1 conta entrou na passada, 1 sem interrupção, 0 com falha, 0 cortadas pelo disjuntor.",
    );
  });
});

describe("the batch", () => {
  const p = (extra: Partial<Product>): Product => ({
    id: "p",
    sku: "S",
    name: null,
    quantityOnHand: 1,
    autopilotEnabled: false,
    confirmedLinks: 1,
    suggestedLinks: 0,
    blockedLinks: 0,
    needsIncreaseLinks: 0,
    hasOpenOversell: false,
    ...extra,
  });
  const l = (extra: Partial<LinkListing>) => ({ linkStatus: "confirmed", fulfillment: false, ...extra }) as LinkListing;

  it.each([
    ["no confirmed link", p({ confirmedLinks: 0 }), "sem_vinculo_confirmado"],
    ["a blocked listing", p({ blockedLinks: 2 }), "vinculo_travado"],
    ["ready", p({}), null],
  ] as const)("leaves out before checking: %s", (_name, product, expected) => {
    expect(listExclusion(product)).toBe(expected);
  });

  it.each([
    ["a failed check", null, "nao_conferido"],
    ["a confirmed Full link", [l({}), l({ fulfillment: true })], "full"],
    ["a suggested Full link", [l({ fulfillment: true, linkStatus: "suggested" })], null],
  ] as const)("leaves out after checking: %s", (_name, links, expected) => {
    expect(checkedExclusion(links)).toBe(expected);
  });

  it("ignores a pick beyond the cap but still lets one go", () => {
    const full = new Set(Array.from({ length: 50 }, (_, i) => `p${i}`));
    expect(toggleCapped(full, "p50").size).toBe(50);
    expect(toggleCapped(full, "p50").has("p50")).toBe(false);
    expect(toggleCapped(full, "p3").has("p3")).toBe(false);
  });
});
