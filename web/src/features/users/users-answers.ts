// The users screen's panel answers, as it reads them where they arrive. An answer that is not the
// record or list below fails as its request; inside it a field of another type reads as absent, and
// a person, invite or account the screen acts on without its id is left out and counted.
import { flag, id, num, object, oneOf, rowsField, rowsOf, text, v, type Read } from "@/api/answer";
import { firstText } from "@/core/accounts";

// The `users` of the answer. A name falls back to the username; a user is active unless the server
// says otherwise.
export const PlatformUsersShape = rowsOf(
  v.pipe(
    v.object({
      id: id(),
      username: text(),
      displayName: text(),
      email: text(),
      role: text(),
      isActive: flag(),
      twoFactorEnabled: flag(),
      accountCount: num(),
      lastLoginAt: text(),
    }),
    v.transform((u) => ({
      ...u,
      displayName: firstText(u.displayName, u.username) ?? "—",
      isActive: u.isActive !== false,
      twoFactorEnabled: u.twoFactorEnabled === true,
    })),
  ),
);

// The `invites` of the answer, in the server's snake case.
export const PlatformInvitesShape = rowsOf(
  v.pipe(
    v.object({
      id: id(),
      email: text(),
      display_name: text(),
      role: text(),
      created_by_name: text(),
      status: text(),
      expires_at: text(),
      accepted_at: text(),
    }),
    v.transform((i) => ({
      id: i.id,
      email: i.email ?? "—",
      displayName: i.display_name ?? "—",
      role: i.role,
      createdByName: i.created_by_name ?? "—",
      status: i.status,
      expiresAt: i.expires_at,
      acceptedAt: i.accepted_at,
    })),
  ),
);

const AuditEventShape = v.pipe(
  v.object({ id: text(), event: text(), userDisplayName: text(), createdAt: text() }),
  v.transform((e) => ({ ...e, userDisplayName: e.userDisplayName ?? "Usuário desconhecido" })),
);
// The events come as the answer's `events`, or as the answer itself.
export const AuditLogShape = v.union([
  rowsOf(AuditEventShape),
  v.pipe(
    object({ events: rowsOf(AuditEventShape) }),
    v.transform((answer) => answer.events),
  ),
]);

export const VersionSummaryShape = object({ versions: rowsField(v.object({ version: text(), consultants: num() })), unknown: num() });

export const TeamMatrixShape = object({
  users: rowsField(v.object({ id: id(), displayName: text(), username: text(), role: text() })),
  accounts: rowsField(v.object({ id: id(), name: text() })),
  assignments: rowsField(v.object({ userId: id(), accountId: id(), permission: oneOf(["manage", "view"] as const) })),
});

// The requirement is on only when the server says so: a workspace that never set it has it off.
export const TenantSecurityShape = v.pipe(
  object({ enabled: flag() }),
  v.transform(({ enabled }) => ({ enabled: enabled === true })),
);

export const TransferShape = object({ transferredCount: num() });

export type PlatformUser = Read<typeof PlatformUsersShape>["rows"][number];
export type PlatformInvite = Read<typeof PlatformInvitesShape>["rows"][number];
export type AuditEvent = Read<typeof AuditLogShape>["rows"][number];
export type VersionSummary = Read<typeof VersionSummaryShape>;
export type TeamMatrix = Read<typeof TeamMatrixShape>;
