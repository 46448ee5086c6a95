// Identity, own security and sessions.
import { seg } from "./query";
import { del, get, patch, pick, post } from "./request";

const A = "/api/admin";

export interface PasswordChange {
  currentPassword: string;
  newPassword: string;
  confirmPassword: string;
}

export const identityApi = {
  identity: <T = unknown>() => get<T>(`${A}/identity`),
  changeOwnPassword: (change: PasswordChange) => patch(`${A}/me/password`, change),
  setupTotp: () => post(`${A}/me/totp/setup`),
  confirmTotp: (code: string) => post(`${A}/me/totp/confirm`, { code }),
  disableTotp: (currentPassword: string) => post(`${A}/me/totp/disable`, { currentPassword }),
  tenantSecurity: () => get(`${A}/tenant/require-2fa`),
  setTenantRequireTwoFactor: (enabled: boolean) => patch(`${A}/tenant/require-2fa`, { enabled }),
  resetUserTotp: (userId: string) => post(`${A}/users/${seg(userId)}/totp/reset`),
  ownSessions: <T = unknown[]>() => pick<T>(get(`${A}/me/sessions`), "sessions"),
  revokeOtherOwnSessions: () => del(`${A}/me/sessions/others`),
  revokeOwnSession: (sessionId: string) => del(`${A}/me/sessions/${seg(sessionId)}`),
};
