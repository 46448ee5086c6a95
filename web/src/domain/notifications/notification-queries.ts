import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { notificationKeys } from "./keys";

export const NOTIFICATION_BELL_LIMIT = 100;

export const unreadNotificationsQuery = () =>
  queryOptions({
    queryKey: notificationKeys.app(true),
    queryFn: () => panelApi.appNotifications({ unreadOnly: true, limit: NOTIFICATION_BELL_LIMIT }),
    retry: false,
  });
