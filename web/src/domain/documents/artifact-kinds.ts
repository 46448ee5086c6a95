// The kinds of document and the title rule, shared by the documents screens and the chat, which
// creates documents from answers.
import type { Label } from "@/domain/labels/tone";

export type ArtifactKind = "analysis" | "report" | "briefing" | "comparison";

export const ARTIFACT_KINDS: Readonly<Record<ArtifactKind, Label>> = {
  analysis: { label: "Análise", tone: "neutral" },
  report: { label: "Relatório", tone: "neutral" },
  briefing: { label: "Briefing", tone: "neutral" },
  comparison: { label: "Comparação", tone: "neutral" },
};

export const DEFAULT_ARTIFACT_KIND: ArtifactKind = "report";

export const ARTIFACT_TITLE_MIN = 3;
export const ARTIFACT_TITLE_MAX = 180;

export const isArtifactKind = (value: unknown): value is ArtifactKind => typeof value === "string" && Object.hasOwn(ARTIFACT_KINDS, value);

export function isValidArtifactTitle(title: string): boolean {
  const length = title.trim().length;
  return length >= ARTIFACT_TITLE_MIN && length <= ARTIFACT_TITLE_MAX;
}

export const artifactKindLabel = (kind: string) => (isArtifactKind(kind) ? ARTIFACT_KINDS[kind].label : kind);
