// Orders of an account and their favourite marks.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["ordersPanel", "GET", "/api/admin/accounts/:accountId/orders"],
  ["setOrderFavorite", "PUT", "/api/admin/accounts/:accountId/orders/:orderId/favorite"],
];
