// The client account the screens work on, shared by every screen of the shell and kept in storage.
import { useQuery } from "@tanstack/react-query";
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { accountPickerName, type Account } from "./accounts";
import { accountsQuery } from "./identity-queries";
import { LEGACY_ACCOUNT_KEYS, STORAGE_KEYS } from "./storage-keys";
import { pageStorage, readKey, removeKey, writeKey, type KeyValueStorage } from "./storage";

// Earlier builds kept one account per screen. The first legacy key found becomes the shared
// selection (unless one is already stored); every legacy key is removed.
export function migrateLegacyAccountKeys(storage: KeyValueStorage | undefined = pageStorage()): void {
  for (const key of LEGACY_ACCOUNT_KEYS) {
    const legacy = readKey(key, storage);
    if (legacy === null) continue;
    if (readKey(STORAGE_KEYS.activeAccount, storage) === null) writeKey(STORAGE_KEYS.activeAccount, legacy, storage);
    removeKey(key, storage);
  }
}

let migrated = false;

export function readStoredAccountId(): string | null {
  if (!migrated) {
    migrateLegacyAccountKeys();
    migrated = true;
  }
  return readKey(STORAGE_KEYS.activeAccount);
}

// The stored id when it names an account of the list, else the first account's, else none.
export function resolveSelectedAccountId(accounts: readonly Account[], stored: string | null): string | null {
  if (stored !== null && accounts.some((a) => a.id === stored)) return stored;
  return accounts[0]?.id ?? null;
}

export interface AccountOption {
  id: string;
  label: string;
}

export interface SelectedAccount {
  accounts: Account[];
  isLoading: boolean;
  isError: boolean;
  error: Error | null;
  selectedAccountId: string | null;
  selectedAccount: Account | null;
  selectAccount: (id: string) => void;
  accountOptions: AccountOption[];
}

const SelectedAccountContext = createContext<SelectedAccount | null>(null);

const EMPTY: Account[] = [];

export function AccountProvider({ children }: { children: ReactNode }) {
  const query = useQuery(accountsQuery());
  const accounts = query.data ?? EMPTY;
  const [stored, setStored] = useState(readStoredAccountId);

  const selectAccount = useCallback((id: string) => {
    setStored(id);
    writeKey(STORAGE_KEYS.activeAccount, id);
  }, []);

  const value = useMemo<SelectedAccount>(() => {
    const selectedAccountId = resolveSelectedAccountId(accounts, stored);
    return {
      accounts,
      isLoading: query.isLoading,
      isError: query.isError,
      error: query.error,
      selectedAccountId,
      selectedAccount: accounts.find((a) => a.id === selectedAccountId) ?? null,
      selectAccount,
      accountOptions: accounts.map((a) => ({ id: a.id, label: accountPickerName(a) })),
    };
  }, [accounts, stored, query.isLoading, query.isError, query.error, selectAccount]);

  return <SelectedAccountContext.Provider value={value}>{children}</SelectedAccountContext.Provider>;
}

export function useSelectedAccount(): SelectedAccount {
  const value = useContext(SelectedAccountContext);
  if (value === null) {
    throw new Error("useSelectedAccount precisa estar dentro de <AccountProvider> (montado em AppShell).");
  }
  return value;
}
