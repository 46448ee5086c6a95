// One way for a screen to draw what a query has: loading, its failure in the system's words, the
// empty block, or the data. A list that came back empty is "empty", never a table of zeros.
import type { ReactNode } from "react";
import { EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";

export type QueryViewState = "loading" | "error" | "empty" | "ready";

const hasNothing = (data: unknown) => data === null || data === undefined || (Array.isArray(data) && data.length === 0);

export function queryViewState(loading: boolean | undefined, error: unknown, data: unknown, isEmpty: (data: never) => boolean = hasNothing): QueryViewState {
  if (loading) return "loading";
  if (error !== null && error !== undefined) return "error";
  if (hasNothing(data) || isEmpty(data as never)) return "empty";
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
  // Beyond absent data and empty lists, what counts as nothing to show.
  isEmpty?: (data: T) => boolean;
  children: (data: T) => ReactNode;
}

export function QueryState<T>({ query, isEmpty, children, ...placeholder }: QueryStateProps<T>) {
  const state = queryViewState(query.isPending, query.error, query.data, isEmpty as ((data: never) => boolean) | undefined);
  if (state === "ready") return <>{children(query.data as T)}</>;
  return <QueryStatePlaceholder state={state} error={query.error} {...placeholder} />;
}
