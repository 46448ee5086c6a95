// How many characters the folder preview of a thread's pane counts, for the attachments' estimate:
// the two slots are separate hooks of one pane, so the folder publishes here and the
// attachments read it.
import { useSyncExternalStore } from "react";

const characters = new Map<string, number>();
const listeners = new Set<() => void>();

export function publishFolderCharacters(threadId: string, count: number): void {
  if ((characters.get(threadId) ?? 0) === count) return;
  if (count === 0) characters.delete(threadId);
  else characters.set(threadId, count);
  for (const listener of listeners) listener();
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useFolderCharacters(threadId: string): number {
  return useSyncExternalStore(
    subscribe,
    () => characters.get(threadId) ?? 0,
    () => 0,
  );
}
