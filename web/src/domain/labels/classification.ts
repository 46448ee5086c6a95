// The classification tags of a listing (behaviour, curve, modality) and their filter options.
import type { Label, Tone } from "./tone";

export type TagKind = "behavior" | "curve" | "modality";

export const TAG_KINDS: readonly TagKind[] = ["behavior", "curve", "modality"];

const TAGS: Record<TagKind, readonly { code: string; label: string; tone: Tone }[]> = {
  behavior: [
    { code: "campeao_de_vendas", label: "Campeão de vendas", tone: "positive" },
    { code: "mais_vendido", label: "Mais vendido", tone: "positive" },
    { code: "vendeu_e_parou", label: "Vendeu e parou", tone: "warning" },
    { code: "nunca_vendeu", label: "Nunca vendeu", tone: "neutral" },
  ],
  curve: [
    { code: "A", label: "Curva A", tone: "positive" },
    { code: "B", label: "Curva B", tone: "accent" },
    { code: "C", label: "Curva C", tone: "neutral" },
    { code: "E", label: "Curva E (sem venda)", tone: "warning" },
  ],
  modality: [
    { code: "full", label: "Full", tone: "accent" },
    { code: "flex", label: "Flex", tone: "neutral" },
    { code: "catalogo", label: "Catálogo", tone: "neutral" },
    { code: "tradicional", label: "Tradicional", tone: "neutral" },
    { code: "nao_informado", label: "Não informado", tone: "neutral" },
  ],
};

export interface ClassificationTag extends Label {
  // "<kind>:<code>", the value the filters use.
  value: string;
  kind: TagKind;
  code: string;
}

function tag(kind: TagKind, code: string): (ClassificationTag & { order: number }) | undefined {
  const index = TAGS[kind].findIndex((t) => t.code === code);
  if (index < 0) return undefined;
  const { label, tone } = TAGS[kind][index];
  return { value: `${kind}:${code}`, kind, code, label, tone, order: TAG_KINDS.indexOf(kind) * 10 + index };
}

function sorted(tags: (ReturnType<typeof tag> | undefined)[]): ClassificationTag[] {
  return tags
    .filter((t): t is NonNullable<typeof t> => t !== undefined)
    .sort((a, b) => a.order - b.order)
    .map(({ order: _order, ...rest }) => rest);
}

export const classificationTag = (kind: TagKind, code: string): ClassificationTag | undefined => sorted([tag(kind, code)])[0];

export const modalityLabel = (code: string): string | undefined => tag("modality", code)?.label;

export interface ClassifiedListing {
  curve?: string | null;
  modality?: string | null;
  tags?: { campeaoDeVendas?: boolean; maisVendido?: boolean; vendeuEParou?: boolean; nuncaVendeu?: boolean } | null;
}

const BEHAVIOR_FLAGS = [
  ["campeaoDeVendas", "campeao_de_vendas"],
  ["maisVendido", "mais_vendido"],
  ["vendeuEParou", "vendeu_e_parou"],
  ["nuncaVendeu", "nunca_vendeu"],
] as const;

export function listingClassificationTags(listing: ClassifiedListing): ClassificationTag[] {
  const flags = listing.tags ?? {};
  return sorted([
    ...BEHAVIOR_FLAGS.filter(([flag]) => flags[flag] === true).map(([, code]) => tag("behavior", code)),
    listing.curve ? tag("curve", listing.curve) : undefined,
    listing.modality ? tag("modality", listing.modality) : undefined,
  ]);
}

export function classificationFilterOptions(kinds: readonly TagKind[] = TAG_KINDS): ClassificationTag[] {
  return sorted(TAG_KINDS.filter((kind) => kinds.includes(kind)).flatMap((kind) => TAGS[kind].map((t) => tag(kind, t.code))));
}
