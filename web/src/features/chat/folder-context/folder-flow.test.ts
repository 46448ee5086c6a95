import { describe, expect, it } from "vitest";
import { blocksSending, canConfirm, confirmedText, IDLE, step, type FolderContextState, type FolderContextSummary, type FolderEvent, type FolderRequest } from "./folder-flow";
import { costLines, folderTitle, includedLine, limitLines, readyHint, skipLines, textSizeText } from "./folder-texts";

const summary = (fields: Partial<FolderContextSummary> = {}): FolderContextSummary => ({
  includedFiles: 3,
  includedCharacters: 3000,
  truncatedFiles: 0,
  skippedTotal: 1,
  skipped: [{ reason: "tipo_nao_suportado", label: "tipo não suportado (só .txt, .md, .csv e PDF)", count: 1 }],
  limitFiles: 50,
  limitTotalCharacters: 200_000,
  limitFileCharacters: 100_000,
  ...fields,
});
const estimate = (mode = "speed", effort = "medium") => ({ mode, effort, credits: 120, folderCredits: 40, balance: 1000 });
// The pane's model and effort while the events below happen.
const CHOICE = { mode: "speed", effort: "medium" };

// Runs events from a state with one token counter, as a pane does; gives the states and requests.
function run(events: FolderEvent[], from: FolderContextState = IDLE, choice = CHOICE) {
  let token = 0;
  let state = from;
  const requests: FolderRequest[] = [];
  for (const event of events) {
    const next = step(state, event, () => ++token, choice);
    state = next.state;
    if (next.request) requests.push(next.request);
  }
  return { state, requests };
}

// Picked, scanned (token 1) and estimated (token 2): a ready folder that can be confirmed.
const toReady: FolderEvent[] = [
  { type: "picked", path: "C:\\Clientes\\Aurora\\" },
  { type: "scan-answered", token: 1, preview: summary() },
  { type: "estimate-answered", token: 2, estimate: estimate() },
];

describe("the folder flow", () => {
  it("scans a picked folder, asks its cost, reads it on confirmation and clears after the send", () => {
    const ready = run(toReady);
    expect(ready.requests).toEqual([
      { kind: "scan", token: 1, path: "C:\\Clientes\\Aurora\\" },
      { kind: "estimate", token: 2, characters: 3000, mode: "speed", effort: "medium" },
    ]);
    expect(canConfirm(ready.state, false)).toBe(true);
    expect(canConfirm(ready.state, true)).toBe(false);
    const confirmed = run([...toReady, { type: "confirm" }, { type: "read-answered", token: 3, text: "texto da pasta", preview: summary() }]);
    expect(confirmed.requests.at(-1)).toEqual({ kind: "read", token: 3, path: "C:\\Clientes\\Aurora\\" });
    expect(confirmedText(confirmed.state)).toBe("texto da pasta");
    expect(step(confirmed.state, { type: "sent" }, () => 99, CHOICE).state).toEqual(IDLE);
  });

  it("changes nothing on a cancelled dialog, and shows a dialog failure only while idle", () => {
    expect(run([{ type: "picked", path: null }]).state).toEqual(IDLE);
    expect(run([{ type: "dialog-failed", error: { message: "Diálogo indisponível." } }]).state).toEqual({ kind: "error", path: "", error: { message: "Diálogo indisponível." } });
    const scanning = run([{ type: "picked", path: "/a" }]).state;
    expect(step(scanning, { type: "dialog-failed", error: { message: "x" } }, () => 9, CHOICE).state).toBe(scanning);
  });

  it("drops answers whose token the state no longer carries", () => {
    const cases: { name: string; events: FolderEvent[]; kind: string }[] = [
      { name: "a scan answer after Remover", events: [{ type: "picked", path: "/a" }, { type: "remove" }, { type: "scan-answered", token: 1, preview: summary() }], kind: "idle" },
      { name: "a scan failure after a new pick", events: [{ type: "picked", path: "/a" }, { type: "remove" }, { type: "picked", path: "/b" }, { type: "scan-failed", token: 1, error: { message: "x" } }], kind: "scanning" },
      {
        name: "an estimate asked before the effort changed",
        events: [...toReady, { type: "choice-changed", mode: "speed", effort: "high" }, { type: "estimate-answered", token: 2, estimate: estimate() }],
        kind: "ready-pending",
      },
      { name: "a read answer after Remover", events: [...toReady, { type: "confirm" }, { type: "remove" }, { type: "read-answered", token: 3, text: "x", preview: summary() }], kind: "idle" },
    ];
    for (const c of cases) {
      const { state } = run(c.events);
      const kind = state.kind === "ready" && state.cost.kind === "pending" ? "ready-pending" : state.kind;
      expect(kind, c.name).toBe(c.kind);
    }
  });

  it("sends a confirmed folder back to a new estimate when the effort changes", () => {
    const confirmed = run([...toReady, { type: "confirm" }, { type: "read-answered", token: 3, text: "t", preview: summary() }]).state;
    const changed = step(confirmed, { type: "choice-changed", mode: "speed", effort: "high" }, () => 4, CHOICE);
    expect(changed.state).toMatchObject({ kind: "ready", cost: { kind: "pending", token: 4 } });
    expect(changed.request).toEqual({ kind: "estimate", token: 4, characters: 3000, mode: "speed", effort: "high" });
    expect(confirmedText(changed.state)).toBeNull();
    expect(blocksSending(changed.state)).toBe(true);
    expect(step(confirmed, { type: "choice-changed", mode: "speed", effort: "medium" }, () => 4, CHOICE).state).toBe(confirmed);
  });

  it("compares a choice with the one the estimate was asked for, not the answer's echo of it", () => {
    // Answers that echo no choice, or another one, are settled for the choice they were asked with.
    for (const echo of [estimate("", ""), estimate("pro", "low")]) {
      const ready = run([toReady[0], toReady[1], { type: "estimate-answered", token: 2, estimate: echo }]).state;
      expect(step(ready, { type: "choice-changed", ...CHOICE }, () => 3, CHOICE).state, JSON.stringify(echo)).toBe(ready);
    }
    // A new estimate after a change is asked with, and compared against, the new choice.
    const pro = { mode: "pro", effort: "medium" };
    const changed = step(run(toReady).state, { type: "choice-changed", ...pro }, () => 3, pro);
    expect(changed.request).toEqual({ kind: "estimate", token: 3, characters: 3000, mode: "pro", effort: "medium" });
    const answered = run([{ type: "estimate-answered", token: 3, estimate: estimate("", "") }], changed.state, pro).state;
    expect(answered).toMatchObject({ kind: "ready", cost: { kind: "ok" } });
    expect(step(answered, { type: "choice-changed", ...pro }, () => 4, pro).state).toBe(answered);
  });

  it("asks for a new preview when the read's preview differs, even in the skipped total alone", () => {
    const { state, requests } = run([...toReady, { type: "confirm" }, { type: "read-answered", token: 3, text: "t", preview: summary({ skippedTotal: 2 }) }]);
    expect(state).toMatchObject({ kind: "ready", preview: { skippedTotal: 2 }, cost: { kind: "pending", token: 4 } });
    expect(requests.at(-1)).toEqual({ kind: "estimate", token: 4, characters: 3000, mode: "speed", effort: "medium" });
  });

  it("never confirms a folder with no readable file nor one whose cost failed, and recalculates a failed cost", () => {
    const empty = run([
      { type: "picked", path: "/vazia" },
      { type: "scan-answered", token: 1, preview: summary({ includedFiles: 0, includedCharacters: 0 }) },
      { type: "estimate-answered", token: 2, estimate: estimate() },
    ]).state;
    expect(canConfirm(empty, false)).toBe(false);
    expect(step(empty, { type: "confirm" }, () => 3, CHOICE).state).toBe(empty);
    expect(readyHint(empty)).toBe("Nenhum arquivo legível nesta pasta — não há o que incluir.");
    const failed = run([toReady[0], toReady[1], { type: "estimate-failed", token: 2, error: { message: null } }]).state;
    expect(canConfirm(failed, false)).toBe(false);
    expect(readyHint(failed)).toBe("Sem o custo em créditos não dá para confirmar.");
    expect(step(failed, { type: "recalculate" }, () => 3, CHOICE).request).toEqual({ kind: "estimate", token: 3, characters: 3000, mode: "speed", effort: "medium" });
  });

  it("blocks the send while scanning, reading or waiting for a cost", () => {
    const states = [
      run([toReady[0]]).state,
      run(toReady.slice(0, 2)).state,
      run([...toReady, { type: "confirm" }]).state,
      run(toReady).state,
      run([{ type: "picked", path: "/a" }, { type: "scan-failed", token: 1, error: { message: null } }]).state,
    ];
    expect(states.map(blocksSending)).toEqual([true, true, true, false, false]);
  });
});

describe("the folder panel's texts", () => {
  it.each([
    ["C:\\Clientes\\Aurora\\", "Pasta: Aurora"],
    ["/home/ana/notas//", "Pasta: notas"],
    ["", "Pasta: não selecionada"],
  ])("titles %j as %s", (path, title) => {
    expect(folderTitle(path)).toBe(title);
  });

  it.each([
    [0, "nenhum texto"],
    [999, "999 caracteres (~1 página de texto)"],
    [3000, "3.000 caracteres (~2 páginas de texto)"],
  ])("sizes %i characters as %s", (characters, text) => {
    expect(textSizeText(characters)).toBe(text);
  });

  it("words the included files, the skips and the limits", () => {
    expect(includedLine(summary({ includedFiles: 1, includedCharacters: 999 }))).toBe("1 arquivo entra, 999 caracteres (~1 página de texto).");
    expect(includedLine(summary({ includedFiles: 0, includedCharacters: 0 }))).toBe("Nenhum arquivo desta pasta pode ser lido.");
    expect(skipLines(summary({ skipped: [{ reason: "sem_texto", label: "sem texto legível", count: 1 }, { reason: "pasta_oculta", label: "subpasta oculta ou de sistema", count: 2 }] }))).toEqual([
      "1 ignorado: sem texto legível",
      "2 ignorados: subpasta oculta ou de sistema",
    ]);
    expect(limitLines(summary())).toEqual([]);
    expect(limitLines(summary({ includedFiles: 50, truncatedFiles: 1, skipped: [{ reason: "passou_do_teto_de_texto", label: "passou do teto de texto", count: 4 }] }))).toEqual([
      "Teto de 50 arquivos atingido — o que passou disso ficou de fora.",
      "Teto de 200.000 caracteres atingido — o texto seguinte ficou de fora.",
      "1 arquivo entrou cortado no teto de 100.000 caracteres por arquivo.",
    ]);
    expect(limitLines(summary({ includedCharacters: 200_000, truncatedFiles: 3 }))).toEqual([
      "Teto de 200.000 caracteres atingido — o texto seguinte ficou de fora.",
      "3 arquivos entraram cortados no teto de 100.000 caracteres por arquivo.",
    ]);
  });

  it("words the cost", () => {
    expect(costLines({ kind: "failed", error: { message: null }, asked: CHOICE })).toEqual({
      kind: "failed",
      text: "Não foi possível calcular quanto crédito esta pasta deve reservar: a consulta ao servidor falhou.",
    });
    expect(costLines({ kind: "ok", estimate: estimate(), asked: CHOICE })).toMatchObject({
      summary: "Reserva de 120 créditos para começar esta mensagem — 40 a mais que sem a pasta, e mais uma reserva desse tamanho a cada consulta que o agente fizer. Saldo do workspace: 1.000.",
      shortfall: null,
    });
  });
});
