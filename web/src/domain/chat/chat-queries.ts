// The chat's reads, as the chat screen and the agent side panel share them.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { readChatStatus, readDailyQuota } from "./chat-badges";
import { readChatMessages } from "./chat-messages";
import { chatKeys } from "./keys";

export const chatStatusQuery = () =>
  queryOptions({ queryKey: chatKeys.status(), queryFn: async () => readChatStatus(await panelApi.chatStatus()) });

export const dailyQuotaQuery = () =>
  queryOptions({ queryKey: chatKeys.dailyQuota(), queryFn: async () => readDailyQuota(await panelApi.dailyQuotaStatus()) });

export const chatMessagesQuery = (threadId: string) =>
  queryOptions({ queryKey: chatKeys.messages(threadId), queryFn: async () => readChatMessages(await panelApi.chatMessages<unknown>(threadId)) });

export interface ChatThread {
  id: string;
  title: string;
  accountName: string | null;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

// Only what the conversation pane reads of a thread; the thread column reads the rest.
export function readThreads(answer: unknown): ChatThread[] {
  if (!Array.isArray(answer)) return [];
  return answer.filter(isRecord).map((record) => ({
    id: String(record.id ?? ""),
    title: typeof record.title === "string" ? record.title : "",
    accountName: typeof record.accountName === "string" && record.accountName.trim() !== "" ? record.accountName : null,
  }));
}

export const chatThreadsQuery = () =>
  queryOptions({ queryKey: chatKeys.threads(), queryFn: async () => panelApi.chatThreads<unknown>(), select: readThreads });

export const proposalContextQuery = (proposalId: string) =>
  queryOptions({ queryKey: chatKeys.proposalContext(proposalId), queryFn: () => panelApi.chatProposalContext(proposalId), retry: false });
