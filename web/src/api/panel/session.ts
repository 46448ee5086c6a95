// Session (through the transport) and sign-up (plain requests).
import { plainRequest } from "../plain-request";
import { getTransport, type LoginCredentials, type TotpVerifyArgs } from "../transport";

export interface Signup {
  email: string;
  password: string;
  companyName: string;
  ownerDisplayName: string;
  document: string;
  planCode: string;
  billingCycle: string;
  paymentMethod: string;
  [key: string]: unknown;
}

export const sessionApi = {
  login: <T = unknown>(credentials: LoginCredentials) => getTransport().login<T>(credentials),
  verifyLoginTotp: <T = unknown>(args: TotpVerifyArgs) => getTransport().verifyLoginTotp<T>(args),
  logout: async (): Promise<void> => {
    await getTransport().logout();
  },
  signupPlans: () => plainRequest("GET", "/api/signup/plans"),
  submitSignup: (signup: Signup) => plainRequest("POST", "/api/signup", signup),
};
