// One store per companion key: asks the program whether the companion is here and downloads it
// on request. Outside the desktop window every companion counts as ready.
import { useEffect, useSyncExternalStore } from "react";
import { toApiError } from "@/api/errors";
import { getTransport, isDesktopShell, type EventListener } from "@/api/transport";
import { DEFAULT_COMPANION_LABEL, type CompanionRequired, type CompanionState } from "./companion-state";

export interface CompanionCalls {
  isDesktop: () => boolean;
  companionStatus: () => Promise<unknown[]>;
  ensureCompanion: (key: string, onEvent: EventListener) => Promise<unknown>;
}

export const transportCalls: CompanionCalls = {
  isDesktop: isDesktopShell,
  companionStatus: () => getTransport().companionStatus(),
  ensureCompanion: (key, onEvent) => getTransport().ensureCompanion(key, onEvent),
};

export interface CompanionStore {
  readonly key: string;
  getState(): CompanionState;
  subscribe(listener: () => void): () => void;
  refresh(): Promise<void>;
  download(): Promise<void>;
  // A command answered that the companion is not installed.
  markRequired(required: CompanionRequired): void;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function createCompanionStore(key: string, calls: CompanionCalls = transportCalls): CompanionStore {
  let state: CompanionState = { kind: "unknown" };
  let label = DEFAULT_COMPANION_LABEL;
  let downloadBytes = 0;
  const listeners = new Set<() => void>();

  const set = (next: CompanionState) => {
    state = next;
    for (const listener of [...listeners]) listener();
  };

  const fail = (error: unknown) => set({ kind: "error", label, downloadBytes, message: toApiError(error).message });

  return {
    key,
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    async refresh() {
      if (!calls.isDesktop()) return set({ kind: "ready" });
      if (state.kind === "downloading" || state.kind === "verifying" || state.kind === "checking") return;
      set({ kind: "checking" });
      try {
        const list = await calls.companionStatus();
        const entry = (Array.isArray(list) ? list : []).find((item) => isRecord(item) && item.key === key) as
          | Record<string, unknown>
          | undefined;
        if (!entry) return set({ kind: "ready" });
        if (typeof entry.label === "string" && entry.label !== "") label = entry.label;
        downloadBytes = num(entry.downloadBytes);
        set(entry.ready === true ? { kind: "ready" } : { kind: "missing", label, downloadBytes });
      } catch (error) {
        fail(error);
      }
    },
    async download() {
      if (!calls.isDesktop()) return set({ kind: "ready" });
      if (state.kind === "downloading" || state.kind === "verifying") return;
      set({ kind: "downloading", label, received: 0, total: downloadBytes });
      const onEvent = (event: unknown) => {
        const type = isRecord(event) ? event.type : undefined;
        const total = isRecord(event) ? num(event.total) : 0;
        if (type === "started") set({ kind: "downloading", label, received: 0, total });
        else if (type === "progress") set({ kind: "downloading", label, received: num((event as Record<string, unknown>).received), total });
        else if (type === "verifying") set({ kind: "verifying", label });
        else set({ kind: "ready" });
      };
      try {
        await calls.ensureCompanion(key, onEvent);
        set({ kind: "ready" });
      } catch (error) {
        fail(error);
      }
    },
    markRequired(required) {
      label = required.label;
      downloadBytes = required.downloadBytes;
      if (state.kind === "downloading" || state.kind === "verifying") return;
      set({ kind: "missing", label, downloadBytes });
    },
  };
}

export function useCompanionState(store: CompanionStore): CompanionState {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}

// Refreshes the store once, when its owner is first drawn.
export function useCompanionRefreshOnce(store: CompanionStore): void {
  useEffect(() => {
    if (store.getState().kind === "unknown") void store.refresh();
  }, [store]);
}

let importerStore: CompanionStore | undefined;

// The importer's store lives for the page.
export function importerCompanionStore(): CompanionStore {
  importerStore ??= createCompanionStore("importer");
  return importerStore;
}
