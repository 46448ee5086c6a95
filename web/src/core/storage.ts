// Local storage that never throws: a browser may refuse storage (privacy mode, quota, a sandboxed
// frame), and a setting that cannot be kept must not break the page.

export type KeyValueStorage = Pick<Storage, "getItem" | "setItem" | "removeItem" | "key" | "length">;

export function pageStorage(): KeyValueStorage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

export function readKey(key: string, storage = pageStorage()): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeKey(key: string, value: string, storage = pageStorage()): void {
  try {
    storage?.setItem(key, value);
  } catch {
    // Not kept; the page goes on with the value in memory.
  }
}

export function removeKey(key: string, storage = pageStorage()): void {
  try {
    storage?.removeItem(key);
  } catch {
    // Nothing to do.
  }
}

export function allKeys(storage = pageStorage()): string[] {
  const keys: string[] = [];
  try {
    if (!storage) return keys;
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key !== null) keys.push(key);
    }
  } catch {
    // A storage that cannot be listed has nothing we can clear.
  }
  return keys;
}
