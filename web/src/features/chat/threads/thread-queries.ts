// The thread column's and tab row's cache entries, with readers that turn the panel's answers
// into typed records (a record without an id is left out).
import { queryOptions, type QueryClient } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import type { ChatThread, NamedEntry, OpenTab } from "./thread-rules";

type Fields = Record<string, unknown>;

const records = (value: unknown): Fields[] =>
  Array.isArray(value) ? value.filter((item): item is Fields => typeof item === "object" && item !== null && typeof item.id === "string") : [];
const text = (value: unknown, fallback = "") => (typeof value === "string" ? value : fallback);
const textOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

function readThread(item: Fields): ChatThread {
  return {
    id: item.id as string,
    title: text(item.title),
    status: text(item.status, "active"),
    isPinned: item.isPinned === true,
    updatedAt: text(item.updatedAt),
    accountName: textOrNull(item.accountName),
    comparisonAccountName: textOrNull(item.comparisonAccountName),
    folderId: textOrNull(item.folderId),
    color: textOrNull(item.color),
  };
}

export const readThreads = (value: unknown): ChatThread[] => records(value).map(readThread);
export const readEntries = (value: unknown): NamedEntry[] => records(value).map((item) => ({ id: item.id as string, name: text(item.name) }));

export function readTabs(value: unknown): OpenTab[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item: unknown) => {
    if (typeof item !== "object" || item === null) return [];
    const tab = item as Fields;
    if (typeof tab.threadId !== "string") return [];
    return [{ threadId: tab.threadId, title: text(tab.title), status: text(tab.status, "active"), position: typeof tab.position === "number" ? tab.position : 0 }];
  });
}

// The threads and the tabs are shared with the conversation pane, which reads other fields of the
// same answers: the cache keeps the answer as it came and each reader selects from it.
export const chatThreadsQuery = () =>
  queryOptions({ queryKey: chatKeys.threads(), queryFn: () => panelApi.chatThreads<unknown>(), select: readThreads });
export const chatOpenTabsQuery = () =>
  queryOptions({ queryKey: chatKeys.openTabs(), queryFn: () => panelApi.chatOpenTabs<unknown>(), select: readTabs });
export const chatFoldersQuery = () =>
  queryOptions({ queryKey: chatKeys.folders(), queryFn: async () => readEntries(await panelApi.chatFolders<unknown>()) });
export const chatTagsQuery = () => queryOptions({ queryKey: chatKeys.tags(), queryFn: async () => readEntries(await panelApi.chatTags<unknown>()) });

// A thread's tags are never fetched: the entry starts empty and takes what a tag change answers,
// and is kept for the page's lifetime (a row filtered out of sight must not lose them).
export const chatThreadTagsQuery = (threadId: string) =>
  queryOptions({
    queryKey: chatKeys.threadTags(threadId),
    queryFn: () => [] as NamedEntry[],
    initialData: [] as NamedEntry[],
    staleTime: Infinity,
    gcTime: Infinity,
  });

export const setThreadTags = (client: QueryClient, threadId: string, answer: unknown) =>
  client.setQueryData(chatKeys.threadTags(threadId), readEntries(answer));
export const setOpenTabs = (client: QueryClient, answer: unknown) => client.setQueryData(chatKeys.openTabs(), answer);

// The row without one thread's tab, in the cache's own form.
export function dropOpenTab(client: QueryClient, threadId: string) {
  client.setQueryData<unknown>(chatKeys.openTabs(), (tabs: unknown) => (Array.isArray(tabs) ? readTabs(tabs).filter((tab) => tab.threadId !== threadId) : tabs));
}
export const invalidateThreads = (client: QueryClient) => client.invalidateQueries({ queryKey: chatKeys.threads() });
