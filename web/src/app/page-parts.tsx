// The features' pieces the page's root draws (see parts.tsx): one line per feature that hands one in.
import { BrainLocalPanel } from "@/features/brain-local/brain-local-panel";
import { ImporterGate } from "@/features/companions/importer-gate";
import { RequiredTotpEnrolment } from "@/features/settings/totp-enrolment";
import { UpdatePill } from "@/features/updates/update-pill";
import { AppShell, ShellScreenPlaceholder, TitleBar } from "@/frame";
import { DEFAULT_PARTS, type AppParts } from "@/frame/parts";

export const PAGE_PARTS: AppParts = {
  ...DEFAULT_PARTS,
  ImporterGate,
  UpdatePill,
  RequiredTotpEnrolment,
  Shell: AppShell,
  ScreenPlaceholder: ShellScreenPlaceholder,
  TitleBar,
  BrainLocalPanel,
};
