// The stand-in panel's starting data, gathered from the domain modules: one consultancy with three
// users, two client accounts and a few proposals. Each server and each reset gets a fresh copy, so
// flows that change it start from the same place.
import * as DOMAINS from "./domains.mjs";

export { RECOVERY_CODES, TOTP_CODE, TOTP_SETUP } from "./domains/session.mjs";

// One flat object, so a test reads and replaces `state.proposals` as before; a key belongs to one
// domain only.
export function initialState() {
  const state = { nextId: 1 };
  for (const [name, domain] of Object.entries(DOMAINS)) {
    for (const [key, value] of Object.entries(domain.initialState?.() ?? {})) {
      if (key in state) throw new Error(`stand-in panel: the state "${key}" of domain ${name} is taken`);
      state[key] = value;
    }
  }
  return state;
}

// Answers of routes that keep no state, by client method; the rest answer {} or an empty list.
export const FIXTURES = Object.assign({}, ...Object.values(DOMAINS).map((domain) => domain.FIXTURES ?? {}));
