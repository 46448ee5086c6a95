// The features' pieces the page's root draws (see parts.tsx): one line per feature that hands one in.
import { AppShell, ShellScreenPlaceholder, TitleBar } from "../shell/frame";
import { DEFAULT_PARTS, type AppParts } from "./parts";

export const PAGE_PARTS: AppParts = {
  ...DEFAULT_PARTS,
  Shell: AppShell,
  ScreenPlaceholder: ShellScreenPlaceholder,
  TitleBar,
};
