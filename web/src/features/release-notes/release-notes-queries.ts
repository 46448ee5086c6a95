import { queryOptions } from "@tanstack/react-query";
import { id, listOf, object, reads, rowsField, text, texts, v, word, type Read } from "@/api/answer";
import { getTransport } from "@/api/transport";
import type { PublishedReleaseNote } from "@/domain/release-note";
import { releaseNoteKeys } from "./keys";

export const RELEASE_HISTORY_PATH = "/api/admin/desktop-releases/history";

// A release is named and keyed by its version: without one it is left out. Its texts read as empty
// and its lists as none when of another type; an unreadable date reads "sem data".
const ReleaseShape = object({
  version: id(),
  title: word(),
  introduction: word(),
  highlights: listOf(object({ title: word(), description: word(), items: texts() })),
  publishedAt: text(),
});

export const ReleaseHistoryShape = v.pipe(
  object({ releases: rowsField(ReleaseShape) }),
  v.transform(({ releases }) => ({ releases: releases.rows satisfies PublishedReleaseNote[], leftOut: releases.leftOut })),
);
export type ReleaseHistoryAnswer = Read<typeof ReleaseHistoryShape>;

export const releaseHistoryQuery = () =>
  queryOptions({
    queryKey: releaseNoteKeys.history(),
    queryFn: () => getTransport().request("GET", RELEASE_HISTORY_PATH).then(reads(ReleaseHistoryShape)),
    retry: false,
  });
