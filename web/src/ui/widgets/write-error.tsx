// A write's failure beside the action that made it, in the panel's own words.
import type { ReactNode } from "react";
import { toApiError } from "@/api/errors";

export function AlertText({ children }: { children: ReactNode }) {
  return (
    <p role="alert" className="mt-2 text-body text-negative">
      {children}
    </p>
  );
}

export const WriteError = ({ error }: { error: unknown }) => <AlertText>{toApiError(error).message}</AlertText>;
