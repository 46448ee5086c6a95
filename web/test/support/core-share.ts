// Keeps each browser-test worker, and the Chromium it launches, to two of the cores the run may
// use. A Chromium free to run on every core of a larger machine spreads its compositor, V8 and
// network threads over all of them and spends about half as much processor time again per page
// as one kept to two cores.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

// The cores of a list such as "0-3,6,8-9", in order.
export function parseCoreList(list: string): number[] {
  const cores: number[] = [];
  for (const part of list.trim().split(",")) {
    const range = /^(\d+)(?:-(\d+))?$/.exec(part.trim());
    if (!range) throw new Error(`not a list of cores: "${list}"`);
    const first = Number(range[1]);
    const last = range[2] === undefined ? first : Number(range[2]);
    for (let core = first; core <= last; core++) cores.push(core);
  }
  return cores;
}

// The pair of cores of worker `worker` (1, 2, …): the pairs in turn, so that workers beyond the
// number of pairs share them. Null where there is no second pair to share the work with.
export function coresOfWorker(allowed: readonly number[], worker: number): number[] | null {
  const pairs = Math.floor(allowed.length / 2);
  if (pairs < 2 || !Number.isInteger(worker) || worker < 1) return null;
  const pair = (worker - 1) % pairs;
  return allowed.slice(2 * pair, 2 * pair + 2);
}

// Pins every thread of this worker; what it starts afterwards inherits the pair.
export function pinWorker(): void {
  const status = readFileSync("/proc/self/status", "utf8");
  const allowed = /^Cpus_allowed_list:\s*(.+)$/m.exec(status)?.[1];
  if (allowed === undefined) return;
  const cores = coresOfWorker(parseCoreList(allowed), Number(process.env.VITEST_POOL_ID));
  if (cores === null) return;
  execFileSync("taskset", ["--all-tasks", "--pid", "--cpu-list", cores.join(","), String(process.pid)], { stdio: "ignore" });
}
