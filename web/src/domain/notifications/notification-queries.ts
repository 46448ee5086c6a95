import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { notificationKeys } from "./keys";

// One limit for the bell and the screen: both read the same entries of the cache.
export const NOTIFICATION_BELL_LIMIT = 100;
export const NOTIFICATIONS_LIMIT = NOTIFICATION_BELL_LIMIT;

export const appNotificationsQuery = (unreadOnly: boolean) =>
  queryOptions({
    queryKey: notificationKeys.app(unreadOnly),
    queryFn: () => panelApi.appNotifications({ unreadOnly, limit: NOTIFICATIONS_LIMIT }),
    retry: false,
  });

export const unreadNotificationsQuery = () => appNotificationsQuery(true);
