// The home overview's rules: the order of the accounts, what the strip's cards say and do, the age
// of a case, the texts of a client block and the rail's figures. A value the answer did not carry
// reads as "—", never as a number made from it.
import { MISSING } from "@/ui/format/numbers";
import type { Measure, MeasureFormat } from "@/ui/table/value-cells";
import type { CardSignal } from "@/ui/widgets/card";
import type { Tone } from "@/ui/widgets/tone";
import type { AccountSummary, HealthBand, RankingRow, StripCard } from "./overview-model";

export type SortOrder = "porFaturamento" | "porRoas";

const collator = new Intl.Collator("pt-BR");
const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

// Accounts without the value go last; equal values by name.
export function sortAccounts(accounts: readonly AccountSummary[], order: SortOrder): AccountSummary[] {
  const value = (a: AccountSummary) => (order === "porRoas" ? a.roas : a.revenue);
  return [...accounts].sort((a, b) => {
    const va = value(a);
    const vb = value(b);
    const ha = isNumber(va);
    const hb = isNumber(vb);
    if (ha !== hb) return ha ? -1 : 1;
    if (ha && hb && va !== vb) return vb - va;
    return collator.compare(a.name ?? "", b.name ?? "");
  });
}

const SECTION_ACTIONS = {
  "precisa-de-voce": "Ir para o que precisa de você",
  ranking: "Ver depois de cada mudança",
  carteira: "Ir para a carteira",
} as const;

const FILTER_ACTIONS = { critico: "Ver só os críticos", porFaturamento: "Ordenar por faturamento", porRoas: "Ordenar por ROAS" } as const;

export interface StripView {
  onlyCritical: boolean;
  order: SortOrder;
}

// None when the card names neither a filter nor a section it knows: it has nothing to do.
export function stripActionLabel(card: StripCard, view: StripView): string | undefined {
  const { filtro, secao } = card.destino;
  if (filtro === "critico" && view.onlyCritical) return "Limpar o filtro";
  if (filtro !== undefined) return FILTER_ACTIONS[filtro];
  return secao !== undefined ? SECTION_ACTIONS[secao] : undefined;
}

// Cards with a filter are toggles; the others only scroll.
export function stripPressed(card: StripCard, view: StripView): boolean | undefined {
  switch (card.destino.filtro) {
    case "critico":
      return view.onlyCritical;
    case "porFaturamento":
    case "porRoas":
      return view.order === card.destino.filtro;
    default:
      return undefined;
  }
}

export function stripNote(card: StripCard): string {
  const source = card.procedencia ?? "";
  const reason = card.medida && card.medida.tipo !== "exato" ? card.medida.motivo : "";
  return reason === "" ? source : source === "" ? reason : `${reason}\n\n${source}`;
}

// The card's value and the format to draw it in; none when either is unreadable, so a number is
// never drawn in a unit the server did not name.
export function stripValue(card: StripCard): { measure: Measure; format: MeasureFormat } | undefined {
  const { medida, formato } = card;
  if (medida === undefined) return undefined;
  if (medida.tipo === "naoMedido") return { measure: medida, format: formato ?? "contagem" };
  return formato === undefined ? undefined : { measure: medida, format: formato };
}

const DAY_MS = 86_400_000;

// Whole days elapsed, not calendar days.
export function caseAgeText(createdAt: string | null | undefined, now: number): string | undefined {
  if (typeof createdAt !== "string" || createdAt.trim() === "") return undefined;
  const at = Date.parse(createdAt);
  if (Number.isNaN(at)) return undefined;
  const days = Math.floor((now - at) / DAY_MS);
  if (days <= 0) return "aberto hoje";
  return days === 1 ? "aberto há 1 dia" : `aberto há ${days} dias`;
}

const oneDecimal = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 1 });

export function growthText(growth: AccountSummary["revenueGrowth"]): { text: string; tone: Tone } | undefined {
  if (!growth) return undefined;
  if (!isNumber(growth.deltaPercent)) return { text: "sem base no período anterior", tone: "neutral" };
  const sign = growth.deltaPercent > 0 ? "+" : "";
  const tone: Tone = growth.direction === "up" ? "positive" : growth.direction === "down" ? "negative" : "neutral";
  return { text: `${sign}${oneDecimal.format(growth.deltaPercent)}% vs. período anterior`, tone };
}

const hourMinute = new Intl.DateTimeFormat("pt-BR", { hour: "2-digit", minute: "2-digit" });
const dayMonthHour = new Intl.DateTimeFormat("pt-BR", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });

const readDate = (value: unknown): Date | undefined => {
  if (typeof value !== "string" || value.trim() === "") return undefined;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : date;
};

export const FRESHNESS_WARNING_MS = 90 * 60_000;

export function freshnessText(freshness: AccountSummary["adsFreshness"], now: number): { text: string; warning: boolean } | undefined {
  const at = readDate(freshness?.asOf);
  if (!freshness || !at) return undefined;
  const word = freshness.source === "daily_sync" ? "sincronizado" : "atualizado";
  return { text: `${word} ${hourMinute.format(at)}`, warning: now - at.getTime() >= FRESHNESS_WARNING_MS };
}

export function narrativeDateText(generatedAt: string | null | undefined): string {
  const at = readDate(generatedAt);
  return at ? `Avaliação gerada por IA em ${dayMonthHour.format(at).replace(",", "")}.` : "Avaliação por IA — data de geração indisponível.";
}

export const HEALTH_BANDS: Record<HealthBand, { label: string; tone: Tone; signal: CardSignal | undefined }> = {
  excelente: { label: "Excelente", tone: "positive", signal: undefined },
  bom: { label: "Bom", tone: "accent", signal: undefined },
  atencao: { label: "Atenção", tone: "warning", signal: "vaiExigirAcao" },
  critico: { label: "Crítico", tone: "negative", signal: "exigeAcaoAgora" },
};

export const BAND_ORDER: readonly HealthBand[] = ["excelente", "bom", "atencao", "critico"];

export const healthBand = (band: string | undefined) =>
  band !== undefined && Object.hasOwn(HEALTH_BANDS, band)
    ? HEALTH_BANDS[band as HealthBand]
    : { label: band ?? MISSING, tone: "neutral" as Tone, signal: undefined };

const scoreText = (score: number | undefined) => (score === undefined ? MISSING : String(score));

export const healthBadgeText = (health: NonNullable<AccountSummary["healthScore"]>) => `${healthBand(health.band).label} · ${scoreText(health.score)}`;

export const healthTooltipTitle = (health: NonNullable<AccountSummary["healthScore"]>) => `Avaliação geral — ${scoreText(health.score)}/100`;

export function bandCounts(accounts: readonly AccountSummary[]): { band: HealthBand; count: number }[] {
  return BAND_ORDER.map((band) => ({ band, count: accounts.filter((a) => a.healthScore?.band === band).length }));
}

export const evaluatedText = (n: number) => (n === 1 ? "1 conta avaliada." : `${n} contas avaliadas.`);

// covered / visible as a percentage kept between 0 and 100; nothing visible fills nothing.
export function coverageFill(covered: number | undefined, visible: number | undefined): number {
  if (!isNumber(covered) || !isNumber(visible) || visible <= 0) return 0;
  return Math.min(100, Math.max(0, (covered / visible) * 100));
}

const plural = (n: number | undefined, one: string, many: string) => (n === undefined ? `${MISSING} ${many}` : `${n} ${n === 1 ? one : many}`);

// The sum of counts, absent when any of them is: a total must not pass for the whole.
export const sumOf = (...counts: (number | undefined)[]): number | undefined =>
  counts.some((n) => n === undefined) ? undefined : counts.reduce<number>((sum, n) => sum + n!, 0);

export const coverageText = (covered: number | undefined, visible: number | undefined) => `${covered ?? MISSING}/${visible ?? MISSING}`;

export function headerDescription(consultancy: string, coverage: { clientsVisible?: number; accountsVisible?: number } | undefined): string {
  if (!coverage) return consultancy;
  return `${consultancy} · ${plural(coverage.clientsVisible, "cliente", "clientes")} · ${plural(coverage.accountsVisible, "conta", "contas")}`;
}

export function levelText(level: AccountSummary["level"]): string | undefined {
  if (!level) return undefined;
  return level.powerSellerLabel || level.levelLabel || level.powerSellerStatus || undefined;
}

export function accountLine(a: AccountSummary): string {
  const level = levelText(a.level);
  return `${a.nickname || "sem apelido"} · MELI ${a.meliUserId || "—"}${level ? ` · ${level}` : ""}`;
}

export const STATE_BADGES: Record<string, { label: string; tone: Tone }> = {
  not_synced: { label: "sem dados", tone: "neutral" },
  sync_error: { label: "sincronização com erro", tone: "negative" },
  no_sales: { label: "sem venda no período", tone: "warning" },
};

export const stateBadge = (state: string | undefined) => (state !== undefined && Object.hasOwn(STATE_BADGES, state) ? STATE_BADGES[state] : undefined);

export const waitingText = (signals: number | undefined, proposals: number | undefined) =>
  `${plural(signals, "sinal", "sinais")} · ${plural(proposals, "proposta", "propostas")}`;

export const campaignsText = (campaigns: AccountSummary["campaigns"]) =>
  `${campaigns?.promotionsActive ?? MISSING} promoção(ões) · ${campaigns?.adsActive ?? MISSING} de ads`;

// Period line of the portfolio; none without both dates.
export function periodText(period: { from?: string; to?: string; days?: number }, dayLabel: (day: string) => string): string | undefined {
  if (period.from === undefined || period.to === undefined) return undefined;
  return `${dayLabel(period.from)} → ${dayLabel(period.to)} · ${period.days ?? MISSING} dias`;
}

// The cells of a ranking row after its count of changes; a span stands for what was not measured.
// A count the row did not carry (or one made from it) is absent and drawn as "—".
export type RankingCell = { kind: "count"; value: number | undefined } | { kind: "unmeasured"; text: string; span: number };

const rest = (total: number | undefined, ...parts: (number | undefined)[]) => {
  const taken = sumOf(...parts);
  return total === undefined || taken === undefined ? undefined : total - taken;
};

export function rankingCells(row: RankingRow, growth: boolean): RankingCell[] {
  const m = row.medicao;
  const span = 1 + (growth ? 3 : 0) + 4;
  if (m === undefined) return [{ kind: "unmeasured", text: MISSING, span }];
  if (m.tipo === "naoMedido") return [{ kind: "unmeasured", text: m.motivo, span }];
  const count = (value: number | undefined): RankingCell => ({ kind: "count", value });
  const cells = [count(m.mensuraveis)];
  const { subiram, cairam } = m.venda;
  if (growth) cells.push(count(subiram), count(rest(m.mensuraveis, subiram, cairam)), count(cairam));
  const v = m.visita;
  if (v?.tipo === "naoMedido") cells.push({ kind: "unmeasured", text: `não medido: ${v.motivo}`, span: 4 });
  else cells.push(count(v?.comparaveis), count(v?.ganharam), count(rest(v?.comparaveis, v?.ganharam, v?.perderam)), count(v?.perderam));
  return cells;
}
