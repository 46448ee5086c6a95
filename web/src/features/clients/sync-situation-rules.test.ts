import { describe, expect, it } from "vitest";
import type { Account } from "@/domain/accounts/vocabulary";
import {
  accountsNeedingAttention,
  happeningNowText,
  limiterLine,
  readLimiter,
  relativeTimeText,
  runCountText,
  runsAgeText,
  runStatus,
  uptimeText,
} from "./sync-situation-rules";

const NOW = Date.parse("2026-12-05T13:00:00Z");
const acc = (id: string, fields: Partial<Account> = {}): Account => ({ id, label: id, syncState: "ok", ...fields }) as Account;

describe("the tiles", () => {
  it("lists those to reconnect and those never synchronised, in account order, with their reason", () => {
    const list = [
      acc("A", { syncState: "never" }),
      acc("B"),
      acc("C", { tokenExpiresAt: "2026-12-05T12:59:00Z" }),
      acc("D", { syncState: "error", syncError: "Unauthorized" }),
      acc("E", { syncState: "error", syncError: "timeout" }),
      acc("F", { syncState: undefined }),
    ];
    expect(accountsNeedingAttention(list, new Date(NOW)).map((i) => `${i.account.id} · ${i.reason}`)).toEqual([
      "A · Primeira sincronização pendente",
      "C · Precisa reconectar",
      "D · Precisa reconectar",
      "F · Primeira sincronização pendente",
    ]);
  });

  it.each([
    ["running wins over queued", [acc("A", { syncState: "queued" }), acc("B", { syncState: "running" })], "Analisando agora: B"],
    ["queued", [acc("A", { syncState: "queued" }), acc("B", { syncState: "queued" })], "Vai começar em breve: A, B"],
    ["four running", ["A", "B", "C", "D"].map((id) => acc(id, { syncState: "running" })), "Analisando agora: A, B, C e mais 1"],
    ["nothing", [acc("A")], "Nada em andamento agora."],
  ])("what happens now: %s", (_name, list, text) => {
    expect(happeningNowText(list)).toBe(text);
  });
});

describe("the diagnosis", () => {
  it.each([
    [0, "0s"],
    [59.9, "59s"],
    [60, "1min"],
    [3599, "59min"],
    [3600, "1h"],
    [3660, "1h 1min"],
    [86_399, "23h 59min"],
    [86_400, "1d"],
    [90_061, "1d 1h"],
  ])("an uptime of %s s reads %s", (seconds, text) => {
    expect(uptimeText(seconds)).toBe(text);
  });

  it("reads the limiter: per family, the total, and the longest block rounded up", () => {
    const limit = {
      queued: { orders: 3, listings: 1, novidade: 2 },
      limitsPerSecond: { orders: 10, listings: 5 },
      blockedForMs: { orders: 1200, listings: 300 },
      rateLimitedResponses: 4,
    };
    const limiter = readLimiter(limit);
    expect(limiter.families.map((f) => `${f.label} ${f.text}`)).toEqual(["Pedidos 3/fila · 10/s · 2s", "Anúncios 1/fila · 5/s · 1s", "novidade 2/fila · 0/s"]);
    expect(limiter.cooldownSeconds).toBe(2);
    expect(limiterLine(limit, limiter, "05/12/2026, 09:40")).toBe(
      "6 chamada(s) na fila local · cooldown de 2s (retoma sozinho) · 4 resposta(s) 429 até agora (última: 05/12/2026, 09:40)",
    );
    const idle = readLimiter({ queued: {} });
    expect(limiterLine({ queued: {} }, idle, undefined)).toBe("0 chamada(s) na fila local · sem cooldown ativo · — resposta(s) 429 até agora");
  });
});

describe("the recent runs", () => {
  it.each([
    [40, "Mostrando as 40 execuções mais recentes — a lista para aqui, há outras além destas."],
    [41, "Mostrando as 41 execuções mais recentes — a lista para aqui, há outras além destas."],
    [1, "Mostrando a única execução registrada."],
    [39, "Mostrando todas as 39 execuções registradas."],
  ])("%s runs", (n, text) => {
    expect(runCountText(n)).toBe(text);
  });

  it.each([
    [30_000, "menos de 1 minuto atrás"],
    [60_000, "há 1 min"],
    [59 * 60_000, "há 59 min"],
    [3_600_000, "há 1 hora"],
    [23 * 3_600_000 + 3_599_000, "há 23 horas"],
    [86_400_000, "há 1 dia"],
    [3 * 86_400_000, "há 3 dias"],
  ])("%s ms ago reads %s", (ms, text) => {
    expect(relativeTimeText(ms)).toBe(text);
  });

  it("dates the list by its newest run, finished, else heartbeat, else start", () => {
    const at = (ms: number) => new Date(NOW - ms).toISOString();
    expect(runsAgeText([{ id: "a", startedAt: at(86_400_000 * 3), finishedAt: at(600_000) }, { id: "b", heartbeatAt: at(7_200_000) }], NOW)).toEqual({
      text: "A mais recente é de há 10 min.",
      stale: false,
    });
    expect(runsAgeText([{ id: "a", startedAt: at(86_400_000) }], NOW)).toEqual({
      text: "A mais recente é de há 1 dia — nada sincronizou nas últimas 24 horas, então esta lista não descreve o que está acontecendo agora.",
      stale: true,
    });
    expect(runsAgeText([{ id: "a", startedAt: "sem data" }], NOW)).toEqual({ text: "Nenhuma delas trouxe data, então a idade desta lista não é conhecida.", stale: true });
  });

  it("labels run states, keeps unknown ones and dashes a missing one", () => {
    expect(["dead", "cancelled", "weird", null].map((s) => runStatus(s))).toEqual([
      { label: "Esgotada", tone: "negative" },
      { label: "Cancelada", tone: "warning" },
      { label: "weird", tone: "neutral" },
      { label: "—", tone: "neutral" },
    ]);
  });
});
