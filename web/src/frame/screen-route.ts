// A screen as a domain lists it in its routes.ts: the address it answers and how its module loads.
import type { ComponentType } from "react";
import type { Guard } from "./navigation";

export type ScreenLoader = () => Promise<ComponentType>;

export interface ScreenRoute {
  path: string;
  // The module of the screen, loaded the first time it is drawn or its item is pointed at.
  load?: ScreenLoader;
  // A screen that comes with the entry, drawn without loading anything (the sign-in screen, test
  // pages).
  Screen?: ComponentType;
  // The address table's, when the path is listed there; a row that names another guard for a
  // listed path is refused.
  guard?: Guard;
  navKey?: string;
  title?: string;
}
