// The chat's reads, as the chat screen and the agent side panel share them. Every answer is read
// by its shape in the request, so the cache holds only what the screens can draw.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { readChatStatus, readDailyQuota } from "./chat-badges";
import { readChatMessages } from "./chat-messages";
import { readChatThreads } from "./chat-threads";
import { chatKeys } from "./keys";

export const chatStatusQuery = () =>
  queryOptions({ queryKey: chatKeys.status(), queryFn: async () => readChatStatus(await panelApi.chatStatus()) });

export const dailyQuotaQuery = () =>
  queryOptions({ queryKey: chatKeys.dailyQuota(), queryFn: async () => readDailyQuota(await panelApi.dailyQuotaStatus()) });

export const chatMessagesQuery = (threadId: string) =>
  queryOptions({ queryKey: chatKeys.messages(threadId), queryFn: async () => readChatMessages(await panelApi.chatMessages<unknown>(threadId)) });

// The thread column and the conversation pane share this entry: it holds every field either reads.
export const chatThreadsQuery = () =>
  queryOptions({ queryKey: chatKeys.threads(), queryFn: async () => readChatThreads(await panelApi.chatThreads<unknown>()) });
