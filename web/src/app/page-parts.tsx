// The features' pieces the page's root draws (see frame/parts.tsx): one line per feature that
// hands one in. What only some screens draw loads with the first of them.
import { ImporterGate } from "@/features/companions/importer-gate";
import { DEFAULT_PARTS, type AppParts } from "@/frame/parts";
import { TitleBar } from "@/frame/title-bar";
import { lazyPart } from "./lazy-part";

// The frame of the signed-in screens (navigation, palette, top strip) is not needed to draw the
// sign-in card, so it loads after the entry; the page asks for it once the first paint is done.
export const loadFrame = () => import("@/frame");

export const PAGE_PARTS: AppParts = {
  ...DEFAULT_PARTS,
  ImporterGate,
  UpdatePill: lazyPart(() => import("@/features/updates/update-pill").then((m) => m.UpdatePill)),
  RequiredTotpEnrolment: lazyPart(() => import("@/features/settings/totp-enrolment").then((m) => m.RequiredTotpEnrolment)),
  Shell: lazyPart(() => loadFrame().then((m) => m.AppShell)),
  ScreenPlaceholder: lazyPart(() => loadFrame().then((m) => m.ShellScreenPlaceholder)),
  TitleBar,
  BrainLocalPanel: lazyPart(() => import("@/features/brain-local/brain-local-panel").then((m) => m.BrainLocalPanel)),
  AgentPanel: lazyPart(() => import("@/features/agent-panel/agent-panel").then((m) => m.AgentPanel)),
};
