// Sign-up: the plans on offer and the request to join, both without a session.
import { json } from "../common.mjs";

export const ROUTES = [
  ["signupPlans", "GET", "/api/signup/plans"],
  ["submitSignup", "POST", "/api/signup"],
];

export const FIXTURES = {
  signupPlans: {
    plans: [
      {
        planCode: "essencial",
        label: "Essencial",
        prices: [
          { billingCycle: "monthly", paymentMethod: "pix", priceCents: 19900 },
          { billingCycle: "monthly", paymentMethod: "card", priceCents: 20900 },
          { billingCycle: "annual", paymentMethod: "pix", priceCents: 199000 },
        ],
      },
    ],
  },
};

export const HANDLERS = {
  submitSignup: ({ body }) => json(201, { ok: true, email: body?.email ?? null }),
};
