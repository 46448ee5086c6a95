// What runs on the page that a Brain check must wait for: one count of Brain operations and
// imports shared by the update job, the Brain panels and the importer, and whether an application
// update is being installed (told by the updater).

export type ActivityKind = "brain" | "import";

const counts: Record<ActivityKind, number> = { brain: 0, import: 0 };
let applicationUpdateInstalling = false;
const listeners = new Set<() => void>();

const notify = () => {
  for (const listener of [...listeners]) listener();
};

// Counts one running job until the returned release is called (once; later calls do nothing).
export function beginActivity(kind: ActivityKind): () => void {
  counts[kind] += 1;
  notify();
  let released = false;
  return () => {
    if (released) return;
    released = true;
    counts[kind] -= 1;
    notify();
  };
}

export async function counted<T>(kind: ActivityKind, work: () => Promise<T>): Promise<T> {
  const release = beginActivity(kind);
  try {
    return await work();
  } finally {
    release();
  }
}

export const runningCount = (kind: ActivityKind) => counts[kind];

export function setApplicationUpdateInstalling(installing: boolean): void {
  if (applicationUpdateInstalling === installing) return;
  applicationUpdateInstalling = installing;
  notify();
}

export const isApplicationUpdateInstalling = () => applicationUpdateInstalling;

export function subscribeActivity(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
