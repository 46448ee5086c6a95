// The texts of the revenue concentration card.
import { formatPercent } from "@/ui/format/numbers";
import type { Tone } from "@/domain/labels/tone";
import type { Concentration, ConcentrationCurve } from "./records";

export { revenueConcentrationSentence } from "@/domain/labels/sales";

const CURVE_TEXT: Record<string, { name: string; turnover: string; tone: Tone }> = {
  a: { name: "A", turnover: "maior giro", tone: "positive" },
  b: { name: "B", turnover: "giro intermediário", tone: "accent" },
  c: { name: "C", turnover: "menor giro", tone: "neutral" },
};

// "Curva A — maior giro · 3 anúncios · 62%"; none for a letter the card does not know.
export function curveBadge(curve: ConcentrationCurve): { text: string; tone: Tone } | undefined {
  const known = CURVE_TEXT[curve.curve.toLowerCase()];
  if (!known) return undefined;
  const items = curve.items ?? 0;
  const listings = items === 1 ? "1 anúncio" : `${items} anúncios`;
  return { text: `Curva ${known.name} — ${known.turnover} · ${listings} · ${formatPercent(curve.revenueSharePercent, 0)}`, tone: known.tone };
}

export const TRUNCATED_NOTE = " A curva considera apenas os anúncios de maior receita; a conta teve mais anúncios com venda no período.";

export function concentrationFooter(concentration: Concentration): string {
  const lead =
    concentration.topItemSharePercent === null
      ? "Não foi possível calcular a participação do anúncio líder: a receita somada dos anúncios com venda ficou em zero ou negativa no período."
      : `O anúncio líder sozinho responde por ${formatPercent(concentration.topItemSharePercent, 0)} do faturamento do período.`;
  return concentration.truncated ? lead + TRUNCATED_NOTE : lead;
}
