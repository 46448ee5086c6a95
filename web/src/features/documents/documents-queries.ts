// The documents, one document, the schedules and their writes. Every write shows its own failure
// where it was made.
import { queryOptions, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { saveText } from "@/api/files";
import { readAnswer, reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { ArtifactDetailShape, ArtifactListShape, ExportShape, ShareResultShape, type ShareBody } from "./document-rules";
import { documentKeys } from "./keys";
import { ScheduleListShape, type ScheduleBody } from "./schedule-rules";

export const ARTIFACTS_LIMIT = 100;

export const artifactsQuery = () =>
  queryOptions({ queryKey: documentKeys.list(), queryFn: () => panelApi.artifacts<unknown>({ limit: ARTIFACTS_LIMIT }).then(reads(ArtifactListShape)) });

export const artifactQuery = (artifactId: string) =>
  queryOptions({ queryKey: documentKeys.detail(artifactId), queryFn: () => panelApi.artifact(artifactId).then(reads(ArtifactDetailShape)) });

export const briefingSchedulesQuery = () =>
  queryOptions({ queryKey: documentKeys.schedules(), queryFn: () => panelApi.briefingSchedules<unknown>().then(reads(ScheduleListShape)) });

const LOCAL = { errorHandledLocally: true } as const;

function reloadDocument(client: QueryClient, artifactId: string): Promise<void> {
  return Promise.all([
    client.invalidateQueries({ queryKey: documentKeys.detail(artifactId) }),
    client.invalidateQueries({ queryKey: documentKeys.list() }),
  ]).then(() => undefined);
}

export function useUpdateArtifact(artifactId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { title: string; bodyMarkdown: string }) => panelApi.updateArtifact(artifactId, body),
    meta: LOCAL,
    onSuccess: () => reloadDocument(client, artifactId),
  });
}

export function useExportArtifact(artifactId: string) {
  return useMutation({
    mutationFn: async () => {
      const { filename, html } = readAnswer(ExportShape, await panelApi.exportArtifact(artifactId));
      await saveText(filename, html);
    },
    meta: LOCAL,
  });
}

export function useCreateShare(artifactId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: ShareBody) => panelApi.createArtifactShare(artifactId, body).then(reads(ShareResultShape)),
    meta: LOCAL,
    onSuccess: () => reloadDocument(client, artifactId),
  });
}

export function useRevokeShare(artifactId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (shareId: string) => panelApi.revokeArtifactShare(shareId),
    meta: LOCAL,
    onSuccess: () => reloadDocument(client, artifactId),
  });
}

export function useAddArtifactComment(artifactId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: string) => panelApi.addArtifactComment(artifactId, { body }),
    meta: LOCAL,
    onSuccess: () => reloadDocument(client, artifactId),
  });
}

export function useSaveSchedule() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: ScheduleBody) => panelApi.saveBriefingSchedule(body),
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: documentKeys.schedules() }),
  });
}

export function useRunScheduleNow() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (scheduleId: string) => panelApi.runBriefingScheduleNow(scheduleId),
    meta: LOCAL,
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: documentKeys.schedules() }), client.invalidateQueries({ queryKey: documentKeys.list() })]).then(
        () => undefined,
      ),
  });
}
