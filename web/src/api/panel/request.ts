// The verbs of panel requests, over the page's one transport.
import { ApiError } from "../errors";
import { getTransport } from "../transport";
import { field } from "./query";

export type Body = Record<string, unknown>;

export const INVALID_IDENTIFIER_MESSAGE = "Identificador inválido.";

// A segment "." or ".." (also percent-encoded) is resolved away by URL parsing, so the request
// would reach another endpoint: such a path is never sent.
const DOT_SEGMENT = /^(?:\.|%2e){1,2}$/i;

function send<T>(method: string, path: string, body?: unknown): Promise<T> {
  const pathname = path.split(/[?#]/, 1)[0];
  if (pathname.split("/").some((segment) => DOT_SEGMENT.test(segment))) {
    return Promise.reject(new ApiError(INVALID_IDENTIFIER_MESSAGE));
  }
  return getTransport().request<T>(method, path, body);
}

export const get = <T = unknown>(path: string) => send<T>("GET", path);
export const post = <T = unknown>(path: string, body?: unknown) => send<T>("POST", path, body);
export const put = <T = unknown>(path: string, body?: unknown) => send<T>("PUT", path, body);
export const patch = <T = unknown>(path: string, body?: unknown) => send<T>("PATCH", path, body);
export const del = <T = unknown>(path: string, body?: unknown) => send<T>("DELETE", path, body);

// One field of the answer.
export async function pick<T = unknown>(answer: Promise<unknown>, key: string): Promise<T> {
  return field<T>(await answer, key);
}

// A list field of the answer with each record renamed.
export async function pickMapped<T>(answer: Promise<unknown>, key: string, map: (record: Record<string, unknown>) => T): Promise<T[]> {
  const list = field<unknown>(await answer, key);
  return Array.isArray(list) ? list.map((record) => map((record ?? {}) as Record<string, unknown>)) : (list as T[]);
}
