import "vitest";

declare module "vitest" {
  export interface ProvidedContext {
    harnessDir: string;
    distDir: string;
    a11yLedgerDir: string;
  }
}
