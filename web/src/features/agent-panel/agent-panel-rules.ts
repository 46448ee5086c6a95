// The side panel's texts that depend on where the user is.
import type { ScreenContext } from "@/frame/agent-focus";

// "<screen>" or "<screen> · <account>".
export const headerLine = (context: Pick<ScreenContext, "screen" | "accountName">) =>
  context.accountName === null ? context.screen : `${context.screen} · ${context.accountName}`;

// The full chat screen with the panel's thread open.
export const chatAddress = (threadId: string) => ({ pathname: "/chat", search: `?${new URLSearchParams({ threadId }).toString()}` });

// The thread the panel creates: for the selected account (or the whole portfolio) and the screen
// it was started from.
export const newThreadRequest = (context: Pick<ScreenContext, "accountId">, active: string) => ({ accountId: context.accountId, sourceView: active });
