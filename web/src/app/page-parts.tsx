// The features' pieces the page's root draws (see parts.tsx): one line per feature that hands one in.
import { ImporterGate } from "../desktop/companions/importer-gate";
import { DEFAULT_PARTS, type AppParts } from "./parts";

export const PAGE_PARTS: AppParts = {
  ...DEFAULT_PARTS,
  ImporterGate,
};
