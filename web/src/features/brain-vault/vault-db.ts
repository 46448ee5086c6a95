// The vault's two IndexedDB databases as plain record stores. Each operation opens its database,
// runs one transaction and closes it again, so no two operations share a transaction and a
// deletion of the database is never blocked for long.

export const VAULT_DATABASE = "quorvane-brain-vault";
export const SESSION_DATABASE = "quorvane-brain-vault-session";

export type VaultStoreName = "object-base" | "search-index" | "local-manifest";
export type SessionStoreName = "session";

export interface RecordDatabase<Store extends string> {
  get(store: Store, key: string): Promise<unknown>;
  put(store: Store, record: object): Promise<void>;
  remove(store: Store, key: string): Promise<void>;
  // Empties the stores in one transaction.
  clear(stores: readonly Store[]): Promise<void>;
}

interface StoreTexts {
  read: string;
  write: string;
  writeAborted: string;
}

interface DatabaseSchema<Store extends string> {
  name: string;
  version: number;
  keyPaths: Record<Store, string>;
  openFailed: string;
  texts: Record<Store, StoreTexts>;
  // Removing a record is its own kind of write only for the session.
  removeTexts?: Partial<Record<Store, Pick<StoreTexts, "write" | "writeAborted">>>;
}

// Used when the browser gives no error of its own.
const VAULT_SPEC: DatabaseSchema<VaultStoreName> = {
  name: VAULT_DATABASE,
  version: 2,
  keyPaths: { "object-base": "objectRef", "search-index": "key", "local-manifest": "key" },
  openFailed: "Não foi possível abrir o IndexedDB do Brain online.",
  texts: {
    "object-base": {
      read: "Não foi possível ler a base local do objeto.",
      write: "Não foi possível salvar a base local do objeto.",
      writeAborted: "Transação abortada ao salvar a base local do objeto.",
    },
    "search-index": {
      read: "Não foi possível ler o índice de busca.",
      write: "Não foi possível persistir o índice de busca.",
      writeAborted: "Transação abortada ao persistir o índice de busca.",
    },
    "local-manifest": {
      read: "Não foi possível ler o manifesto local.",
      write: "Não foi possível salvar o manifesto local.",
      writeAborted: "Transação abortada ao salvar o manifesto local.",
    },
  },
};

const SESSION_SPEC: DatabaseSchema<SessionStoreName> = {
  name: SESSION_DATABASE,
  version: 1,
  keyPaths: { session: "key" },
  openFailed: "Não foi possível abrir o IndexedDB da sessão do Brain online",
  texts: {
    session: {
      read: "Não foi possível ler a sessão do Brain online.",
      write: "Não foi possível gravar a sessão do Brain online.",
      writeAborted: "Transação abortada ao gravar a sessão do Brain online.",
    },
  },
  removeTexts: {
    session: {
      write: "Não foi possível encerrar a sessão do Brain online.",
      writeAborted: "Transação abortada ao encerrar a sessão do Brain online.",
    },
  },
};

const failure = (error: unknown, text: string): Error => (error instanceof Error ? error : new Error(text));

function openDatabase<Store extends string>(schema: DatabaseSchema<Store>): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(schema.name, schema.version);
    } catch (error) {
      reject(failure(error, schema.openFailed));
      return;
    }
    // Whichever store is missing is added, whatever version the database had.
    request.onupgradeneeded = () => {
      const db = request.result;
      for (const [store, keyPath] of Object.entries(schema.keyPaths) as [Store, string][]) {
        if (!db.objectStoreNames.contains(store)) db.createObjectStore(store, { keyPath });
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(failure(request.error, schema.openFailed));
  });
}

async function transact<Store extends string>(
  schema: DatabaseSchema<Store>,
  stores: readonly Store[],
  mode: IDBTransactionMode,
  texts: { failed: string; aborted: string },
  work: (tx: IDBTransaction) => IDBRequest | void,
): Promise<unknown> {
  const db = await openDatabase(schema);
  return new Promise((resolve, reject) => {
    let settled = false;
    const fail = (error: unknown, text: string) => {
      if (settled) return;
      settled = true;
      db.close();
      reject(failure(error, text));
    };
    let request: IDBRequest | void;
    let tx: IDBTransaction;
    try {
      tx = db.transaction([...stores], mode);
      request = work(tx);
    } catch (error) {
      fail(error, texts.failed);
      return;
    }
    tx.oncomplete = () => {
      if (settled) return;
      settled = true;
      db.close();
      resolve(request ? request.result : undefined);
    };
    tx.onerror = (event) => fail((event.target as IDBRequest | null)?.error, texts.failed);
    tx.onabort = () => fail(tx.error, texts.aborted);
  });
}

function recordDatabase<Store extends string>(schema: DatabaseSchema<Store>): RecordDatabase<Store> {
  const writeTexts = (store: Store) => ({ failed: schema.texts[store].write, aborted: schema.texts[store].writeAborted });
  return {
    get: (store, key) => {
      const read = schema.texts[store].read;
      return transact(schema, [store], "readonly", { failed: read, aborted: read }, (tx) => tx.objectStore(store).get(key));
    },
    put: async (store, record) => {
      await transact(schema, [store], "readwrite", writeTexts(store), (tx) => tx.objectStore(store).put(record));
    },
    remove: async (store, key) => {
      const texts = schema.removeTexts?.[store];
      await transact(schema, [store], "readwrite", texts ? { failed: texts.write, aborted: texts.writeAborted } : writeTexts(store), (tx) =>
        tx.objectStore(store).delete(key),
      );
    },
    clear: async (stores) => {
      if (stores.length === 0) return;
      await transact(schema, stores, "readwrite", writeTexts(stores[0]), (tx) => {
        for (const store of stores) tx.objectStore(store).clear();
      });
    },
  };
}

export const vaultDatabase = (): RecordDatabase<VaultStoreName> => recordDatabase(VAULT_SPEC);
export const sessionDatabase = (): RecordDatabase<SessionStoreName> => recordDatabase(SESSION_SPEC);
