import type { ServerResponse } from "node:http";

export interface PanelRequest {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
}

export interface RecordedPanelRequest {
  method: string;
  /** As sent, with its query. */
  path: string;
  /** The query's parameters; a repeated one keeps its last value. */
  query: Record<string, string>;
  headers: Record<string, string | string[] | undefined>;
  /** The parsed JSON body, else the body as text, else null. */
  body: unknown;
}

/** An answer a test sets for a route: `body` undefined sends none. */
export interface PanelAnswer {
  status: number;
  body?: unknown;
  headers?: Record<string, string>;
}

// The state of each domain that keeps one (domains/<domain>.mjs, initialState).
export interface SessionState {
  consultancy: { id: string; name: string; slug: string; requireTwoFactor: boolean };
  users: { id: string; username: string; password: string; role: string; totpEnabled: boolean }[];
  sessions: Map<
    string,
    { id: string; tokenHash: string; userId: string; userAgent: string; createdAt: string; lastSeenAt: string; expiresAt: string; pending: boolean }
  >;
  totpSetups: Map<string, string>;
}

export interface AccountsState {
  accounts: Record<string, unknown>[];
}

export interface ProposalsState {
  /** As the queues deliver them, plus status, approvals (user ids), requiredApprovals and executionFailure (a run's execution fails once with it). */
  proposals: { id: string; status: string; approvals?: string[]; requiredApprovals?: number; executionFailure?: string; [key: string]: unknown }[];
  proposalBatchLabels: Record<string, string>;
  /** Newest first. */
  executionRuns: ExecutionRunRecord[];
  autonomyPolicies: { id: string; accountId: string; operationType: string; maxActionsPerHour: number; allAccounts: boolean; status: string; [key: string]: unknown }[];
  /** By account id: the rows of the autonomy measurement. */
  autonomyMeasurements: Record<string, { operationType: string; approvedCount: number; autoApprovedCount: number; executedCount: number; failedCount: number }[]>;
}

export type ExecutionItemState = "queued" | "running" | "done" | "failed" | "cancelled";

/** A run as the stand-in keeps it; counts, progress and failure groups are derived from the items. */
export interface ExecutionRunRecord {
  runId: string;
  status: "queued" | "running" | "finished" | "cancelled";
  createdAt: string;
  finishedAt?: string;
  scope: { label?: string; batchId?: string; accountId?: string };
  items: {
    proposalId: string;
    position: number;
    state: ExecutionItemState;
    targetId: string;
    targetTitle?: string;
    targetThumbnailUrl?: string;
    operationType: string;
    riskLevel: string;
    accountName: string;
    error?: string;
    /** The item fails with this reason when it ends. */
    failWith?: string;
  }[];
  /** A frozen run does not advance when it is looked at. */
  frozen?: boolean;
}

export type ExecutionRunSeed = "finished-with-failures" | "cancelled-before-start" | "thirty-items";

export interface PanelState extends SessionState, AccountsState, ProposalsState {}

export interface PanelServer {
  /** Every API request, in order of arrival; control routes are not recorded. */
  requests: RecordedPanelRequest[];
  readonly state: PanelState;
  /** Answers `status` (default 500) with `body` for method and path (without query), `times` times (default always), once the first `after` calls (default 0) have gone through. */
  failOn(method: string, path: string, options?: { status?: number; body?: unknown; times?: number; after?: number }): void;
  /** Each request to method and path (without query) takes the next answer; then the route answers as usual. */
  script(method: string, path: string, answers: PanelAnswer[]): void;
  /** Holds the answers to method and path (without query) until the returned release is called. */
  holdOn(method: string, path: string): () => void;
  /** The route's own answer with its body passed through `reshape` (a copy), `times` times (default always). */
  malformOn(method: string, path: string, reshape: (body: any) => unknown, options?: { times?: number }): void;
  /** Every domain's state afresh; no recorded requests, failures, scripted answers or holds. */
  reset(): void;
  handle(request: PanelRequest, response: ServerResponse): boolean;
}

export const ADMIN_MARKER: string;
export const SESSION_COOKIE: string;
export const PENDING_COOKIE: string;
export const EXECUTION_RUN_SEEDS: ExecutionRunSeed[];
/** Puts the named run at the head of `state.executionRuns` (replacing one of the same id) and gives it. */
export function seedExecutionRun(state: PanelState, name: ExecutionRunSeed, options?: { frozen?: boolean }): ExecutionRunRecord;
export function createPanelServer(): PanelServer;
export function startPanelServer(options?: { port?: number }): Promise<{ origin: string; panel: PanelServer; close(): Promise<void> }>;
