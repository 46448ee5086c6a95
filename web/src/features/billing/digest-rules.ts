// The operation digest: what counts as pending and how each section is labelled.
import type { Tone } from "@/ui/widgets/tone";

export interface DigestItem {
  accountId: string | null;
  accountName: string | null;
  message: string;
  action: string;
}
export interface DigestSection {
  key: string;
  title: string;
  coverage: string;
  items: DigestItem[];
}
export interface OperationDigest {
  periodFrom: string;
  periodTo: string;
  generatedAt: string;
  sections: DigestSection[];
  // Sections the server sent without their key.
  leftOut: number;
}

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

// Only measured sections count: a section of unknown coverage is shown but proves nothing either way.
export function digestSummary(digest: OperationDigest): { title: string; text: string } {
  const pending = digest.sections.filter((s) => s.coverage === "complete").reduce((sum, s) => sum + s.items.length, 0);
  const missing = digest.sections.filter((s) => s.coverage === "missing").map((s) => s.title);
  return {
    title:
      pending === 0
        ? "Nenhuma pendência operacional nas seções com cobertura"
        : `${pending} ${plural(pending, "pendência operacional", "pendências operacionais")}`,
    text:
      missing.length === 0
        ? "Todas as seções deste radar têm fonte de dado — o número acima é o retrato completo."
        : `Fora da conta acima: ${missing.join(", ")} — sem fonte de dado ainda, então não há como afirmar que está tudo bem por lá.`,
  };
}

export function sectionBadge(section: DigestSection): { label: string; tone: Tone } {
  if (section.coverage === "missing") return { label: "Sem cobertura", tone: "warning" };
  const n = section.items.length;
  if (n === 0) return { label: "Em ordem", tone: "positive" };
  return { label: `${n} ${plural(n, "pendência", "pendências")}`, tone: "negative" };
}

export function generatedAtText(value: string): string {
  const date = new Date(value);
  return value === "" || Number.isNaN(date.getTime())
    ? value
    : new Intl.DateTimeFormat("pt-BR", { dateStyle: "short", timeStyle: "short" }).format(date);
}
