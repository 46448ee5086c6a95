import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { readIssuedPersonal, readIssuedWorkspace, readPersonalKeys, readWorkspaceKeys } from "./agent-rules";

describe("agent keys' answers read at the door", () => {
  it.each([
    ["personal keys as a record", () => readPersonalKeys({})],
    ["workspace keys as null", () => readWorkspaceKeys(null)],
    ["an issued key without its value", () => readIssuedPersonal({ token: "", warning: "x" })],
    ["an issued workspace key as a list", () => readIssuedWorkspace([])],
  ])("%s is the request's failure", (_name, read) => {
    expect(read).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads mistyped fields as absent and leaves out keys without an id", () => {
    expect(readPersonalKeys([{ id: "k1", scopes: ["read", 3], expiresAt: 5 }, { tokenHint: "sem id" }])).toEqual({
      rows: [{ id: "k1", tokenHint: "", scopes: ["read"], expiresAt: null, revokedAt: null, lastUsedAt: null }],
      leftOut: 1,
    });
    expect(readWorkspaceKeys([{ id: "w1", is_active: "yes", scopes: null }]).rows[0]).toMatchObject({ isActive: false, scopes: [] });
    expect(readIssuedWorkspace({ apiKey: "k", warning: 3 })).toEqual({ value: "k", warning: null, expiresAt: null, scopes: [] });
  });
});
