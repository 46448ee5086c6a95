// The consultancy overview as the page reads it: cards of the state strip, the ranking of what
// executed changes did, and one summary per account. Each field of the wrong type reads as absent;
// a card, a ranking row or an account without its key is left out and counted.
import { flag, id, listOf, num, oneOf, record, rowsField, text, v, type Read, type Shape } from "@/api/answer";

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

// The answer itself must be a record: an object shape alone takes a list as one with no fields.
const answerRecord = <E extends v.ObjectEntries>(entries: E) => v.pipe(v.custom<Record<string, unknown>>(isRecord), v.object(entries));

// A part of the answer that is missing or not a record reads as one with every field absent, so
// the screen draws its absent values where the part goes.
const part = <E extends v.ObjectEntries>(entries: E) => {
  const shape = v.object(entries);
  return v.fallback(shape, () => v.parse(shape, {}));
};

// Rows inside a field, also when the key is missing: the object shape hands a missing key the
// field's bare fallback ([]) without turning it into rows, so the key gets a default instead.
const rowsAt = <T>(item: Shape<T>) => v.optional(rowsField(item), []);

// Only the variant that is not measured carries `tipo`; any other `tipo` reads as absent.
const noTag = () => v.fallback(v.optional(v.undefined()), undefined);
const reason = () => v.fallback(v.string(), "");
const finite = () => v.pipe(v.number(), v.finite());

export const STRIP_FILTERS = ["critico", "porFaturamento", "porRoas"] as const;
export const STRIP_SECTIONS = ["precisa-de-voce", "ranking", "carteira"] as const;
export const MEASURE_FORMATS = ["dinheiro", "razao", "contagem"] as const;

export type StripFilter = (typeof STRIP_FILTERS)[number];
export type StripSection = (typeof STRIP_SECTIONS)[number];

// A measured value without its number (or with another `tipo`) reads as absent.
const MeasureShape = v.variant("tipo", [
  v.object({ tipo: v.literal("exato"), valor: finite() }),
  v.object({ tipo: v.literal("peloMenos"), valor: finite(), motivo: reason() }),
  v.object({ tipo: v.literal("naoMedido"), motivo: reason() }),
]);

const StripCardShape = v.object({
  id: id(),
  rotulo: text(),
  medida: v.fallback(v.optional(MeasureShape), undefined),
  formato: oneOf(MEASURE_FORMATS),
  legendas: listOf(v.string()),
  procedencia: text(),
  destino: part({ filtro: oneOf(STRIP_FILTERS), secao: oneOf(STRIP_SECTIONS) }),
});

const NotMeasuredShape = v.object({ tipo: v.literal("naoMedido"), motivo: reason() });

const MeasurementShape = v.union([
  NotMeasuredShape,
  v.object({
    tipo: noTag(),
    mensuraveis: num(),
    venda: part({ subiram: num(), cairam: num() }),
    visita: v.fallback(
      v.optional(v.union([NotMeasuredShape, v.object({ tipo: noTag(), comparaveis: num(), ganharam: num(), perderam: num() })])),
      undefined,
    ),
  }),
]);

const RankingRowShape = v.object({
  operacao: id(),
  rotulo: text(),
  frase: text(),
  anuncios: num(),
  contas: num(),
  mudancas: num(),
  sobreposicao: record({ frase: text() }),
  medicao: v.fallback(v.optional(MeasurementShape), undefined),
});

const RankingShape = part({
  titulo: text(),
  procedencia: text(),
  aviso: text(),
  cabecalhos: part({
    mudancas: text(),
    deuParaMedir: text(),
    venderamMais: text(),
    venderamMenos: text(),
    deuParaCompararVisita: text(),
    ganharamVisita: text(),
    perderamVisita: text(),
  }),
  crescimento: rowsAt(RankingRowShape),
  manutencao: rowsAt(RankingRowShape),
  manutencaoNota: text(),
});

export const HEALTH_BAND_CODES = ["excelente", "bom", "atencao", "critico"] as const;
export type HealthBand = (typeof HEALTH_BAND_CODES)[number];

const AccountSummaryShape = v.object({
  accountId: id(),
  name: text(),
  nickname: text(),
  meliUserId: text(),
  level: record({ powerSellerLabel: text(), levelLabel: text(), powerSellerStatus: text() }),
  state: text(),
  stateNote: text(),
  revenue: num(),
  revenueGrowth: record({ deltaPercent: num(), direction: text() }),
  roas: num(),
  adsInvestment: num(),
  tacosPercent: num(),
  adsFreshness: record({ asOf: text(), source: text() }),
  coverage: record({ ads: record({ covered: flag() }) }),
  openSignals: num(),
  pendingProposals: num(),
  ordersToday: num(),
  paidOrders: num(),
  conversionRate: num(),
  listings: record({ active: num(), paused: num(), atRisk: num() }),
  campaigns: record({ promotionsActive: num(), adsActive: num() }),
  healthScore: record({ score: num(), band: text(), causes: listOf(v.object({ label: text(), points: num() })) }),
  healthNarrative: record({ text: text(), generatedAt: text() }),
});

export const OverviewShape = answerRecord({
  period: part({ from: text(), to: text(), days: num() }),
  coverage: part({ clientsVisible: num(), accountsVisible: num(), accountsInTotals: num(), accountsWithAds: num() }),
  faixa: part({ cartoes: rowsAt(StripCardShape), cobertura: text() }),
  ranking: RankingShape,
  accounts: rowsAt(AccountSummaryShape),
  limitations: listOf(v.string()),
});

export type StripCard = Read<typeof StripCardShape>;
export type RankingRow = Read<typeof RankingRowShape>;
export type Ranking = Read<typeof RankingShape>;
export type AccountSummary = Read<typeof AccountSummaryShape>;
export type Overview = Read<typeof OverviewShape>;
