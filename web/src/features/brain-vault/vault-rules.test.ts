import { describe, expect, it } from "vitest";
import { askedPositions, confirmationMatches, failureMessage, noteFileName, progressLine, syncStatusText } from "./vault-rules";

describe("phrase confirmation", () => {
  it("asks three distinct positions in ascending order, or every word of a shorter phrase", () => {
    const draws = [0.99, 0.0, 0.5];
    let at = 0;
    expect(askedPositions(12, () => draws[at++])).toEqual([1, 7, 12]);
    for (let i = 0; i < 50; i++) {
      const positions = askedPositions(12);
      expect(new Set(positions).size).toBe(3);
      expect(positions).toEqual([...positions].sort((a, b) => a - b));
      expect(positions.every((p) => p >= 1 && p <= 12)).toBe(true);
    }
    expect(askedPositions(2)).toEqual([1, 2]);
  });

  it("takes answers trimmed and in any case, and refuses any other word", () => {
    const words = ["ameixa", "triplo", "ditador", "malandro"];
    expect(confirmationMatches(words, { 1: "  Ameixa ", 3: "DITADOR" }, [1, 3])).toBe(true);
    expect(confirmationMatches(words, { 1: "ameixa", 3: "ditadora" }, [1, 3])).toBe(false);
    expect(confirmationMatches(words, { 1: "ameixa" }, [1, 3])).toBe(false);
  });
});

describe("sync card", () => {
  it("counts the notes waiting to go up and tells the time of the last sync", () => {
    expect(syncStatusText(2, null)).toBe("2 nota(s) esperando subir.");
    expect(syncStatusText(0, null)).toBe("Tudo sincronizado com o servidor, até onde este dispositivo sabe.");
    expect(syncStatusText(1, new Date(2026, 11, 16, 9, 5, 7))).toBe("1 nota(s) esperando subir. Última sincronização: 09:05:07.");
  });

  it("shows the step, the path and the count, with the bar's share rounded", () => {
    expect(progressLine({ step: "subindo", done: 1, total: 3, path: "a.md" })).toEqual({ text: "Enviando — a.md (1/3)", percent: 33 });
    expect(progressLine({ step: "descendo", done: 2, total: 3, path: "b.md" })).toEqual({ text: "Baixando — b.md (2/3)", percent: 67 });
    expect(progressLine({ step: "mesclando", done: 0, total: 1, path: "c.md" }).text).toBe("Mesclando — c.md (0/1)");
    expect(progressLine({ step: "manifesto", done: 0, total: 0 })).toEqual({ text: "Publicando o índice de pastas", percent: null });
  });

  it("names a downloaded note by the export rule, and words a failure in its own message or the place's", () => {
    expect(noteFileName("Relatório de Ação.md", new Date(2026, 2, 5, 12))).toBe("nota-relatorio-de-acao-md-2026-03-05.md");
    expect(failureMessage(new Error("Falha simulada do servidor."), "x")).toBe("Falha simulada do servidor.");
    for (const failure of [new Error(""), null, undefined, { message: 3 }]) expect(failureMessage(failure, "Não foi possível salvar o arquivo.")).toBe("Não foi possível salvar o arquivo.");
  });
});
