// One object store in a database of its own, opened for each operation and closed after it, so a
// page that never uses it keeps no connection open. A failure rejects with the browser's error, or
// the store's own text when the browser gives none.

export interface ObjectStoreTexts {
  open: string;
  save: string;
  aborted: string;
  read: string;
  list?: string;
}

export function objectStore(database: string, store: string, texts: ObjectStoreTexts, parameters?: IDBObjectStoreParameters) {
  const failure = (error: DOMException | null | undefined, text: string) => error ?? new Error(text);

  function open(): Promise<IDBDatabase> {
    return new Promise((resolve, reject) => {
      let request: IDBOpenDBRequest;
      try {
        request = indexedDB.open(database, 1);
      } catch (error) {
        reject(error instanceof Error ? error : new Error(texts.open));
        return;
      }
      request.onupgradeneeded = () => {
        if (!request.result.objectStoreNames.contains(store)) request.result.createObjectStore(store, parameters);
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(failure(request.error, texts.open));
    });
  }

  async function withDatabase<T>(run: (db: IDBDatabase) => Promise<T>): Promise<T> {
    const db = await open();
    try {
      return await run(db);
    } finally {
      db.close();
    }
  }

  function read<T>(ask: (objects: IDBObjectStore) => IDBRequest<T>, text: string): Promise<T> {
    return withDatabase(
      (db) =>
        new Promise<T>((resolve, reject) => {
          const request = ask(db.transaction(store, "readonly").objectStore(store));
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(failure(request.error, text));
        }),
    );
  }

  return {
    // Resolves once the value is stored for good.
    put: (value: unknown, key?: IDBValidKey): Promise<void> =>
      withDatabase(
        (db) =>
          new Promise<void>((resolve, reject) => {
            const transaction = db.transaction(store, "readwrite");
            transaction.objectStore(store).put(value, key);
            transaction.oncomplete = () => resolve();
            transaction.onerror = () => reject(failure(transaction.error, texts.save));
            transaction.onabort = () => reject(failure(transaction.error, texts.aborted));
          }),
      ),
    get: <T>(key: IDBValidKey): Promise<T | undefined> => read((objects) => objects.get(key) as IDBRequest<T | undefined>, texts.read),
    keys: (): Promise<IDBValidKey[]> => read((objects) => objects.getAllKeys(), texts.list ?? texts.read),
  };
}
