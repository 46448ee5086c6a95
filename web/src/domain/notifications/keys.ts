// The application notifications' keys: the bell reads the unread ones.
export const notificationKeys = {
  app: (unreadOnly: boolean) => ["app-notifications", unreadOnly] as const,
};
