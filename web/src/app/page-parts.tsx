// The features' pieces the page's root draws (see frame/parts.tsx): one line per feature that
// hands one in. What only some screens draw loads with the first of them.
import { ImporterGate } from "@/features/companions/importer-gate";
import { UpdatePill } from "@/features/updates/update-pill";
import { AppShell, ShellScreenPlaceholder, TitleBar } from "@/frame";
import { DEFAULT_PARTS, type AppParts } from "@/frame/parts";
import { lazyPart } from "./lazy-part";

export const PAGE_PARTS: AppParts = {
  ...DEFAULT_PARTS,
  ImporterGate,
  UpdatePill,
  RequiredTotpEnrolment: lazyPart(() => import("@/features/settings/totp-enrolment").then((m) => m.RequiredTotpEnrolment)),
  Shell: AppShell,
  ScreenPlaceholder: ShellScreenPlaceholder,
  TitleBar,
  BrainLocalPanel: lazyPart(() => import("@/features/brain-local/brain-local-panel").then((m) => m.BrainLocalPanel)),
  AgentPanel: lazyPart(() => import("@/features/agent-panel/agent-panel").then((m) => m.AgentPanel)),
};
