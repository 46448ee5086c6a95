// The orders list and the favourite mark.
import { keepPreviousData, queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { OrdersFilter } from "@/api/panel/query";
import { ordersKeys } from "./keys";
import { OrdersAnswer } from "./orders-answers";
import { favoriteErrorSubject } from "./orders-rules";

export function ordersPanelQuery(accountId: string, filter: OrdersFilter) {
  return queryOptions({
    queryKey: ordersKeys.panel(accountId, filter),
    queryFn: () => panelApi.ordersPanel(accountId, filter).then(reads(OrdersAnswer)),
    // The page being left stays on screen while the next one loads.
    placeholderData: keepPreviousData,
  });
}

// Settles only once the account's orders have been fetched again, so the star keeps the state it
// was sent with until the server's own comes back, after a failure too.
export function useOrderFavorite(accountId: string, orderId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (favorited: boolean) => panelApi.setOrderFavorite(accountId, orderId, favorited),
    meta: { errorSubject: favoriteErrorSubject(orderId) },
    onSettled: () => client.invalidateQueries({ queryKey: ordersKeys.account(accountId) }),
  });
}
