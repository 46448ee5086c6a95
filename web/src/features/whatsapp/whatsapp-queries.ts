// The pairing lists and the writes that refresh them.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { whatsappKeys } from "./keys";
import { readPairings } from "./whatsapp-rules";

export const whatsappPairingsQuery = () =>
  queryOptions({ queryKey: whatsappKeys.pairings(), queryFn: async () => readPairings(await panelApi.whatsappPairings()) });

export const accountPairingsQuery = (accountId: string) =>
  queryOptions({
    queryKey: whatsappKeys.accountPairings(accountId),
    queryFn: async () => readPairings(await panelApi.accountWhatsappPairings(accountId)),
  });
