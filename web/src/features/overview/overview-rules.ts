// The home overview's rules: the order of the accounts, what the strip's cards say and do, the age
// of a case, the texts of a client block and the rail's figures.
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
    return collator.compare(a.name, b.name);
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

export function stripActionLabel(card: StripCard, view: StripView): string {
  const filter = card.destino.filtro;
  if (filter === "critico" && view.onlyCritical) return "Limpar o filtro";
  if (filter !== undefined && Object.hasOwn(FILTER_ACTIONS, filter)) return FILTER_ACTIONS[filter];
  return Object.hasOwn(SECTION_ACTIONS, card.destino.secao) ? SECTION_ACTIONS[card.destino.secao] : SECTION_ACTIONS.carteira;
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
  return card.medida.tipo === "exato" ? card.procedencia : `${card.medida.motivo}\n\n${card.procedencia}`;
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

export const healthBand = (band: string) => (Object.hasOwn(HEALTH_BANDS, band) ? HEALTH_BANDS[band as HealthBand] : { label: band, tone: "neutral" as Tone, signal: undefined });

export function bandCounts(accounts: readonly AccountSummary[]): { band: HealthBand; count: number }[] {
  return BAND_ORDER.map((band) => ({ band, count: accounts.filter((a) => a.healthScore?.band === band).length }));
}

export const evaluatedText = (n: number) => (n === 1 ? "1 conta avaliada." : `${n} contas avaliadas.`);

// covered / visible as a percentage kept between 0 and 100; nothing visible fills nothing.
export function coverageFill(covered: number, visible: number): number {
  if (!isNumber(covered) || !isNumber(visible) || visible <= 0) return 0;
  return Math.min(100, Math.max(0, (covered / visible) * 100));
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

export function headerDescription(consultancy: string, coverage: { clientsVisible: number; accountsVisible: number } | undefined): string {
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

export const stateBadge = (state: string) => (Object.hasOwn(STATE_BADGES, state) ? STATE_BADGES[state] : undefined);

export const waitingText = (signals: number, proposals: number) =>
  `${plural(signals, "sinal", "sinais")} · ${plural(proposals, "proposta", "propostas")}`;

// The cells of a ranking row after its count of changes; a span stands for what was not measured.
export type RankingCell = { kind: "count"; value: number } | { kind: "unmeasured"; text: string; span: number };

export function rankingCells(row: RankingRow, growth: boolean): RankingCell[] {
  const m = row.medicao;
  if (m.tipo === "naoMedido") return [{ kind: "unmeasured", text: m.motivo, span: 1 + (growth ? 3 : 0) + 4 }];
  const count = (value: number): RankingCell => ({ kind: "count", value });
  const cells = [count(m.mensuraveis)];
  if (growth) cells.push(count(m.venda.subiram), count(m.mensuraveis - m.venda.subiram - m.venda.cairam), count(m.venda.cairam));
  const v = m.visita;
  if (v.tipo === "naoMedido") cells.push({ kind: "unmeasured", text: `não medido: ${v.motivo}`, span: 4 });
  else cells.push(count(v.comparaveis), count(v.ganharam), count(v.comparaveis - v.ganharam - v.perderam), count(v.perderam));
  return cells;
}
