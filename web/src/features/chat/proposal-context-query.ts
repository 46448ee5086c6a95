// The proposal a new conversation starts from, read where it arrives: a proposal that is gone reads
// as null, an answer that is not a record fails (both show the card's "not available" text).
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { chatKeys } from "@/domain/chat/keys";
import { readProposalContext } from "./chat-screen-rules";

export const proposalContextQuery = (proposalId: string) =>
  queryOptions({
    queryKey: chatKeys.proposalContext(proposalId),
    queryFn: async () => readProposalContext(await panelApi.chatProposalContext(proposalId)),
    retry: false,
  });
