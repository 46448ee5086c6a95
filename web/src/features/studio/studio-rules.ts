// The listing studio's rules: how a draft is named and labelled, what the description coverage
// says, which value the audit takes, and the clone brief's checks and request body.
import { labelOf, type Label, type LabelTable } from "@/domain/labels/tone";

export const DRAFT_STATUS: LabelTable = {
  needs_input: { label: "Falta dado", tone: "warning" },
  ready_for_review: { label: "Pronto para revisão", tone: "accent" },
  approved: { label: "Aprovado", tone: "positive" },
  superseded: { label: "Substituído", tone: "neutral" },
  published: { label: "Publicado", tone: "positive" },
};

export const draftStatus = (status: string | null): Label => labelOf(DRAFT_STATUS, status ?? "—");

export interface DraftSummary {
  id: string;
  status: string | null;
  payloadTitle: string | null;
  brief: DraftBrief;
  sourceItemId: string | null;
  competitorItemId: string | null;
  categoryId: string | null;
  createdAt: string | null;
  missingRequiredAttributes: string[];
  imagePromptMarkdown: string | null;
}

export interface DraftBrief {
  productName: string | null;
  whatItIs: string | null;
  purpose: string | null;
  brand: string | null;
  originality: string | null;
  condition: string | null;
}

const trimmedOrNull = (value: string | null) => (value !== null && value.trim() !== "" ? value.trim() : null);

export const draftTitle = (draft: Pick<DraftSummary, "payloadTitle" | "brief">) =>
  trimmedOrNull(draft.payloadTitle) ?? trimmedOrNull(draft.brief.productName) ?? "Rascunho sem título";

export function draftOrigin(draft: Pick<DraftSummary, "sourceItemId" | "competitorItemId">): string {
  if (draft.sourceItemId !== null) return `Clonado de ${draft.sourceItemId}`;
  if (draft.competitorItemId !== null) return `Pesquisado contra ${draft.competitorItemId}`;
  return "Criado do briefing";
}

const dateOnly = new Intl.DateTimeFormat("pt-BR", { dateStyle: "short" });

// A moment as its local pt-BR date; the text itself when it is no moment.
export function dateText(value: string | null): string {
  if (value === null) return "—";
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : dateOnly.format(date);
}

export const draftLine = (draft: DraftSummary) => [draftOrigin(draft), draft.categoryId ?? "—", dateText(draft.createdAt)].join(" · ");

export const missingAttributesBadge = (n: number) => `${n} atributo(s) faltando`;

export interface DescriptionCoverage {
  covered: number | null;
  eligible: number | null;
  coverage: string | null;
  note: string | null;
  lastFetchedAt: string | null;
}

export function descriptionCoverageView(c: DescriptionCoverage): Label & { sentence: string } {
  const count = (n: number | null) => (n === null ? "—" : String(n));
  if (c.coverage === "complete") {
    return {
      label: "Cobertura completa",
      tone: "positive",
      sentence: "Todos os anúncios ativos e pausados desta conta já tiveram a descrição capturada. Uma varredura por descrição agora responde sobre a conta inteira.",
    };
  }
  if (c.coverage === "missing") {
    return {
      label: "Nenhuma descrição capturada",
      tone: "neutral",
      sentence:
        "Nenhuma descrição desta conta foi capturada ainda. Isso NÃO quer dizer que os anúncios estejam sem descrição — quer dizer que o Quorvane ainda não buscou nenhuma.",
    };
  }
  return {
    label: "Cobertura parcial",
    tone: "warning",
    sentence: `${count(c.covered)} de ${count(c.eligible)} anúncios tiveram a descrição capturada. Qualquer conclusão sobre descrições vale só para essa parte — os demais ainda não foram buscados.`,
  };
}

const characters = (text: string) => [...text.trim()].length;

export const AUDIT_MIN_CHARACTERS = 5;

// The listing to audit: the trimmed value, once it is long enough to be an id.
export function auditTarget(value: string): string | null {
  return characters(value) >= AUDIT_MIN_CHARACTERS ? value.trim() : null;
}

export const ORIGINALITY_OPTIONS = [
  ["original", "Original (do fabricante)"],
  ["compatible", "Compatível"],
  ["generic", "Genérico"],
  ["refurbished", "Recondicionado"],
  ["used", "Usado"],
  ["other", "Outro"],
] as const;

export const CONDITION_OPTIONS = [
  ["new", "Novo"],
  ["used", "Usado"],
  ["refurbished", "Recondicionado"],
] as const;

export interface CloneBrief {
  sourceItemId: string;
  productName: string;
  whatItIs: string;
  purpose: string;
  targetAudience: string;
  brand: string;
  originality: string;
  condition: string;
  includedItems: string;
  differentiators: string;
  title: string;
}

export const EMPTY_CLONE_BRIEF: CloneBrief = {
  sourceItemId: "",
  productName: "",
  whatItIs: "",
  purpose: "",
  targetAudience: "",
  brand: "",
  originality: "original",
  condition: "new",
  includedItems: "",
  differentiators: "",
  title: "",
};

export const CLONE_LIST_MAX = 50;

// One entry per line; blank lines are no entry.
export const briefLines = (text: string) =>
  text
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== "");

export function cloneBriefErrors(brief: CloneBrief): string[] {
  const errors: string[] = [];
  const source = characters(brief.sourceItemId);
  if (source < 5 || source > 40) errors.push("Informe o MLB do anúncio-base (entre 5 e 40 caracteres).");
  if (characters(brief.productName) < 3) errors.push("Nome do produto: pelo menos 3 caracteres.");
  if (characters(brief.whatItIs) < 10) errors.push("O que é o produto: pelo menos 10 caracteres.");
  if (characters(brief.purpose) < 10) errors.push("Para que serve: pelo menos 10 caracteres.");
  if (characters(brief.targetAudience) < 3) errors.push("Público-alvo: pelo menos 3 caracteres.");
  if (characters(brief.brand) < 1) errors.push("Marca é obrigatória.");
  const title = characters(brief.title);
  if (title > 0 && (title < 10 || title > 200)) {
    errors.push("Título do clone: deixe em branco para herdar o do anúncio-base, ou use entre 10 e 200 caracteres.");
  }
  if (briefLines(brief.includedItems).length > CLONE_LIST_MAX) errors.push("No máximo 50 itens inclusos.");
  if (briefLines(brief.differentiators).length > CLONE_LIST_MAX) errors.push("No máximo 50 diferenciais.");
  return errors;
}

export function cloneRequestBody(brief: CloneBrief): Record<string, unknown> {
  const title = brief.title.trim();
  return {
    sourceItemId: brief.sourceItemId.trim(),
    productBrief: {
      productName: brief.productName.trim(),
      whatItIs: brief.whatItIs.trim(),
      purpose: brief.purpose.trim(),
      targetAudience: brief.targetAudience.trim(),
      brand: brief.brand.trim(),
      originality: brief.originality,
      condition: brief.condition,
      includedItems: briefLines(brief.includedItems),
      differentiators: briefLines(brief.differentiators),
    },
    ...(title !== "" ? { overrides: { title } } : {}),
  };
}

export interface CloneResult {
  draftId: string | null;
  status: string | null;
  missingRequiredAttributes: string[];
  policy: string | null;
}

export function cloneStatusLine(result: CloneResult): string {
  const status = `Status: ${draftStatus(result.status).label}`;
  const missing = result.missingRequiredAttributes;
  return missing.length > 0 ? `${status} · faltam ${missing.length} atributo(s) obrigatório(s): ${missing.join(", ")}` : status;
}
