// The content audit of one listing as the server scores it: a proxy of the marketplace's quality
// score, never the official one. The listings detail and the studio both show it.
import { amount, label, listOf, object, part, readAnswer, v, word } from "@/api/answer";
import type { Label } from "@/domain/labels/tone";

export interface AuditFinding {
  key: string;
  severity: string;
  message: string;
}

export interface ContentAuditResult {
  itemId: string;
  score: number | null;
  // "partial" when the description was not captured yet and so did not count.
  scoreCoverage: string | null;
  filledAttributes: number | null;
  attributes: number | null;
  pictures: number | null;
  title: boolean | null;
  description: string | null;
  subStatus: string[];
  findings: AuditFinding[];
  limitation: string | null;
}

const ContentAuditAnswer = object({
  itemId: word(),
  score: amount(),
  scoreCoverage: label(),
  coverage: part({
    filledAttributes: amount(),
    attributes: amount(),
    pictures: amount(),
    title: v.fallback(v.nullable(v.boolean()), null),
    description: label(),
    subStatus: listOf(v.pipe(v.string(), v.nonEmpty())),
  }),
  findings: listOf(object({ key: word(), severity: word(), message: word() })),
  limitation: label(),
});

export function readContentAudit(answer: unknown): ContentAuditResult {
  const { coverage, ...audit } = readAnswer(ContentAuditAnswer, answer);
  return { ...audit, ...coverage };
}

const SEVERITIES: Readonly<Record<string, Label & { rank: number }>> = {
  high: { label: "Alta", tone: "negative", rank: 0 },
  medium: { label: "Média", tone: "warning", rank: 1 },
  low: { label: "Baixa", tone: "neutral", rank: 2 },
};

// Unknown severities show as they came and go last.
export const severityLabel = (severity: string): Label => SEVERITIES[severity] ?? { label: severity || "—", tone: "neutral" };

const rank = (severity: string) => SEVERITIES[severity]?.rank ?? 3;

// High first, then medium, then low; the server's order within a severity.
export const sortFindings = (findings: readonly AuditFinding[]): AuditFinding[] =>
  findings.map((f, i) => ({ f, i })).sort((a, b) => rank(a.f.severity) - rank(b.f.severity) || a.i - b.i).map(({ f }) => f);

const DESCRIPTION: Readonly<Record<string, string>> = { present: "capturada", empty: "anúncio sem descrição", missing: "ainda não buscada" };

export const descriptionText = (description: string | null): string => (description === null ? "—" : (DESCRIPTION[description] ?? description));

export const titleText = (title: boolean | null): string => (title === null ? "—" : title ? "presente" : "ausente");

export const attributesText = (filled: number | null, total: number | null): string =>
  filled === null || total === null ? "—" : `${filled} de ${total}`;

export const PARTIAL_SCORE_SENTENCE =
  "A descrição deste anúncio ainda não foi capturada, então não entrou no cálculo: o score está subestimado em até 15 pontos. Isso não quer dizer que o anúncio esteja sem descrição.";

export const NO_FINDINGS = "Nenhum achado: o conteúdo passou em todas as verificações.";
