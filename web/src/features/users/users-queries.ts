// The users screen's lists, each read by its shape where it arrives; writes refresh by the keys below.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { usersKeys } from "./keys";
import { AuditLogShape, PlatformInvitesShape, PlatformUsersShape, TenantSecurityShape, VersionSummaryShape } from "./users-answers";
import { readTeam } from "./users-rules";

export const versionsQuery = () =>
  queryOptions({ queryKey: usersKeys.versions(), queryFn: () => panelApi.desktopVersionSummary().then(reads(VersionSummaryShape)) });
export const usersQuery = () => queryOptions({ queryKey: usersKeys.users(), queryFn: () => panelApi.platformUsers<unknown>().then(reads(PlatformUsersShape)) });
export const invitesQuery = () =>
  queryOptions({ queryKey: usersKeys.invites(), queryFn: () => panelApi.platformInvites<unknown>().then(reads(PlatformInvitesShape)) });
export const teamQuery = (enabled: boolean) => queryOptions({ queryKey: usersKeys.matrix(), queryFn: () => panelApi.teamMatrix().then(readTeam), enabled });
export const tenantSecurityQuery = (enabled: boolean) =>
  queryOptions({ queryKey: usersKeys.tenantSecurity(), queryFn: () => panelApi.tenantSecurity().then(reads(TenantSecurityShape)), enabled });
export const auditQuery = (userId: string | null, enabled: boolean) =>
  queryOptions({
    queryKey: usersKeys.audit(userId),
    queryFn: () => panelApi.identityAuditLog(userId ? { userId } : {}).then(reads(AuditLogShape)),
    enabled,
  });
