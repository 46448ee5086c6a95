export * from "./markdown";
export * from "./parse";
