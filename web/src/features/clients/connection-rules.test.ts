import { describe, expect, it } from "vitest";
import { canArchiveLink, canCopyLink, canRevokeLink, clientNameError } from "./connection-rules";

describe("authorisation links", () => {
  it.each([
    ["two letters", "Ab", "Informe o nome do cliente (mínimo 3 caracteres)."],
    ["three letters padded with blanks", "  Abc  ", undefined],
    ["blank", "     ", "Informe o nome do cliente (mínimo 3 caracteres)."],
    ["121 characters", "x".repeat(121), "Nome do cliente muito longo (máximo 120 caracteres)."],
    ["120 characters", "x".repeat(120), undefined],
  ])("a client name of %s", (_name, name, error) => {
    expect(clientNameError(name)).toBe(error);
  });

  it.each([
    ["active and copyable", { status: "active", can_copy: true }, [true, true, false]],
    ["active, not copyable", { status: "active", can_copy: false }, [false, true, false]],
    ["used", { status: "used", can_copy: true }, [false, false, true]],
    ["revoked", { status: "revoked" }, [false, false, true]],
    ["expired", { status: "expired" }, [false, false, true]],
  ])("copy, revoke and archive of a link %s", (_name, fields, expected) => {
    const link = { id: "l", ...fields };
    expect([canCopyLink(link), canRevokeLink(link), canArchiveLink(link)]).toEqual(expected);
  });
});
