export * from "./counts";
export * from "./dates";
export * from "./numbers";
export * from "./decimal-text";
