// One client account seen whole: its management dashboard, event history and API consumption.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["accountTimeline", "GET", "/api/admin/accounts/:accountId/timeline"],
  ["accountApiUsage", "GET", "/api/admin/accounts/:accountId/api-usage", "points"],
  ["management", "GET", "/api/admin/accounts/:accountId/management"],
];
