// "Executar todas": the approved queue executed page by page until it stops moving. The server
// takes the next page of the queue on each call, so the loop ends when a page comes back empty
// (drained) or holds only proposals already seen (stalled: an interrupted one keeps returning),
// and a failure midway keeps what the earlier pages did. One loop at a time in the whole page.
import { readAnswer } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { BulkAnswer, type BulkResultItem } from "@/domain/proposals/proposal-answers";

export const EXECUTE_ALL_PAGE_SIZE = 10;

export const EXECUTE_ALL_BUSY = 'Já existe um "Executar todas" em andamento. Espere ele terminar antes de disparar outro.';

// `outcome` is "executed" or "error".
export type ExecuteResult = BulkResultItem;

export type StopReason = "drained" | "stalled" | "failed";

export interface ExecuteAllProgress {
  pages: number;
  processed: number;
  executed: number;
  failed: number;
  // What the queue was known to hold: the list's count or, past it, what was processed.
  total: number;
}

export type ExecuteAllOutcome =
  // `leftOut`: results over all pages that named no proposal.
  | { ok: true; results: ExecuteResult[]; leftOut: number; stop: StopReason; message: string | null; progress: ExecuteAllProgress }
  | { ok: false; error: unknown };

export function progressOf(results: readonly ExecuteResult[], pages: number, knownTotal: number): ExecuteAllProgress {
  const executed = results.filter((r) => r.outcome === "executed").length;
  return { pages, processed: results.length, executed, failed: results.length - executed, total: Math.max(knownTotal, results.length) };
}

// The loop that runs, as a dialog opened while it runs follows it: what it reported last, its
// later reports and how it ends. The dialog that started it may be gone (the user left the screen).
export interface RunningExecuteAll {
  progress: ExecuteAllProgress | null;
  follow(onProgress: (progress: ExecuteAllProgress) => void): () => void;
  outcome: Promise<ExecuteAllOutcome>;
}

let running: RunningExecuteAll | null = null;

// Runs the loop unless one already runs; the flag is released however the loop ends.
export async function executeAll(
  callPage: () => Promise<unknown>,
  knownTotal: number,
  onProgress: (progress: ExecuteAllProgress) => void = () => {},
): Promise<ExecuteAllOutcome | { ok: false; busy: true }> {
  if (running) return { ok: false, busy: true };
  const followers = new Set([onProgress]);
  const run: RunningExecuteAll = {
    progress: null,
    follow: (listener) => {
      followers.add(listener);
      return () => followers.delete(listener);
    },
    // Reports come after the first page's answer, when `run` is set.
    outcome: loop(callPage, knownTotal, (progress) => {
      run.progress = progress;
      for (const listener of [...followers]) listener(progress);
    }),
  };
  running = run;
  try {
    return await run.outcome;
  } finally {
    running = null;
  }
}

export const isExecuteAllRunning = () => running !== null;
export const runningExecuteAll = () => running;

const readPage = (answer: unknown) => readAnswer(BulkAnswer, answer).results;

async function loop(callPage: () => Promise<unknown>, knownTotal: number, onProgress: (progress: ExecuteAllProgress) => void): Promise<ExecuteAllOutcome> {
  const seen = new Set<string>();
  const results: ExecuteResult[] = [];
  let leftOut = 0;
  let pages = 0;
  for (;;) {
    let page: ReturnType<typeof readPage>;
    // A page whose answer cannot be read fails like one that did not come.
    try {
      page = readPage(await callPage());
    } catch (error) {
      if (results.length === 0) return { ok: false, error };
      return { ok: true, results, leftOut, stop: "failed", message: toApiError(error).message, progress: progressOf(results, pages, knownTotal) };
    }
    pages++;
    leftOut += page.leftOut;
    const fresh = page.rows.filter((r) => !seen.has(r.proposalId));
    for (const r of fresh) {
      seen.add(r.proposalId);
      results.push(r);
    }
    const progress = progressOf(results, pages, knownTotal);
    onProgress(progress);
    if (page.rows.length === 0 && page.leftOut === 0) return { ok: true, results, leftOut, stop: "drained", message: null, progress };
    // Nothing new, or nothing that could be told apart: the queue is not seen to move.
    if (fresh.length === 0) return { ok: true, results, leftOut, stop: "stalled", message: null, progress };
  }
}

export const progressText = (p: ExecuteAllProgress) =>
  `${p.processed} de ${p.total >= 50 ? `pelo menos ${p.total}` : p.total} processadas — ${p.executed} executada(s), ${p.failed} com erro`;

export function stopText(stop: StopReason, message: string | null): string {
  if (stop === "drained") return "A fila de propostas aguardando execução foi até o fim.";
  if (stop === "stalled") {
    return "O lote parou porque a fila deixou de andar: as propostas que sobraram voltaram a aparecer sem serem resolvidas (é o caso de execução interrompida, que continua na fila). Trate-as individualmente antes de rodar de novo.";
  }
  return `O lote parou antes do fim da fila: ${message ?? ""}`;
}
