// The sentence under a daily history that says which days were captured. A day without capture is a
// gap in the line, never a zero, and the sentence tells a capture failure apart from a period that
// began before the capture did. The listing history and the account history share it.
import { countText } from "@/domain/labels/date-time";
import { longDayLabel } from "@/ui/format/dates";

export interface CoverageDay {
  date: string;
  covered: boolean;
}

export interface CoverageInput {
  series: readonly CoverageDay[];
  // The first day the daily capture ran; null when the server does not know.
  coverageStartDate: string | null;
}

// The earliest covered day, whatever order the server sent the days in.
const firstDate = (days: readonly CoverageDay[]) => days.reduce((first, day) => (day.date < first ? day.date : first), days[0].date);

const failedDays = (g: number) => (g === 1 ? "1 dia ficou" : `${countText(g)} dias ficaram`);
const earlierDays = (b: number) => (b === 1 ? "1 dia é anterior" : `${countText(b)} dias são anteriores`);

export function coverageSentence({ series, coverageStartDate }: CoverageInput): string {
  const n = series.length;
  const covered = series.filter((day) => day.covered);
  const c = covered.length;
  const start = coverageStartDate;
  // Dates are YYYY-MM-DD texts, so comparing the texts compares the days.
  const uncovered = series.filter((day) => !day.covered);
  const g = start === null ? 0 : uncovered.filter((day) => day.date >= start).length;
  const b = uncovered.length - g;
  const S = start === null ? "" : longDayLabel(start);

  if (c === 0) {
    if (start === null) {
      return "Nenhuma captura diária foi gravada para este recorte — o período não tem leitura, o que é diferente de ter dado zerado.";
    }
    if (g === 0) return `A captura diária deste recorte começa em ${S}, depois do período escolhido — nenhum dia aqui tem leitura.`;
    return (
      `A captura diária deste recorte começa em ${S}, mas nenhum dos ${countText(n)} dias do período tem leitura — ` +
      `${failedDays(g)} sem captura mesmo com o robô já ligado. É falha de captura, não venda zero.`
    );
  }
  if (c === n) return `Os ${countText(n)} dias do período têm captura diária.`;

  const head = `${countText(c)} dos ${countText(n)} dias do período têm captura diária (a partir de ${longDayLabel(firstDate(covered))}).`;
  if (g === 0) {
    return `${head} Os dias anteriores aparecem como falha na linha, nunca como zero — não houve leitura, e não houve queda.`;
  }
  const before = b > 0 ? ` ${earlierDays(b)} ao início da captura (${S}).` : "";
  return `${head} ${failedDays(g)} sem captura mesmo com o robô já ligado — falha de captura, não venda zero.${before} Todos aparecem como falha na linha, nunca como zero.`;
}

// Whether any day of the series has a reading; without one the history shows the unmeasured block.
export const hasCoveredDay = (series: readonly CoverageDay[]): boolean => series.some((day) => day.covered);
