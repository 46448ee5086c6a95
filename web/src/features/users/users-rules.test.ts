import { describe, expect, it } from "vitest";
import { inviteValid, readTeam, removalMatches, rowActions, transferDoneText } from "./users-rules";

const owner = { id: "u-owner", role: "owner" };
const admin = { id: "u-admin", role: "admin" };

describe("row actions", () => {
  it("never offers deactivating or removing the owner or oneself; only the owner resets 2FA", () => {
    const cases: [string, { id: string; role: string; twoFactorEnabled: boolean }, { id: string; role: string }, string[]][] = [
      ["owner's own row", { id: "u-owner", role: "owner", twoFactorEnabled: true }, owner, ["rename", "resetTwoFactor"]],
      ["admin looking at the owner", { id: "u-owner", role: "owner", twoFactorEnabled: true }, admin, ["rename"]],
      ["admin's own row", { id: "u-admin", role: "admin", twoFactorEnabled: true }, admin, ["rename"]],
      ["owner looking at a consultant with 2FA", { id: "u-c", role: "consultant", twoFactorEnabled: true }, owner, ["rename", "toggleActive", "remove", "resetTwoFactor"]],
      ["admin looking at a consultant with 2FA", { id: "u-c", role: "consultant", twoFactorEnabled: true }, admin, ["rename", "toggleActive", "remove"]],
      ["owner looking at someone without 2FA", { id: "u-v", role: "viewer", twoFactorEnabled: false }, owner, ["rename", "toggleActive", "remove"]],
    ];
    for (const [name, user, me, offered] of cases) {
      const actions = rowActions(user, me);
      expect(Object.entries(actions).filter(([, on]) => on).map(([key]) => key), name).toEqual(offered);
    }
  });
});

describe("confirmations", () => {
  it("matches the typed username with blanks around it but not in another case", () => {
    expect(removalMatches("  davi ", "davi")).toBe(true);
    expect(removalMatches("Davi", "davi")).toBe(false);
    expect(removalMatches("", "")).toBe(false);
    expect(inviteValid(" a@b ", "Eva")).toBe(false);
    expect(inviteValid("a@bc", " Ev ")).toBe(false);
    expect(inviteValid("a@bc", "Eva")).toBe(true);
  });

  it("tells a transfer by the server's count", () => {
    expect(transferDoneText(0, "Ana")).toBe("Nenhuma conta foi movida: não havia nenhuma nessa carteira quando o servidor executou.");
    expect(transferDoneText(3, "Ana")).toBe("3 contas agora estão com Ana.");
  });
});

describe("team matrix", () => {
  it("sorts each person's accounts by name, names blank accounts, and lists accounts with nobody", () => {
    const team = readTeam({
      users: [{ id: "a", displayName: "Ana", username: "ana", role: "owner" }],
      accounts: [
        { id: "1", name: "Zeta" },
        { id: "2", name: "Ágata" },
        { id: "3", name: " " },
      ],
      assignments: [
        { userId: "a", accountId: "1", permission: "manage" },
        { userId: "a", accountId: "2", permission: "view" },
      ],
    });
    expect(team.members[0]!.accounts.map((a) => `${a.name}:${a.permission}`)).toEqual(["Ágata:view", "Zeta:manage"]);
    expect(team.members[0]!.unassigned.map((a) => a.id)).toEqual(["3"]);
    expect(team.orphans.map((a) => a.name)).toEqual(["Conta sem nome definido"]);
  });
});
