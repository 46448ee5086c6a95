import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { notificationKeys } from "./keys";
import { NotificationsShape } from "./notification-answer";

// One limit for the bell and the screen: both read the same entries of the cache.
export const NOTIFICATION_BELL_LIMIT = 100;
export const NOTIFICATIONS_LIMIT = NOTIFICATION_BELL_LIMIT;

export const appNotificationsQuery = (unreadOnly: boolean) =>
  queryOptions({
    queryKey: notificationKeys.app(unreadOnly),
    queryFn: () => panelApi.appNotifications({ unreadOnly, limit: NOTIFICATIONS_LIMIT }).then(reads(NotificationsShape)),
    retry: false,
  });

export const unreadNotificationsQuery = () => appNotificationsQuery(true);
