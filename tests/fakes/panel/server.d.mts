import type { ServerResponse } from "node:http";

export interface PanelRequest {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
}

export interface RecordedPanelRequest {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: unknown;
}

export interface PanelServer {
  requests: RecordedPanelRequest[];
  readonly state: {
    consultancy: { id: string; name: string; slug: string; requireTwoFactor: boolean };
    users: { id: string; username: string; password: string; role: string; totpEnabled: boolean }[];
    accounts: Record<string, unknown>[];
    proposals: { id: string; status: string; [key: string]: unknown }[];
    sessions: Map<
      string,
      { id: string; tokenHash: string; userId: string; userAgent: string; createdAt: string; lastSeenAt: string; expiresAt: string; pending: boolean }
    >;
    totpSetups: Map<string, string>;
  };
  failOn(method: string, path: string, options?: { status?: number; body?: unknown; times?: number }): void;
  holdOn(method: string, path: string): () => void;
  reset(): void;
  handle(request: PanelRequest, response: ServerResponse): boolean;
}

export const ADMIN_MARKER: string;
export const SESSION_COOKIE: string;
export const PENDING_COOKIE: string;
export function createPanelServer(): PanelServer;
export function startPanelServer(options?: { port?: number }): Promise<{ origin: string; panel: PanelServer; close(): Promise<void> }>;
