// The panel's domains, one module each; a new domain is one more line here. A module exports
//   ROUTES        [client method, verb, path pattern, field that holds the answer's records?];
//                 ":name" stands for one path segment, and the verb "*" for any verb no other
//                 route of that path takes
//   FIXTURES      answers of its routes that keep no state, by client method
//   HANDLERS      answers that depend on the request or the state, by client method:
//                 ({ state, request, params, query, body, who, newId, newToken }) => answer
//   initialState  () => its part of the state, made afresh for every server and every reset
// all but ROUTES optional. A route with neither a handler nor a fixture answers {}, or an empty
// list under its field. Paths under /api/admin/ need a session (`who`); the others are public.
export * as accountDetail from "./domains/account-detail.mjs";
export * as agentKeys from "./domains/agent-keys.mjs";
export * as accounts from "./domains/accounts.mjs";
export * as ads from "./domains/ads.mjs";
export * as billing from "./domains/billing.mjs";
export * as brainDevices from "./domains/brain-devices.mjs";
export * as brainShare from "./domains/brain-share.mjs";
export * as brainVault from "./domains/brain-vault.mjs";
export * as chat from "./domains/chat.mjs";
export * as chatAttachments from "./domains/chat-attachments.mjs";
export * as chatOrganising from "./domains/chat-organising.mjs";
export * as connection from "./domains/connection.mjs";
export * as decisionCases from "./domains/decision-cases.mjs";
export * as desktopReleases from "./domains/desktop-releases.mjs";
export * as documents from "./domains/documents.mjs";
export * as erp from "./domains/erp.mjs";
export * as finance from "./domains/finance.mjs";
export * as findings from "./domains/findings.mjs";
export * as history from "./domains/history.mjs";
export * as listings from "./domains/listings.mjs";
export * as notifications from "./domains/notifications.mjs";
export * as orders from "./domains/orders.mjs";
export * as promotions from "./domains/promotions.mjs";
export * as proposals from "./domains/proposals.mjs";
export * as reports from "./domains/reports.mjs";
export * as sales from "./domains/sales.mjs";
export * as service from "./domains/service.mjs";
export * as session from "./domains/session.mjs";
export * as signals from "./domains/signals.mjs";
export * as signup from "./domains/signup.mjs";
export * as stock from "./domains/stock.mjs";
export * as studio from "./domains/studio.mjs";
export * as users from "./domains/users.mjs";
export * as whatsapp from "./domains/whatsapp.mjs";
