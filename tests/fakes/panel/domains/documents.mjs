// Documents (artifacts), their shares and comments, and briefing schedules.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["createArtifactFromMessage", "POST", "/api/admin/ai/messages/:messageId/artifacts"],
  ["artifacts", "GET", "/api/admin/ai/artifacts", "artifacts"],
  ["artifact", "GET", "/api/admin/ai/artifacts/:artifactId"],
  ["updateArtifact", "PATCH", "/api/admin/ai/artifacts/:artifactId", "artifact"],
  ["exportArtifact", "GET", "/api/admin/ai/artifacts/:artifactId/export"],
  ["createArtifactShare", "POST", "/api/admin/ai/artifacts/:artifactId/shares"],
  ["revokeArtifactShare", "POST", "/api/admin/ai/artifact-shares/:shareId/revoke"],
  ["addArtifactComment", "POST", "/api/admin/ai/artifacts/:artifactId/comments"],
  ["briefingSchedules", "GET", "/api/admin/ai/briefing-schedules", "schedules"],
  ["saveBriefingSchedule", "POST", "/api/admin/ai/briefing-schedules"],
  ["runBriefingScheduleNow", "POST", "/api/admin/ai/briefing-schedules/:scheduleId/run"],
  ["convertMessage", "POST", "/api/admin/ai/messages/:messageId/convert"],
];
