import { describe, expect, it } from "vitest";
import { balanceBadge, quotaBadges, quotaTone, readChatStatus, readDailyQuota } from "./chat-badges";
import { chatModels, modelTriggerText, readEffort, readMode } from "./chat-preferences";
import { isSafeThreadId } from "./stream-call";

describe("quota badges", () => {
  it.each([
    [7, 10, "neutral"],
    [8, 10, "warning"],
    [10, 10, "negative"],
    [11, 10, "negative"],
    [0, 0, "negative"],
    [0, -5, "negative"],
  ])("%d of %d is %s", (used, limit, tone) => {
    expect(quotaTone(used, limit)).toBe(tone);
  });

  it("words each state of the quota and the balance", () => {
    expect(quotaBadges({ phase: "loading" }).map((b) => b.text)).toEqual(["Carregando cota…", "Carregando orçamento…"]);
    expect(quotaBadges({ phase: "error" })).toEqual([
      { text: "Cota indisponível", tone: "negative" },
      { text: "Orçamento indisponível", tone: "negative" },
    ]);
    expect(quotaBadges({ phase: "ready", data: readDailyQuota({ enabled: false }) }).map((b) => b.text)).toEqual([
      "Cota de interação desativada",
      "Orçamento mensal desativado",
    ]);
    const ready = quotaBadges({ phase: "ready", data: readDailyQuota({ enabled: true, used: 8, limit: 10, monthUsedBrlCents: 123456, monthLimitBrlCents: 100000 }) });
    expect(ready.map((b) => [b.text.replace(/\u00a0/g, " "), b.tone])).toEqual([
      ["8 de 10 interações hoje", "warning"],
      ["R$ 1.234,56 de R$ 1.000,00 este mês", "negative"],
    ]);
    expect(balanceBadge({ phase: "ready", data: readChatStatus({ enabled: true, balance: 1200 }) })).toEqual({ text: "1.200 créditos disponíveis", tone: "neutral" });
    expect(balanceBadge({ phase: "ready", data: readChatStatus({ enabled: false }) })).toEqual({ text: "Chat não ativado neste workspace", tone: "warning" });
    expect(balanceBadge({ phase: "error" })).toEqual({ text: "Saldo indisponível", tone: "negative" });
  });
});

describe("model and effort", () => {
  it("reads stored preferences, anything else as the default", () => {
    expect([readMode("pro"), readMode("turbo"), readMode(null)]).toEqual(["pro", "speed", "speed"]);
    expect([readEffort("high"), readEffort("low"), readEffort("max"), readEffort(undefined)]).toEqual(["high", "low", "medium", "medium"]);
  });

  it("keeps only the two modes of the status, else the built-in list", () => {
    const listed = chatModels([
      { id: "turbo", name: "Turbo" },
      { id: "pro", name: "Pro do plano", description: "d", creditsPerResponse: 8, available: false },
    ]);
    expect(listed).toEqual([{ id: "pro", name: "Pro do plano", description: "d", creditsPerResponse: 8, available: false }]);
    expect(chatModels([{ id: "turbo" }, "x"]).map((m) => [m.id, m.name, m.creditsPerResponse, m.available])).toEqual([
      ["speed", "Quorvane Speed", 0, true],
      ["pro", "Quorvane Pro", 0, true],
    ]);
    expect(modelTriggerText(listed, "pro", "high")).toBe("Pro do plano · esforço alto");
    expect(modelTriggerText(listed, "speed", "medium")).toBe("Quorvane Speed · esforço médio");
  });
});

describe("thread ids the stream takes", () => {
  it.each(["thread-1", "a.b", "...", "Ünïcode"])("takes %j", (id) => {
    expect(isSafeThreadId(id)).toBe(true);
  });
  it.each([".", "..", "", "a/b", "a\\b", "a?x", "a#x", "a\nb", "a\u0000", "\u007f"])("refuses %j", (id) => {
    expect(isSafeThreadId(id)).toBe(false);
  });
});
