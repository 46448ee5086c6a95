// What the user is looking at, for the agent: one optional text for the whole shell, set by the
// screen on display and cleared when it goes.
import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { useSelectedAccount, type AccountOption } from "@/core/selected-account";
import { screenName } from "./navigation";

interface AgentFocusValue {
  focus: string | null;
  setFocus: (focus: string | null) => void;
}

const AgentFocusContext = createContext<AgentFocusValue | null>(null);

export function AgentFocusProvider({ children }: { children: ReactNode }) {
  const [focus, setFocus] = useState<string | null>(null);
  const value = useMemo(() => ({ focus, setFocus }), [focus]);
  return <AgentFocusContext.Provider value={value}>{children}</AgentFocusContext.Provider>;
}

function useAgentFocusContext(): AgentFocusValue {
  const value = useContext(AgentFocusContext);
  if (value === null) throw new Error("useAgentFocus/useSetAgentFocus precisam de <AgentFocusProvider> (montado em AppShell).");
  return value;
}

export const useAgentFocus = (): string | null => useAgentFocusContext().focus;

export function useSetAgentFocus(focus: string | null): void {
  const { setFocus } = useAgentFocusContext();
  useEffect(() => {
    setFocus(focus);
  }, [focus, setFocus]);
  useEffect(() => () => setFocus(null), [setFocus]);
}

export interface ScreenContext {
  screen: string;
  accountId: string | null;
  accountName: string | null;
  focus: string | null;
}

const trimmedOrNull = (text: string | null | undefined) => {
  const trimmed = text?.trim() ?? "";
  return trimmed === "" ? null : trimmed;
};

export function buildScreenContext(navKey: string, account: AccountOption | null, focus: string | null): ScreenContext {
  return {
    screen: screenName(navKey),
    accountId: account?.id ?? null,
    accountName: trimmedOrNull(account?.label),
    focus: trimmedOrNull(focus),
  };
}

// The context as it stands now, for the agent panel of the screen with this navigation key.
export function useScreenContext(navKey: string): ScreenContext {
  const { selectedAccountId, accountOptions } = useSelectedAccount();
  const focus = useAgentFocus();
  const account = accountOptions.find((option) => option.id === selectedAccountId) ?? null;
  return buildScreenContext(navKey, account, focus);
}
