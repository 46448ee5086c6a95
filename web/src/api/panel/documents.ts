// Documents (artifacts), their shares and comments, and briefing schedules.
import { artifactsQuery, query, seg, type ArtifactsFilter } from "./query";
import { get, patch, pick, post, type Body } from "./request";

const I = "/api/admin/ai";
const artifact = (artifactId: string) => `${I}/artifacts/${seg(artifactId)}`;

export const documentsApi = {
  createArtifactFromMessage: (messageId: string, body: { title: string; type: string; sourceView?: string | null; [key: string]: unknown }) =>
    post(`${I}/messages/${seg(messageId)}/artifacts`, body),
  artifacts: <T = unknown[]>(filter?: ArtifactsFilter) => pick<T>(get(`${I}/artifacts${artifactsQuery(filter)}`), "artifacts"),
  artifact: (artifactId: string) => get(artifact(artifactId)),
  updateArtifact: <T = unknown>(artifactId: string, body: { title?: string; bodyMarkdown?: string; [key: string]: unknown }) =>
    pick<T>(patch(artifact(artifactId), body), "artifact"),
  exportArtifact: (artifactId: string) => get(`${artifact(artifactId)}/export`),
  createArtifactShare: (artifactId: string, body: Body) => post(`${artifact(artifactId)}/shares`, body),
  revokeArtifactShare: (shareId: string) => post(`${I}/artifact-shares/${seg(shareId)}/revoke`),
  addArtifactComment: (artifactId: string, body: { body: string; [key: string]: unknown }) =>
    post(`${artifact(artifactId)}/comments`, body),
  briefingSchedules: <T = unknown[]>(kind?: string) =>
    pick<T>(get(`${I}/briefing-schedules${query([["kind", kind]])}`), "schedules"),
  saveBriefingSchedule: (body: Body) => post(`${I}/briefing-schedules`, body),
  runBriefingScheduleNow: (scheduleId: string) => post(`${I}/briefing-schedules/${seg(scheduleId)}/run`),
  convertMessage: (messageId: string, body: Body) => post(`${I}/messages/${seg(messageId)}/convert`, body),
};
