import { appKey, meKey } from "@/core/query-keys";

export const settingsKeys = {
  ownSessions: () => [...meKey(), "sessions"] as const,
  appVersion: () => [...appKey(), "version"] as const,
};
