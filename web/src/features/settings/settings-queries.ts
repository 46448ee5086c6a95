import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { isDesktopShell } from "@/api/transport";
import { settingsKeys } from "./keys";
import { OwnSessionsAnswer } from "./settings-answers";

export const ownSessionsQuery = () =>
  queryOptions({
    queryKey: settingsKeys.ownSessions(),
    queryFn: () => panelApi.ownSessions().then(reads(OwnSessionsAnswer)),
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
