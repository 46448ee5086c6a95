import { describe, expect, it } from "vitest";
import { ApiError, toApiError } from "./errors";

const DEFAULT = "Erro desconhecido.";

// What toApiError keeps of each kind of failure value.
const cases: { name: string; input: unknown; expected: Record<string, unknown> }[] = [
  { name: "text", input: "Servidor indisponível.", expected: { message: "Servidor indisponível." } },
  { name: "text kept untrimmed", input: "  falhou  ", expected: { message: "  falhou  " } },
  { name: "blank text", input: " \t\n ", expected: { message: DEFAULT } },
  { name: "empty text", input: "", expected: { message: DEFAULT } },
  {
    name: "command error value with code and details",
    input: { message: "Baixe o importador.", code: "companion_required", details: { companion: "importer" } },
    expected: { message: "Baixe o importador.", code: "companion_required", details: { companion: "importer" } },
  },
  {
    name: "empty message, error as code",
    input: { message: "", error: "ai_credits_insufficient" },
    expected: { message: DEFAULT, code: "ai_credits_insufficient" },
  },
  {
    name: "blank code falls back to error",
    input: { message: "x", code: "  ", error: "mfa_required" },
    expected: { message: "x", code: "mfa_required" },
  },
  { name: "code wins over error", input: { message: "x", code: "a", error: "b" }, expected: { message: "x", code: "a" } },
  { name: "details null kept", input: { message: "x", details: null }, expected: { message: "x", details: null } },
  { name: "numeric status", input: { message: "x", status: 429 }, expected: { message: "x", status: 429 } },
  { name: "status as text ignored", input: { message: "x", status: "429" }, expected: { message: "x" } },
  { name: "message not text", input: { message: 42 }, expected: { message: DEFAULT } },
  { name: "empty object", input: {}, expected: { message: DEFAULT } },
  { name: "platform error", input: new TypeError("Failed to fetch"), expected: { message: "Failed to fetch" } },
  { name: "number", input: 500, expected: { message: DEFAULT } },
  { name: "null", input: null, expected: { message: DEFAULT } },
  { name: "undefined", input: undefined, expected: { message: DEFAULT } },
  { name: "array", input: [{ message: "x" }], expected: { message: DEFAULT } },
];

function fieldsOf(error: ApiError) {
  const fields: Record<string, unknown> = { message: error.message };
  if (error.status !== undefined) fields.status = error.status;
  if (error.code !== undefined) fields.code = error.code;
  if ("details" in error) fields.details = error.details;
  return fields;
}

describe("toApiError", () => {
  it.each(cases)("$name", ({ input, expected }) => {
    const error = toApiError(input);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe("ApiError");
    expect(fieldsOf(error)).toEqual(expected);
  });

  it("returns an ApiError unchanged", () => {
    const original = new ApiError("Sessão expirada.", { status: 401, code: "session_expired" });
    expect(toApiError(original)).toBe(original);
  });
});
