// The clients screen's panel answers, as it reads them where they arrive. An answer that is not the
// record or list below fails as its request; inside it a field of another type reads as absent, and
// a row the screen acts on (a link, a member, a domain's history) without its identity is left out.
import { flag, id, isRecord, listOf, num, object, oneOf, record, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

// A map of request family to a count; a value that is not a number reads as absent.
const countMap = () => v.fallback(v.optional(v.pipe(v.custom<Record<string, unknown>>(isRecord), v.record(v.string(), num()))), undefined);

const SyncDomainShape = v.object({ domain: id(), status: text(), lastSuccessAt: text() });
// A history without its domain cannot be paused or resumed.
const BackfillShape = v.object({ domain: id(), status: text(), cursorTo: text(), targetFrom: text(), rowsCollected: num() });

export const SyncCenterEntryShape = v.object({
  accountId: id(),
  // Any progress is kept: the progress rule says what an unreadable one reads as.
  run: record({ status: text(), progress: v.optional(v.unknown()), stageLabel: text() }),
  job: record({ status: text(), domain: text(), topic: text() }),
  syncState: text(),
  domains: rowsField(SyncDomainShape),
  backfills: rowsField(BackfillShape),
});

const SyncRunShape = v.object({
  id: text(),
  accountName: text(),
  stageLabel: text(),
  status: text(),
  progress: num(),
  startedAt: text(),
  heartbeatAt: text(),
  finishedAt: text(),
});

// An entry without its account id belongs to no card: it is dropped.
export const SyncCenterShape = object({ staleAfterMinutes: num(), accounts: listOf(SyncCenterEntryShape), recentRuns: rowsField(SyncRunShape) });

export type SyncCenter = Read<typeof SyncCenterShape>;
export type SyncCenterEntry = Read<typeof SyncCenterEntryShape>;
export type SyncRun = Read<typeof SyncRunShape>;
export type Backfill = Read<typeof BackfillShape>;

const RateLimitShape = v.object({
  queued: countMap(),
  limitsPerSecond: countMap(),
  blockedForMs: countMap(),
  rateLimitedResponses: num(),
  lastRateLimitedAt: text(),
});

export const DiagnosticsShape = object({
  status: text(),
  application: record({ environment: text(), version: text(), uptimeSeconds: num() }),
  database: record({ status: text(), latencyMs: num() }),
  meliRateLimit: record(RateLimitShape.entries),
  integrations: record({
    meliOauthConfigured: flag(),
    mcpEnabled: flag(),
    mcpAuthentication: text(),
    gptActionsEnabled: flag(),
    brainCoreEnabled: flag(),
    signalsEnabled: flag(),
    whatsappEnabled: flag(),
    desktopReleasesEnabled: flag(),
  }),
  warnings: rowsField(v.object({ code: text(), severity: text(), message: text() })),
});

export type Diagnostics = Read<typeof DiagnosticsShape>;
export type RateLimit = Read<typeof RateLimitShape>;

// The `notifications` of the answer; they are only read, so one without an id still shows.
export const NotificationsShape = rowsOf(v.object({ id: text(), severity: text(), title: text(), message: text(), createdAt: text() }));
export type OperationalNotification = Read<typeof NotificationsShape>["rows"][number];

// The `links` of the answer.
export const AuthorizationLinksShape = rowsOf(
  v.object({
    id: id(),
    status: text(),
    can_copy: flag(),
    client_name: text(),
    token_hint: text(),
    created_by_name: text(),
    created_at: text(),
    expires_at: text(),
    used_at: text(),
  }),
);
export type AuthorizationLink = Read<typeof AuthorizationLinksShape>["rows"][number];

// The `members` of the answer; a permission other than these two is no access.
export const AccountMembersShape = rowsOf(
  v.object({ id: id(), display_name: text(), username: text(), role: text(), permission: oneOf(["manage", "view"] as const) }),
);
export type AccountMember = Read<typeof AccountMembersShape>["rows"][number];

const ComparisonRowShape = v.object({
  account: record({ id: text(), name: text(), nickname: text() }),
  grossRevenue: num(),
  netRevenue: num(),
  recognizedRevenue: num(),
  orders: num(),
  averageTicket: num(),
  revenueChangePercent: num(),
  visits: num(),
  dataFreshness: record({ updatedAt: text() }),
});

export const ComparisonShape = object({
  rows: rowsField(ComparisonRowShape),
  unavailableAccounts: rowsField(v.object({ selector: text(), reason: text() })),
  period: record({ from: text(), to: text() }),
  revenueDefinition: text(),
});

export type Comparison = Read<typeof ComparisonShape>;
export type ComparisonRow = Read<typeof ComparisonRowShape>;

// An address to open or copy: without one the request did not give what it is for.
export const AddressShape = object({ url: id() });
export const CreatedLinkShape = object({ url: id(), warning: text(), expiresAt: text() });
