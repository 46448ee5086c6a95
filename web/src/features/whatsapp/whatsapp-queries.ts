// The pairing lists and the writes that refresh them.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { whatsappKeys } from "./keys";
import { PairingCodeAnswer, PairingsAnswer } from "./whatsapp-answers";

export const whatsappPairingsQuery = () =>
  queryOptions({ queryKey: whatsappKeys.pairings(), queryFn: () => panelApi.whatsappPairings().then(reads(PairingsAnswer)) });

export const accountPairingsQuery = (accountId: string) =>
  queryOptions({
    queryKey: whatsappKeys.accountPairings(accountId),
    queryFn: () => panelApi.accountWhatsappPairings(accountId).then(reads(PairingsAnswer)),
  });

export const generateOwnCode = () => panelApi.generateWhatsappPairingCode().then(reads(PairingCodeAnswer));
export const generateOwnerCode = (accountId: string) => panelApi.generateAccountWhatsappPairingCode(accountId).then(reads(PairingCodeAnswer));
