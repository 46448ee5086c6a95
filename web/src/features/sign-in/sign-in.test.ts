import { describe, expect, it, vi } from "vitest";
import { ApiError } from "@/api/errors";
import { readVerificationChallenge } from "./challenge";
import { createSceneEvents } from "./scene-events";
import {
  INITIAL_SIGN_IN,
  SIGN_IN_FALLBACK,
  VERIFY_FALLBACK,
  canSubmitCode,
  failureText,
  signInReducer,
  type SignInState,
} from "./sign-in-flow";

const token = (length: number) => "t".repeat(length);
const details = (overrides: Record<string, unknown> = {}) => ({
  sessionToken: token(32),
  expiresAt: "2026-12-16T12:00:00Z",
  user: { id: "user-bruno", displayName: "Bruno" },
  consultancy: { id: "cons-1" },
  ...overrides,
});
const mfa = (d: unknown, code = "mfa_required") => new ApiError("Verificação em duas etapas necessária.", { status: 401, code, details: d });

describe("verification challenge", () => {
  it("accepts complete details and keeps the token as given", () => {
    const challenge = readVerificationChallenge(mfa(details({ sessionToken: ` ${token(31)}` })));
    expect(challenge?.sessionToken).toBe(` ${token(31)}`);
    expect(challenge?.user.id).toBe("user-bruno");
  });

  it.each([
    ["a 31-character token", details({ sessionToken: token(31) })],
    ["a token that is not text", details({ sessionToken: 12345678901234567890123456789012345 })],
    ["an empty expiry", details({ expiresAt: "" })],
    ["no expiry", details({ expiresAt: undefined })],
    ["a user id that is a number", details({ user: { id: 7 } })],
    ["no consultancy", details({ consultancy: null })],
    ["a consultancy without id", details({ consultancy: { name: "Aurora" } })],
    ["details that are not an object", [details()]],
  ])("refuses %s", (_name, d) => {
    expect(readVerificationChallenge(mfa(d))).toBeNull();
  });

  it("refuses complete details under another code", () => {
    expect(readVerificationChallenge(mfa(details(), "invalid_credentials"))).toBeNull();
  });
});

describe("sign-in steps", () => {
  const challenge = readVerificationChallenge(mfa(details()))!;
  const typed = (state: SignInState, entries: Record<string, string>) =>
    Object.entries(entries).reduce((s, [field, value]) => signInReducer(s, { type: "edit", field: field as "code", value }), state);

  it("a failed code keeps the challenge and empties the field; going back keeps workspace and user", () => {
    let state = typed(INITIAL_SIGN_IN, { workspace: "aurora", username: "bruno", password: "senha-do-bruno" });
    state = signInReducer(signInReducer(state, { type: "start" }), { type: "challenged", challenge });
    expect(state).toMatchObject({ step: "verification", password: "", running: false });
    state = signInReducer(signInReducer(typed(state, { code: "000000" }), { type: "start" }), { type: "code-failed", message: "Código inválido." });
    expect(state).toMatchObject({ step: "verification", code: "", error: "Código inválido.", attempts: 1, challenge });
    state = signInReducer(state, { type: "back" });
    expect(state).toMatchObject({ step: "credentials", workspace: "aurora", username: "bruno", password: "", code: "", error: null, challenge: null });
  });

  it("going back is refused while a code is being checked", () => {
    const running = signInReducer(signInReducer(INITIAL_SIGN_IN, { type: "challenged", challenge }), { type: "start" });
    expect(signInReducer(running, { type: "back" })).toBe(running);
  });

  it.each([
    ["", false],
    ["   ", false],
    ["12 34", true],
    ["abcd-efgh", true],
  ])("code %j can be submitted: %s", (code, allowed) => {
    const state = typed(signInReducer(INITIAL_SIGN_IN, { type: "challenged", challenge }), { code });
    expect(canSubmitCode(state)).toBe(allowed);
    expect(canSubmitCode({ ...state, running: true })).toBe(false);
  });
});

describe("failure texts", () => {
  it.each([
    [{ message: "Workspace, usuário ou senha incorretos.", code: "invalid_credentials" }, SIGN_IN_FALLBACK, "Workspace, usuário ou senha incorretos."],
    [{ code: "companion_required" }, SIGN_IN_FALLBACK, "Não foi possível entrar."],
    ["   ", VERIFY_FALLBACK, "Não foi possível confirmar o código."],
    [null, VERIFY_FALLBACK, "Não foi possível confirmar o código."],
  ])("%j reads as %j", (failure, fallback, text) => {
    expect(failureText(failure, fallback)).toBe(text);
  });
});

describe("scene events", () => {
  it("a throwing listener does not stop the others, and unsubscribing stops delivery", () => {
    const events = createSceneEvents();
    const seen = vi.fn();
    events.subscribe(() => {
      throw new Error("quebrou");
    });
    const unsubscribe = events.subscribe(seen);
    events.publish("submit");
    unsubscribe();
    events.publish("reject");
    expect(seen.mock.calls).toEqual([["submit"]]);
  });
});
