import type { PanelState } from "../server.mjs";

/** Adds threads for every group of the chat's column, dated back from `now` (the test's clock), and answers them. */
export function seedOrganisingThreads(state: PanelState, now: number): { id: string; title: string; updatedAt: string }[];
