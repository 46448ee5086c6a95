// The users screen's lists; writes refresh by the keys below.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { usersKeys } from "./keys";
import { readAudit, readInvites, readTeam, readUsers, readVersions } from "./users-rules";

export const versionsQuery = () => queryOptions({ queryKey: usersKeys.versions(), queryFn: async () => readVersions(await panelApi.desktopVersionSummary()) });
export const usersQuery = () => queryOptions({ queryKey: usersKeys.users(), queryFn: async () => readUsers(await panelApi.platformUsers<unknown>()) });
export const invitesQuery = () => queryOptions({ queryKey: usersKeys.invites(), queryFn: async () => readInvites(await panelApi.platformInvites<unknown>()) });
export const teamQuery = (enabled: boolean) => queryOptions({ queryKey: usersKeys.matrix(), queryFn: async () => readTeam(await panelApi.teamMatrix()), enabled });
export const tenantSecurityQuery = (enabled: boolean) =>
  queryOptions({
    queryKey: usersKeys.tenantSecurity(),
    queryFn: async () => ({ enabled: (await panelApi.tenantSecurity() as { enabled?: unknown } | null)?.enabled === true }),
    enabled,
  });
export const auditQuery = (userId: string | null, enabled: boolean) =>
  queryOptions({ queryKey: usersKeys.audit(userId), queryFn: async () => readAudit(await panelApi.identityAuditLog(userId ? { userId } : {})), enabled });
