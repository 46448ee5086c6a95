// The companion's texts, the reading of the companion-required error and the store's transitions.
import { describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import type { EventListener } from "@/api/transport";
import {
  downloadSizeText,
  isBlocking,
  progressText,
  readCompanionRequired,
  type CompanionState,
} from "./companion-state";
import { createCompanionStore, type CompanionCalls } from "./companion-store";

describe("download size text", () => {
  it.each([
    [0, ""],
    [-5, ""],
    [Number.NaN, ""],
    [500, "1 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1 MB"],
    [52_428_800, "50 MB"],
    [23_068_672, "22 MB"],
  ])("%d bytes give %j", (bytes, text) => {
    expect(downloadSizeText(bytes)).toBe(text);
  });
});

describe("progress text", () => {
  const cases: [string, CompanionState, string][] = [
    ["part of a known total", { kind: "downloading", label: "x", received: 11_534_336, total: 23_068_672 }, "Baixando… 50% de 22 MB"],
    ["more received than announced stays at 100", { kind: "downloading", label: "x", received: 2_000, total: 1_000 }, "Baixando… 100% de 1 KB"],
    ["no total", { kind: "downloading", label: "x", received: 10, total: 0 }, "Baixando…"],
    ["verifying", { kind: "verifying", label: "x" }, "Conferindo o arquivo recebido…"],
    ["checking", { kind: "checking" }, "Verificando o que já está neste computador…"],
  ];
  it.each(cases)("%s", (_name, state, text) => {
    expect(progressText(state)).toBe(text);
  });
});

describe("companion-required error", () => {
  const required = (details: unknown) => new ApiError("Falta o componente.", { code: "companion_required", details });

  it.each([
    ["all details", required({ companion: "brain", label: "Componente do Brain", downloadBytes: 1000 }), { key: "brain", label: "Componente do Brain", downloadBytes: 1000 }],
    ["empty label and no size", required({ companion: "brain", label: "", downloadBytes: 0 }), { key: "brain", label: "componente", downloadBytes: 0 }],
    ["a size that is not a number", required({ companion: "importer", downloadBytes: "22" }), { key: "importer", label: "componente", downloadBytes: 0 }],
    ["the error value as it comes from the program", { message: "x", code: "companion_required", details: { companion: "brain", label: "B", downloadBytes: 5 } }, { key: "brain", label: "B", downloadBytes: 5 }],
  ])("reads %s", (_name, error, expected) => {
    expect(readCompanionRequired(error)).toEqual(expected);
  });

  it.each([
    ["another code", new ApiError("x", { code: "mfa_required", details: { companion: "brain" } })],
    ["details as an array", required([{ companion: "brain" }])],
    ["no companion key", required({ label: "B" })],
    ["a companion key that is not text", required({ companion: 7 })],
    ["no details", new ApiError("x", { code: "companion_required" })],
    ["a plain text", "companion_required"],
  ])("rejects %s", (_name, error) => {
    expect(readCompanionRequired(error)).toBeNull();
  });
});

interface Script {
  desktop?: boolean;
  status?: () => Promise<unknown[]>;
  // Events sent before the download answers; then it resolves, or rejects with `fails`.
  events?: unknown[];
  fails?: unknown;
}

function store(script: Script) {
  const seen: CompanionState[] = [];
  const calls: CompanionCalls = {
    isDesktop: () => script.desktop ?? true,
    companionStatus: script.status ?? (async () => []),
    ensureCompanion: async (_key: string, onEvent: EventListener) => {
      for (const event of script.events ?? []) onEvent(event);
      if (script.fails !== undefined) throw script.fails;
      return null;
    },
  };
  const s = createCompanionStore("importer", calls);
  s.subscribe(() => seen.push(s.getState()));
  return { s, seen, kinds: () => seen.map((state) => state.kind) };
}

const importerMissing = async () => [
  { key: "importer", label: "Componente de conexão", ready: false, downloadBytes: 23_068_672 },
  { key: "brain", label: "Componente do Brain", ready: true, downloadBytes: 1 },
];

describe("companion store", () => {
  it("refresh: missing with the label and size the list names, and blocking", async () => {
    const { s, kinds } = store({ status: importerMissing });
    await s.refresh();
    expect(kinds()).toEqual(["checking", "missing"]);
    expect(s.getState()).toEqual({ kind: "missing", label: "Componente de conexão", downloadBytes: 23_068_672 });
    expect(isBlocking(s.getState())).toBe(true);
  });

  it.each([
    ["a list without the importer", async () => [{ key: "brain", label: "B", ready: false, downloadBytes: 1 }]],
    ["an empty list", async () => []],
    ["the importer ready", async () => [{ key: "importer", label: "C", ready: true, downloadBytes: 1 }]],
  ])("refresh lets the application through with %s", async (_name, status) => {
    const { s } = store({ status });
    await s.refresh();
    expect(s.getState()).toEqual({ kind: "ready" });
    expect(isBlocking(s.getState())).toBe(false);
  });

  it("refresh: a failing status list is an error with its message and the default label", async () => {
    const { s } = store({ status: async () => Promise.reject(new ApiError("Falha ao ler os componentes.")) });
    await s.refresh();
    expect(s.getState()).toEqual({ kind: "error", label: "componente", downloadBytes: 0, message: "Falha ao ler os componentes." });
  });

  it("outside the desktop window both operations set ready at once, asking nothing", async () => {
    let asked = 0;
    const { s, kinds } = store({ desktop: false, status: async () => (asked++, []) });
    await s.refresh();
    await s.download();
    expect(asked).toBe(0);
    expect(kinds()).toEqual(["ready", "ready"]);
  });

  it("download follows the events and ends ready", async () => {
    const events = [
      { type: "started", key: "importer", total: 2048 },
      { type: "progress", key: "importer", received: 1024, total: 2048 },
      { type: "progress", key: "importer", received: 2048, total: 2048 },
      { type: "verifying", key: "importer" },
      { type: "ready", key: "importer" },
    ];
    const { s, seen } = store({ status: importerMissing, events });
    await s.refresh();
    seen.length = 0;
    await s.download();
    expect(seen).toEqual([
      { kind: "downloading", label: "Componente de conexão", received: 0, total: 23_068_672 },
      { kind: "downloading", label: "Componente de conexão", received: 0, total: 2048 },
      { kind: "downloading", label: "Componente de conexão", received: 1024, total: 2048 },
      { kind: "downloading", label: "Componente de conexão", received: 2048, total: 2048 },
      { kind: "verifying", label: "Componente de conexão" },
      { kind: "ready" },
      { kind: "ready" },
    ]);
  });

  it("a download whose last event is verifying and whose command then succeeds ends ready", async () => {
    const { s, kinds } = store({ status: importerMissing, events: [{ type: "started", total: 10 }, { type: "verifying" }] });
    await s.refresh();
    await s.download();
    expect(kinds().slice(-2)).toEqual(["verifying", "ready"]);
  });

  it("a failed download keeps label and size for the retry text, and a retry starts again", async () => {
    const script: Script = { status: importerMissing, events: [{ type: "started", total: 10 }], fails: { message: "O download de Componente de conexão foi interrompido antes do fim. Tente de novo." } };
    const { s } = store(script);
    await s.refresh();
    await s.download();
    expect(s.getState()).toEqual({
      kind: "error",
      label: "Componente de conexão",
      downloadBytes: 23_068_672,
      message: "O download de Componente de conexão foi interrompido antes do fim. Tente de novo.",
    });
    script.fails = undefined;
    await s.download();
    expect(s.getState()).toEqual({ kind: "ready" });
  });

  it("a second download or a refresh while one runs does nothing", async () => {
    let finish: () => void = () => {};
    let started = 0;
    let listed = 0;
    const calls: CompanionCalls = {
      isDesktop: () => true,
      companionStatus: async () => (listed++, importerMissing()),
      ensureCompanion: (_key, onEvent) =>
        new Promise((resolve) => {
          started++;
          onEvent({ type: "verifying" });
          finish = () => resolve(null);
        }),
    };
    const s = createCompanionStore("importer", calls);
    const first = s.download();
    await s.download();
    await s.refresh();
    expect([started, listed, s.getState().kind]).toEqual([1, 0, "verifying"]);
    finish();
    await first;
    expect(s.getState().kind).toBe("ready");
  });

  it("markRequired turns the store missing with the error's label and size", () => {
    const { s } = store({});
    s.markRequired({ key: "importer", label: "Componente de conexão", downloadBytes: 99 });
    expect(s.getState()).toEqual({ kind: "missing", label: "Componente de conexão", downloadBytes: 99 });
  });
});
