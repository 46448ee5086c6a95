import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { isDesktopShell } from "@/api/transport";
import { settingsKeys } from "./keys";
import type { OwnSession } from "./session-texts";

export const ownSessionsQuery = () =>
  queryOptions({
    queryKey: settingsKeys.ownSessions(),
    queryFn: async () => {
      const list = await panelApi.ownSessions<OwnSession[] | undefined>();
      return Array.isArray(list) ? list : [];
    },
  });

// The shell's own version; a browser has none to tell.
export const appVersionQuery = () =>
  queryOptions({
    queryKey: settingsKeys.appVersion(),
    queryFn: async () => {
      const { getVersion } = await import("@/api/native/app");
      return getVersion();
    },
    enabled: isDesktopShell(),
    retry: false,
    staleTime: Infinity,
  });
