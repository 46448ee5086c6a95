// The thread column's and tab row's cache entries. Every answer is read by its shape where it
// arrives (a query, or a change that answers the new list), so the cache holds only rows the
// screen can draw and act on: a row without its id is left out and counted.
import { queryOptions, type QueryClient } from "@tanstack/react-query";
import { id, num, object, readAnswer, rowsOf, text, v, type Rows } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import type { NamedEntry, OpenTab } from "./thread-rules";

export { chatThreadsQuery } from "@/domain/chat/chat-queries";
export { readChatThread } from "@/domain/chat/chat-threads";

const EntryShape = v.pipe(
  object({ id: id(), name: text() }),
  v.transform((entry): NamedEntry => ({ id: entry.id, name: entry.name ?? "" })),
);

const TabShape = v.pipe(
  object({ threadId: id(), title: text(), status: text(), position: num() }),
  v.transform((tab): OpenTab => ({ threadId: tab.threadId, title: tab.title ?? "", status: tab.status ?? "active", position: tab.position ?? 0 })),
);

// A folder or tag list, or the request's failure when the answer is not a list.
export const readEntries = (answer: unknown): Rows<NamedEntry> => readAnswer(rowsOf(EntryShape), answer);
// The open-tab row as every tab call answers it.
export const readTabs = (answer: unknown): Rows<OpenTab> => readAnswer(rowsOf(TabShape), answer);

export const chatOpenTabsQuery = () => queryOptions({ queryKey: chatKeys.openTabs(), queryFn: async () => readTabs(await panelApi.chatOpenTabs<unknown>()) });
export const chatFoldersQuery = () => queryOptions({ queryKey: chatKeys.folders(), queryFn: async () => readEntries(await panelApi.chatFolders<unknown>()) });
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

// The tag calls answer the thread's tags; read in the call, so a bad answer is that call's failure.
export const threadTagsAnswer = (answer: unknown): NamedEntry[] => readEntries(answer).rows;
export const setThreadTags = (client: QueryClient, threadId: string, tags: NamedEntry[]) => client.setQueryData(chatKeys.threadTags(threadId), tags);
export const setOpenTabs = (client: QueryClient, tabs: Rows<OpenTab>) => client.setQueryData(chatOpenTabsQuery().queryKey, tabs);

// The row without one thread's tab.
export function dropOpenTab(client: QueryClient, threadId: string) {
  client.setQueryData(chatOpenTabsQuery().queryKey, (tabs) => (tabs ? { ...tabs, rows: tabs.rows.filter((tab) => tab.threadId !== threadId) } : tabs));
}
export const invalidateThreads = (client: QueryClient) => client.invalidateQueries({ queryKey: chatKeys.threads() });
