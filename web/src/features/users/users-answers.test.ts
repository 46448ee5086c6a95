import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import {
  AuditLogShape,
  PlatformInvitesShape,
  PlatformUsersShape,
  TenantSecurityShape,
  TransferShape,
  VersionSummaryShape,
} from "./users-answers";
import { accountsText, auditEvent, inviteStatus, readTeam, removalMatches, transferDoneText, versionLine } from "./users-rules";

describe("an answer of another shape fails as its request", () => {
  it.each([
    ["users missing from the answer", PlatformUsersShape, undefined],
    ["users that are a record", PlatformUsersShape, { id: "user-ana" }],
    ["invites that are a text", PlatformInvitesShape, "nenhum"],
    ["an audit that is neither a list nor holds one", AuditLogShape, { events: "nenhum" }],
    ["a version summary that is a list", VersionSummaryShape, [{ version: "5.10.1" }]],
    ["a 2FA requirement that is null", TenantSecurityShape, null],
    ["a transfer answer that is a number", TransferShape, 3],
  ] as const)("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("a team matrix that is a list fails too", () => {
    expect(() => readTeam([])).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("the user list", () => {
  it("leaves out people without an id, reads mistyped fields as absent and never draws a count it could not read", () => {
    const { rows, leftOut } = readAnswer(PlatformUsersShape, [
      { id: "user-ana", username: "ana", displayName: "Ana Lima", role: "owner", isActive: true, twoFactorEnabled: true, accountCount: 2 },
      { id: "user-davi", username: "davi", displayName: null, email: { address: "d@x" }, isActive: "false", twoFactorEnabled: 1, accountCount: "3", lastLoginAt: 17 },
      { id: "user-eva", displayName: 5 },
      { username: "sem-id" },
      { id: "   ", username: "branco" },
    ]);
    expect(leftOut).toBe(2);
    expect(rows.map((u) => [u.id, u.displayName, u.email, u.isActive, u.twoFactorEnabled, accountsText(u.accountCount), u.lastLoginAt])).toEqual([
      ["user-ana", "Ana Lima", undefined, true, true, "2 contas", undefined],
      ["user-davi", "davi", undefined, true, false, "— contas", undefined],
      ["user-eva", "—", undefined, true, false, "— contas", undefined],
    ]);
    // Someone without a username can never be confirmed for removal.
    expect(removalMatches("", rows[2].username)).toBe(false);
  });

  it("reads invites into the screen's names, with a dash where a text is missing", () => {
    const { rows, leftOut } = readAnswer(PlatformInvitesShape, [
      { id: "inv-1", email: "eva@exemplo.com", display_name: "Eva", role: "consultant", created_by_name: null, status: ["pending"], expires_at: 5 },
      { email: "sem-id@exemplo.com" },
      null,
    ]);
    expect(leftOut).toBe(2);
    expect(rows).toEqual([
      {
        id: "inv-1",
        email: "eva@exemplo.com",
        displayName: "Eva",
        role: "consultant",
        createdByName: "—",
        status: undefined,
        expiresAt: undefined,
        acceptedAt: undefined,
      },
    ]);
    expect(inviteStatus(rows[0].status)).toEqual({ label: "—", tone: "neutral" });
  });

  it("names a status or event that is a key of every object as it came", () => {
    expect(inviteStatus("constructor").label).toBe("constructor");
    expect(auditEvent("toString").label).toBe("toString");
  });
});

describe("the audit", () => {
  it.each([
    ["a list", [{ id: "ev-1", event: "login_failed", userDisplayName: null, createdAt: "não é data" }, 7]],
    ["the answer's events", { events: [{ id: "ev-1", event: "login_failed", userDisplayName: null, createdAt: "não é data" }, 7] }],
  ])("reads %s, an unknown user named, what is not an event counted", (_name, answer) => {
    expect(readAnswer(AuditLogShape, answer)).toEqual({
      rows: [{ id: "ev-1", event: "login_failed", userDisplayName: "Usuário desconhecido", createdAt: "não é data" }],
      leftOut: 1,
    });
  });
});

describe("versions, the 2FA requirement and a transfer", () => {
  it("reads a count that is a text as unknown, and missing lists as none", () => {
    const summary = readAnswer(VersionSummaryShape, { versions: [{ version: "5.10.1", consultants: "2" }, { consultants: 1 }, "5.9"], unknown: "1" });
    expect(summary.versions.rows.map(versionLine)).toEqual(["— consultores na versão 5.10.1", "1 consultor na versão —"]);
    expect(summary.versions.leftOut).toBe(1);
    expect(summary.unknown).toBeUndefined();
    expect(readAnswer(VersionSummaryShape, {}).versions).toEqual({ rows: [], leftOut: 0 });
  });

  it("takes the requirement as on only from a true flag, and says nothing of a count it could not read", () => {
    const enabled = [{ enabled: "true" }, {}, { enabled: false }, { enabled: true }].map((answer) => readAnswer(TenantSecurityShape, answer).enabled);
    expect(enabled).toEqual([false, false, false, true]);
    expect(transferDoneText(readAnswer(TransferShape, { transferredCount: "2" }).transferredCount, "Ana")).toBeUndefined();
    expect(transferDoneText(readAnswer(TransferShape, { transferredCount: 2 }).transferredCount, "Ana")).toBe("2 contas agora estão com Ana.");
  });
});

describe("the team matrix", () => {
  it("leaves out people, accounts and assignments without their ids, counted together; lists that are none are empty", () => {
    const team = readTeam({
      users: [{ id: "a", displayName: "Ana", username: "ana", role: "owner" }, { displayName: "Sem id" }],
      accounts: [{ id: "1", name: "Zeta" }, { id: "2", name: 42 }, { name: "Sem id" }],
      assignments: [{ userId: "a", accountId: "1", permission: "admin" }, { userId: "a" }],
    });
    expect(team.leftOut).toBe(3);
    expect(team.members[0].accounts).toEqual([{ id: "1", name: "Zeta", permission: undefined }]);
    expect(team.members[0].unassigned.map((a) => a.name)).toEqual(["Conta sem nome definido"]);
    expect(readTeam({ users: null })).toEqual({ members: [], orphans: [], leftOut: 0 });
  });
});
