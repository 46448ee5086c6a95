// One way for a screen to draw what a query has: loading, its failure in the system's words, the
// empty block, or the data. A list that came back empty is "empty", never a table of zeros.
import type { ReactNode } from "react";
import { SectionBoundary } from "@/ui/error-boundary";
import { EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";

export type QueryViewState = "loading" | "error" | "empty" | "ready";

const isAbsent = (data: unknown) => data === null || data === undefined;
const hasNothing = (data: unknown) => isAbsent(data) || (Array.isArray(data) && data.length === 0);

// A screen that says what counts as empty decides it alone: an empty list it draws itself (with
// its own empty text) is not the generic empty block. Only absent data is always empty.
export function queryViewState(loading: boolean | undefined, error: unknown, data: unknown, isEmpty?: (data: never) => boolean): QueryViewState {
  if (loading) return "loading";
  if (error !== null && error !== undefined) return "error";
  if (isAbsent(data) || (isEmpty ? isEmpty(data as never) : hasNothing(data))) return "empty";
  return "ready";
}

// What a query result offers: TanStack's, or a screen's own combination of several.
export interface QueryLike<T> {
  isPending: boolean;
  error: unknown;
  data: T | undefined;
}

export interface QueryStatePlaceholderProps {
  state: Exclude<QueryViewState, "ready">;
  error: unknown;
  emptyTitle: string;
  emptyDescription?: ReactNode;
  // Offered in the empty block (the way to make the first one).
  emptyAction?: ReactNode;
  loadingLabel?: string;
  // Offered beside the failure (a retry, a link).
  errorAction?: ReactNode;
}

export function QueryStatePlaceholder({ state, error, emptyTitle, emptyDescription, emptyAction, loadingLabel, errorAction }: QueryStatePlaceholderProps) {
  switch (state) {
    case "loading":
      return <LoadingCard label={loadingLabel} />;
    case "error":
      return <LoadErrorCard error={error} action={errorAction} />;
    case "empty":
      return <EmptyState title={emptyTitle} description={emptyDescription} action={emptyAction} />;
  }
}

export interface QueryStateProps<T> extends Omit<QueryStatePlaceholderProps, "state" | "error"> {
  query: QueryLike<T>;
  // What counts as nothing to show, in place of "an empty list" (absent data always counts).
  isEmpty?: (data: T) => boolean;
  children: (data: T) => ReactNode;
}

export function QueryState<T>({ query, isEmpty, children, ...placeholder }: QueryStateProps<T>) {
  const state = queryViewState(query.isPending, query.error, query.data, isEmpty as ((data: never) => boolean) | undefined);
  if (state === "ready") return <SectionBoundary>{children(query.data as T)}</SectionBoundary>;
  return <QueryStatePlaceholder state={state} error={query.error} {...placeholder} />;
}
