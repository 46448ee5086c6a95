// The stored product costs of an account, as the finance centre and the catalogue read them (one
// cache entry, one shape).
import { queryOptions } from "@tanstack/react-query";
import { amount, id, label, listOf, object, reads, type Read } from "@/api/answer";
import { panelApi } from "@/api/panel";

// A cost without its listing belongs to none: it is left out.
const StoredCostShape = object({
  itemId: id(),
  unitCost: amount(),
  taxRate: amount(),
  packagingCost: amount(),
  handlingCost: amount(),
  currencyId: label(),
  source: label(),
  status: label(),
});
export type StoredCost = Read<typeof StoredCostShape>;

const ProductCostsAnswer = object({ costs: listOf(StoredCostShape) });

export const productCostsKey = (accountId: string) => ["product-costs", accountId] as const;

export const productCostsQuery = (accountId: string) =>
  queryOptions({
    queryKey: productCostsKey(accountId),
    queryFn: () => panelApi.productCosts(accountId).then(reads(ProductCostsAnswer)).then((answer) => answer.costs),
  });
