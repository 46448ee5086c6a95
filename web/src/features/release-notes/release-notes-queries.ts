import { queryOptions } from "@tanstack/react-query";
import { getTransport } from "@/api/transport";
import type { ReleaseHistory } from "@/domain/release-note";
import { releaseNoteKeys } from "./keys";

export const RELEASE_HISTORY_PATH = "/api/admin/desktop-releases/history";

export const releaseHistoryQuery = () =>
  queryOptions({
    queryKey: releaseNoteKeys.history(),
    queryFn: () => getTransport().request<ReleaseHistory>("GET", RELEASE_HISTORY_PATH),
    retry: false,
  });
