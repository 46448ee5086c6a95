// The stored product costs of an account, as the finance centre and the catalogue read them (one
// cache entry, one shape).
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { asList, numberOrNull, recordAnswer, textOrNull } from "@/domain/sales/records";

export interface StoredCost {
  itemId: string;
  unitCost: number | null;
  taxRate: number | null;
  packagingCost: number | null;
  handlingCost: number | null;
  currencyId: string | null;
  source: string | null;
  status: string | null;
}

export const productCostsKey = (accountId: string) => ["product-costs", accountId] as const;

export const productCostsQuery = (accountId: string) =>
  queryOptions({
    queryKey: productCostsKey(accountId),
    queryFn: async () =>
      asList(recordAnswer(await panelApi.productCosts(accountId)).costs)
        .filter((c) => textOrNull(c.itemId) !== null)
        .map(
          (c): StoredCost => ({
            itemId: c.itemId as string,
            unitCost: numberOrNull(c.unitCost),
            taxRate: numberOrNull(c.taxRate),
            packagingCost: numberOrNull(c.packagingCost),
            handlingCost: numberOrNull(c.handlingCost),
            currencyId: textOrNull(c.currencyId),
            source: textOrNull(c.source),
            status: textOrNull(c.status),
          }),
        ),
  });
