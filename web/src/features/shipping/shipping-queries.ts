// The dispatch queue: read once per account and filter pair, never polled.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { shippingKeys } from "./keys";
import { DispatchQueueAnswer } from "./shipping-answers";
import { DISPATCH_QUEUE_LIMIT } from "./shipping-rules";

export function dispatchQueueQuery(accountId: string, status: string, invoiceStatus: string) {
  return queryOptions({
    queryKey: shippingKeys.queue(accountId, status, invoiceStatus),
    queryFn: () =>
      panelApi
        .dispatchQueue(accountId, { ...(status ? { status } : {}), ...(invoiceStatus ? { invoiceStatus } : {}), limit: DISPATCH_QUEUE_LIMIT })
        .then(reads(DispatchQueueAnswer)),
    // The filters and the figures stay on screen while another cut loads.
    placeholderData: keepPreviousData,
  });
}
