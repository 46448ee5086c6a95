import { signupKey } from "@/core/query-keys";

export const signupKeys = {
  availability: () => [...signupKey(), "availability"] as const,
  plans: () => [...signupKey(), "plans"] as const,
};
