// The application notifications' keys: the bell reads the unread ones, the screen either list.
export const notificationKeys = {
  // Every list at once, the bell's included: what an action on a notification refreshes.
  all: () => ["app-notifications"] as const,
  app: (unreadOnly: boolean) => ["app-notifications", unreadOnly] as const,
};
