// The one transport of the page: native commands in the desktop window, same-origin HTTP in a
// browser. Every operation rejects only with an ApiError.
import { createBrowserTransport } from "./browser-transport";
import { createDesktopTransport } from "./desktop-transport";

export interface LoginCredentials {
  server: string;
  workspace: string;
  username: string;
  password: string;
}

export interface TotpVerifyArgs {
  server: string;
  sessionToken: string;
  code: string;
}

export interface ProvisionBrainArgs {
  server: string;
  credential: string;
  brainPath: string;
  deviceName: string;
}

export type EventListener = (value: unknown) => void;

export interface Transport {
  readonly kind: "desktop" | "browser";
  request<T = unknown>(method: string, path: string, body?: unknown): Promise<T>;
  login<T = unknown>(credentials: LoginCredentials): Promise<T>;
  verifyLoginTotp<T = unknown>(args: TotpVerifyArgs): Promise<T>;
  logout(): Promise<unknown>;
  streamChat(threadId: string, payload: Record<string, unknown>, onEvent: EventListener): Promise<unknown>;
  importReferences(args: Record<string, unknown>, onEvent: EventListener): Promise<unknown>;
  prepareBrainDirectory(basePath: string | null): Promise<unknown>;
  brainStatus(path: string): Promise<unknown>;
  provisionBrain(args: ProvisionBrainArgs): Promise<unknown>;
  updateBrain(path: string): Promise<unknown>;
  openLocalFolder(path: string): Promise<unknown>;
  companionStatus(): Promise<unknown[]>;
  ensureCompanion(key: string, onEvent: EventListener): Promise<unknown>;
  chatFolderScan(path: string): Promise<unknown>;
  chatFolderRead(path: string): Promise<unknown>;
}

export function isDesktopShell(): boolean {
  const scope = globalThis as { __QUORVANE_BRIDGE__?: unknown; __QUORVANE_SHELL__?: unknown };
  return scope.__QUORVANE_BRIDGE__ !== undefined || scope.__QUORVANE_SHELL__ !== undefined;
}

let transport: Transport | undefined;

export function getTransport(): Transport {
  transport ??= isDesktopShell() ? createDesktopTransport() : createBrowserTransport();
  return transport;
}
