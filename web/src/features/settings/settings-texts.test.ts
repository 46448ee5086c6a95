import { describe, expect, it } from "vitest";
import { publishedDateText, earlierReleases } from "@/domain/release-note";
import { brokenPasswordRule } from "./password-rules";
import { deviceName, revokedOthersDetail, sessionTime, userAgentLine } from "./session-texts";

const CHROME_WINDOWS = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36";

describe("device name from a user agent", () => {
  it.each([
    ["", "Dispositivo não identificado"],
    ["   ", "Dispositivo não identificado"],
    [null, "Dispositivo não identificado"],
    ["Quorvane Desktop/5.10.1", "Quorvane Desktop 5.10.1"],
    ["  Quorvane Desktop/5.10.1  ", "Quorvane Desktop 5.10.1"],
    ["Quorvane Desktop/5.10.1-beta.2+build", "Quorvane Desktop 5.10.1-beta.2+build"],
    ["Quorvane Desktop", "Quorvane Desktop (versão não informada)"],
    // Not the whole text, or a version of the wrong shape: read as any other agent.
    ["Quorvane Desktop/5.10", "Dispositivo não identificado"],
    ["Quorvane Desktop/12345.1.1", "Dispositivo não identificado"],
    ["Quorvane Desktop/5.10.1 (Windows NT 10.0)", "Navegador não reconhecido no Windows"],
    [CHROME_WINDOWS, "Chrome no Windows"],
    [`${CHROME_WINDOWS} Edg/131.0.0.0`, "Edge no Windows"],
    [`${CHROME_WINDOWS} OPR/115.0.0.0`, "Opera no Windows"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7; rv:133.0) Gecko/20100101 Firefox/133.0", "Firefox no macOS"],
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 Version/18.1 Mobile/15E148 Safari/604.1", "Safari no iPhone/iPad"],
    ["Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/131.0.0.0 Mobile Safari/537.36", "Chrome no Android"],
    ["Mozilla/5.0 (X11; Linux x86_64; rv:133.0) Gecko/20100101 Firefox/133.0", "Firefox no Linux"],
    ["curl/8.5.0 (Windows NT 10.0)", "Navegador não reconhecido no Windows"],
    ["SomeBot/1.0 Chrome/99", "Chrome"],
    // Markers count only as whole words.
    ["HeadlessChrome/131.0 Linuxish", "Dispositivo não identificado"],
    ["curl/8.5.0", "Dispositivo não identificado"],
  ])("%j reads %j", (agent, name) => {
    expect(deviceName(agent)).toBe(name);
  });

  it("cuts the raw agent at 120 characters", () => {
    const long = `  ${"x".repeat(130)}  `;
    expect(userAgentLine(long)).toBe(`${"x".repeat(120)}…`);
    expect(userAgentLine(` ${"y".repeat(120)} `)).toBe("y".repeat(120));
  });
});

describe("session times", () => {
  it("tells a missing time from an unreadable one", () => {
    expect(sessionTime(null, "Expira em", "quando expira")).toEqual({ kind: "missing", text: "O servidor não informou quando expira desta sessão." });
    expect(sessionTime("", "Expira em", "quando expira").kind).toBe("missing");
    expect(sessionTime("ontem", "Aberta em", "quando foi aberta")).toEqual({
      kind: "unreadable",
      text: "O servidor informou quando foi aberta num formato que não dá para ler.",
    });
    expect(sessionTime("2026-12-05T13:07:00Z", "Última atividade", "a última atividade").text).toMatch(/^Última atividade: \d{2}\/12\/2026, \d{2}:07$/);
  });

  it.each([
    [0, "Nenhuma outra sessão estava aberta quando o servidor executou."],
    [undefined, "Nenhuma outra sessão estava aberta quando o servidor executou."],
    [1, "1 outra sessão encerrada. Esta continua aberta."],
    [3, "3 outras sessões encerradas. Esta continua aberta."],
  ])("revoking the others with %j revoked says so", (revoked, text) => {
    expect(revokedOthersDetail(revoked)).toBe(text);
  });
});

describe("password rules", () => {
  const LENGTH = "A senha nova precisa ter pelo menos 12 caracteres.";
  const MISMATCH = "A nova senha e a confirmação não conferem.";
  const SAME = "A senha nova precisa ser diferente da senha atual.";
  it.each([
    // Every rule broken at once: the length is told first.
    [{ current: "curta", next: "curta", confirmation: "outra" }, LENGTH],
    [{ current: "atual-longa-1", next: "nova-senha-longa", confirmation: "nova-senha-longx" }, MISMATCH],
    // Same as the current one and mismatched: the mismatch comes before the equality.
    [{ current: "nova-senha-longa", next: "nova-senha-longa", confirmation: "outra-senha-longa" }, MISMATCH],
    [{ current: "nova-senha-longa", next: "nova-senha-longa", confirmation: "nova-senha-longa" }, SAME],
    [{ current: "atual", next: "nova-senha-12", confirmation: "nova-senha-12" }, null],
    // Taken as typed: blanks count and are not trimmed away.
    [{ current: "x", next: "  onze-chars", confirmation: "  onze-chars" }, null],
    [{ current: "x", next: "onze-chars ", confirmation: "onze-chars" }, LENGTH],
  ])("%j breaks %j", (fields, rule) => {
    expect(brokenPasswordRule(fields)).toBe(rule);
  });
});

describe("release history", () => {
  it.each([
    ["2026-12-05T23:30:00-03:00", "06/12/2026"],
    ["2026-01-02T00:00:00Z", "02/01/2026"],
    [null, "sem data"],
    [undefined, "sem data"],
    ["", "sem data"],
    ["quinta-feira", "sem data"],
  ])("published %j reads %j in UTC", (publishedAt, text) => {
    expect(publishedDateText(publishedAt)).toBe(text);
  });

  it("leaves out the installed version and keeps the server's order", () => {
    const note = (version: string) => ({ version, title: version, introduction: "", highlights: [] });
    const history = { releases: [note("5.10.1"), note("5.10.0"), note("5.9.3")] };
    expect(earlierReleases(history, "5.10.1").map((r) => r.version)).toEqual(["5.10.0", "5.9.3"]);
    expect(earlierReleases(undefined, "5.10.1")).toEqual([]);
  });
});
