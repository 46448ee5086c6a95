// What a change of user clears. Theme and zoom describe the machine and stay; everything else the
// page kept under its prefixes belonged to the person who leaves.
import type { QueryClient } from "@tanstack/react-query";
import { sessionApi } from "@/api/panel/session";
import { queryClient as pageQueryClient } from "./query-client";
import { BRAIN_VAULT_DATABASES, isProductKey, KEYS_KEPT_ACROSS_USERS } from "./storage-keys";
import { allKeys, pageStorage, removeKey } from "./storage";

export function clearLocalSession(client: QueryClient = pageQueryClient, storage = pageStorage()): void {
  for (const key of allKeys(storage)) {
    if (isProductKey(key) && !KEYS_KEPT_ACROSS_USERS.includes(key)) removeKey(key, storage);
  }
  client.clear();
}

function deleteDatabase(factory: IDBFactory, name: string): Promise<void> {
  return new Promise((resolve) => {
    let request: IDBOpenDBRequest;
    try {
      request = factory.deleteDatabase(name);
    } catch {
      resolve();
      return;
    }
    // "blocked" means another tab still holds it open: the deletion goes ahead once it closes.
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  });
}

// The vault's unlocked key and its local records (the plain-text base of every note, the manifest
// with the notes' names, the encrypted search index) must not outlive the session of the person
// who unlocked it.
export async function removeBrainVaultData(factory: IDBFactory | undefined = globalThis.indexedDB): Promise<void> {
  if (!factory) return;
  await Promise.all(BRAIN_VAULT_DATABASES.map((name) => deleteDatabase(factory, name)));
}

// Sign-out from the user menu: end the session on the server (a failure changes nothing here: the
// local session ends either way), go to the sign-in screen, then clear.
export async function signOut(goToLogin: () => void, client: QueryClient = pageQueryClient): Promise<void> {
  try {
    await sessionApi.logout();
  } catch {
    // Ignored.
  }
  goToLogin();
  clearLocalSession(client);
  await removeBrainVaultData();
}
