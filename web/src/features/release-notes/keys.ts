import { appKey } from "@/core/query-keys";

export const releaseNoteKeys = {
  history: () => [...appKey(), "release-history"] as const,
};
