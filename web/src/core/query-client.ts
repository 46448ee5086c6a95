// The page's request cache and the policy every screen inherits.
import { MutationCache, QueryClient } from "@tanstack/react-query";
import { INVALID_ANSWER_CODE, toApiError } from "@/api/errors";
import { toast } from "./toasts";

export interface WriteMeta extends Record<string, unknown> {
  // Shown before the message in the failure toast: "<errorSubject>: <message>".
  errorSubject?: string;
  // The screen shows the failure itself: no toast.
  errorHandledLocally?: boolean;
}

declare module "@tanstack/react-query" {
  interface Register {
    mutationMeta: WriteMeta;
  }
}

export const STALE_TIME_MS = 30_000;
const MAX_RETRY_DELAY_MS = 30_000;

// `failureCount` counts failures from 0 for the first one. A client error other than 429 is an
// answer, not a hiccup: asking again would give the same one; so is an answer the page cannot read.
export function shouldRetryQuery(failureCount: number, error: unknown): boolean {
  const { status, code } = toApiError(error);
  if (code === INVALID_ANSWER_CODE) return false;
  if (status !== undefined && status !== 429 && status >= 400 && status <= 499) return false;
  return failureCount <= 2;
}

export const queryRetryDelay = (failureCount: number) => Math.min(1000 * 2 ** failureCount, MAX_RETRY_DELAY_MS);

export function writeFailureText(error: unknown, meta: WriteMeta | undefined): string {
  const { message } = toApiError(error);
  return meta?.errorSubject ? `${meta.errorSubject}: ${message}` : message;
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    mutationCache: new MutationCache({
      onError: (error, _variables, _context, mutation) => {
        const meta = mutation.meta;
        if (meta?.errorHandledLocally) return;
        toast.error(writeFailureText(error, meta));
      },
    }),
    defaultOptions: {
      queries: {
        staleTime: STALE_TIME_MS,
        refetchOnWindowFocus: false,
        retry: shouldRetryQuery,
        retryDelay: queryRetryDelay,
      },
      mutations: { retry: false },
    },
  });
}

// The one cache of the page, made at start.
export const queryClient = createQueryClient();
