// The roots of the request cache's keys. What belongs to the signed-in person hangs under "me",
// what the consultancy shares under "consultancy", a client account's data under its id, this
// program's own under "app" and the public sign-up data under "signup"; each domain builds its keys
// from these in its keys.ts, so a write invalidates by prefix the same keys its queries used.
export const meKey = () => ["me"] as const;
export const consultancyKey = () => ["consultancy"] as const;
export const accountKey = (accountId: string) => ["account", accountId] as const;
export const appKey = () => ["app"] as const;
export const signupKey = () => ["signup"] as const;

// Keys that the panel's other clients name too keep the names they have there.
export const identityKey = () => ["identity"] as const;
export const accountsKey = () => ["accounts"] as const;
