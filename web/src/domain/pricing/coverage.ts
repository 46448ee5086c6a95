// How completely a finance figure is covered by what the account has filled in; the finance
// centre, its DRE and the client reports show the same badge.
import { labelOf, type Label } from "@/domain/labels/tone";

export const COVERAGE: Readonly<Record<string, Label>> = {
  complete: { label: "completo", tone: "positive" },
  partial: { label: "parcial", tone: "warning" },
  missing: { label: "faltando", tone: "negative" },
};

// Other values show as they come, neutral.
export const coverageBadge = (coverage: string | null | undefined): Label => labelOf(COVERAGE, coverage ?? "");
