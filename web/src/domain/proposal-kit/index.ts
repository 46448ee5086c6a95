// The proposal kit: what every screen that turns a change into a proposal shares.
export * from "./ads-write";
export * from "./form-parts";
export * from "./idempotency";
export * from "./keys";
export * from "./listing-picker";
export * from "./listing-picker-rules";
export * from "./rules";
export * from "./submit";
