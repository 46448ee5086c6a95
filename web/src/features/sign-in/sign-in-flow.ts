// The sign-in's two steps as a state machine, and the hook that runs them against the transport.
// Nothing of the credentials or the challenge outlives the screen.
import { useCallback, useReducer, useRef } from "react";
import { useNavigate } from "react-router";
import { DEFAULT_ERROR_MESSAGE, toApiError } from "@/api/errors";
import { sessionApi } from "@/api/panel/session";
import { PANEL_ORIGIN } from "@/core/panel-origin";
import { clearLocalSession } from "@/core/session";
import { readVerificationChallenge, type VerificationChallenge } from "./challenge";
import { loginSceneEvents } from "./scene-events";

export type SignInField = "workspace" | "username" | "password" | "code";

export interface SignInState {
  step: "credentials" | "verification";
  running: boolean;
  workspace: string;
  username: string;
  password: string;
  code: string;
  challenge: VerificationChallenge | null;
  error: string | null;
  // Failed attempts so far: each one shakes the card.
  attempts: number;
}

export type SignInAction =
  | { type: "edit"; field: SignInField; value: string }
  | { type: "start" }
  | { type: "challenged"; challenge: VerificationChallenge }
  | { type: "failed"; message: string }
  | { type: "code-failed"; message: string }
  | { type: "accepted" }
  | { type: "back" };

export const INITIAL_SIGN_IN: SignInState = {
  step: "credentials",
  running: false,
  workspace: "",
  username: "",
  password: "",
  code: "",
  challenge: null,
  error: null,
  attempts: 0,
};

export const SIGN_IN_FALLBACK = "Não foi possível entrar.";
export const VERIFY_FALLBACK = "Não foi possível confirmar o código.";

export function signInReducer(state: SignInState, action: SignInAction): SignInState {
  switch (action.type) {
    case "edit":
      return { ...state, [action.field]: action.value };
    case "start":
      return { ...state, running: true, error: null };
    case "challenged":
      return { ...state, running: false, step: "verification", challenge: action.challenge, password: "", code: "", error: null };
    case "failed":
      return { ...state, running: false, error: action.message, attempts: state.attempts + 1 };
    case "code-failed":
      return { ...state, running: false, error: action.message, code: "", attempts: state.attempts + 1 };
    case "accepted":
      return { ...state, running: false };
    case "back":
      if (state.running) return state;
      return { ...state, step: "credentials", challenge: null, code: "", error: null };
  }
}

export const canSubmitCode = (state: SignInState) => !state.running && state.challenge !== null && state.code.trim() !== "";

// A failure that brought no message of its own reads as the default text: show the step's own.
export function failureText(error: unknown, fallback: string): string {
  const { message } = toApiError(error);
  return message === DEFAULT_ERROR_MESSAGE ? fallback : message;
}

export function useSignIn() {
  const [state, dispatch] = useReducer(signInReducer, INITIAL_SIGN_IN);
  const navigate = useNavigate();
  // The reducer's state may lag a double submit; this does not.
  const running = useRef(false);
  const current = useRef(state);
  current.current = state;

  const accept = useCallback(() => {
    dispatch({ type: "accepted" });
    clearLocalSession();
    loginSceneEvents.publish("accept");
    navigate("/");
  }, [navigate]);

  const submitCredentials = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    dispatch({ type: "start" });
    loginSceneEvents.publish("submit");
    const { workspace, username, password } = current.current;
    try {
      await sessionApi.login({ server: PANEL_ORIGIN, workspace, username, password });
      accept();
    } catch (failure) {
      const error = toApiError(failure);
      const challenge = readVerificationChallenge(error);
      if (challenge) {
        dispatch({ type: "challenged", challenge });
      } else {
        dispatch({ type: "failed", message: failureText(error, SIGN_IN_FALLBACK) });
        loginSceneEvents.publish("reject");
      }
    } finally {
      running.current = false;
    }
  }, [accept]);

  const submitCode = useCallback(async () => {
    const { challenge, code } = current.current;
    if (running.current || !challenge || code.trim() === "") return;
    running.current = true;
    dispatch({ type: "start" });
    loginSceneEvents.publish("submit");
    try {
      await sessionApi.verifyLoginTotp({ server: PANEL_ORIGIN, sessionToken: challenge.sessionToken, code });
      accept();
    } catch (failure) {
      dispatch({ type: "code-failed", message: failureText(failure, VERIFY_FALLBACK) });
      loginSceneEvents.publish("reject");
    } finally {
      running.current = false;
    }
  }, [accept]);

  const edit = useCallback((field: SignInField, value: string) => dispatch({ type: "edit", field, value }), []);
  const back = useCallback(() => dispatch({ type: "back" }), []);

  return { state, edit, submitCredentials, submitCode, back };
}
