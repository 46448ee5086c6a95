// The users screen's keys, as the panel names them.
export const usersKeys = {
  versions: () => ["desktop-version-summary"] as const,
  users: () => ["platform-users"] as const,
  invites: () => ["platform-invites"] as const,
  matrix: () => ["team-matrix"] as const,
  tenantSecurity: () => ["tenant-security"] as const,
  audit: (userId: string | null) => ["identity-audit", userId] as const,
  auditAll: () => ["identity-audit"] as const,
};
