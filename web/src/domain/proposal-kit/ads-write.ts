// Whether the marketplace lets this account change its ads now. Only an explicit `not_available`
// of `ads.write` blocks: a missing capability or another classification blocks nothing.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { proposalKitKeys } from "./keys";

export interface Capability {
  key?: unknown;
  classification?: unknown;
  knownLimits?: unknown;
}

export const ADS_WRITE_KEY = "ads.write";

const NO_DETAIL = "sem detalhe registrado no momento";

export function adsWriteBlockMessage(answer: unknown): string | null {
  const list = typeof answer === "object" && answer !== null ? (answer as { capabilities?: unknown }).capabilities : undefined;
  if (!Array.isArray(list)) return null;
  const capability = (list as unknown[]).find((c): c is Capability => typeof c === "object" && c !== null && (c as Capability).key === ADS_WRITE_KEY);
  if (capability?.classification !== "not_available") return null;
  const limits = Array.isArray(capability.knownLimits)
    ? capability.knownLimits.filter((limit): limit is string => typeof limit === "string" && limit.trim() !== "")
    : [];
  const reason = limits.length > 0 ? limits.join(" · ") : NO_DETAIL;
  return (
    `O Mercado Livre não libera esta alteração de anúncios para esta conta agora (motivo registrado: ${reason}). ` +
    "Enquanto isso, faça essa mudança pelo Gerenciador de Anúncios do próprio Mercado Livre."
  );
}

export function accountCapabilitiesQuery(accountId: string) {
  return queryOptions({
    queryKey: proposalKitKeys.capabilities(accountId),
    queryFn: () => panelApi.accountCapabilities(accountId),
  });
}

// The block of the account's forms; none while the capabilities load or when they failed.
export function useAdsWriteBlock(accountId: string): string | null {
  const capabilities = useQuery(accountCapabilitiesQuery(accountId));
  return adsWriteBlockMessage(capabilities.data);
}
