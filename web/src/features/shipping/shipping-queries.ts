// The dispatch queue: read once per account and filter pair, never polled.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { shippingKeys } from "./keys";
import { DISPATCH_QUEUE_LIMIT, readDispatchQueue } from "./shipping-rules";

export function dispatchQueueQuery(accountId: string, status: string, invoiceStatus: string) {
  return queryOptions({
    queryKey: shippingKeys.queue(accountId, status, invoiceStatus),
    queryFn: async () =>
      readDispatchQueue(
        await panelApi.dispatchQueue(accountId, {
          ...(status ? { status } : {}),
          ...(invoiceStatus ? { invoiceStatus } : {}),
          limit: DISPATCH_QUEUE_LIMIT,
        }),
      ),
    // The filters and the figures stay on screen while another cut loads.
    placeholderData: keepPreviousData,
  });
}
