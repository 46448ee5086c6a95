// In-app notifications and their states.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["appNotifications", "GET", "/api/admin/app-notifications"],
  ["setAppNotificationState", "PATCH", "/api/admin/app-notifications/:notificationId/state"],
];
