// The features' pieces the page's root draws (see parts.tsx): one line per feature that hands one in.
import { ImporterGate } from "../desktop/companions/importer-gate";
import { RequiredTotpEnrolment } from "../desktop/settings/totp-enrolment";
import { UpdatePill } from "../desktop/updates/update-pill";
import { DEFAULT_PARTS, type AppParts } from "./parts";

export const PAGE_PARTS: AppParts = {
  ...DEFAULT_PARTS,
  ImporterGate,
  UpdatePill,
  RequiredTotpEnrolment,
};
