// The sign-up plans, asked twice under two keys: once by the sign-in screen only to learn whether
// sign-up is open here (it is not in the desktop window, whose policy blocks the request), and
// once by the sign-up screen for the list itself.
import { queryOptions } from "@tanstack/react-query";
import { sessionApi } from "@/api/panel/session";
import { signupKeys } from "./keys";
import { readSignupPlans } from "./sign-up-plans";

export const SIGNUP_AVAILABILITY_STALE_MS = 300_000;

export const signupAvailabilityQuery = () =>
  queryOptions({
    queryKey: signupKeys.availability(),
    queryFn: async () => {
      await sessionApi.signupPlans();
      return true;
    },
    retry: false,
    staleTime: SIGNUP_AVAILABILITY_STALE_MS,
  });

export const signupPlansQuery = () =>
  queryOptions({ queryKey: signupKeys.plans(), queryFn: async () => readSignupPlans(await sessionApi.signupPlans()) });
