// The consultancy overview as the page reads it: cards of the state strip, the ranking of what
// executed changes did, and one summary per account. Each field of the wrong type reads as absent;
// a card, a ranking row or an account without its key is left out and counted.
import { flag, id, listOf, num, object, oneOf, part, record, rowsField, text, v, type Read } from "@/api/answer";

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

const StripCardShape = object({
  id: id(),
  rotulo: text(),
  medida: v.fallback(v.optional(MeasureShape), undefined),
  formato: oneOf(MEASURE_FORMATS),
  legendas: listOf(v.string()),
  procedencia: text(),
  destino: part({ filtro: oneOf(STRIP_FILTERS), secao: oneOf(STRIP_SECTIONS) }),
});

const NotMeasuredShape = object({ tipo: v.literal("naoMedido"), motivo: reason() });

const MeasurementShape = v.union([
  NotMeasuredShape,
  object({
    tipo: noTag(),
    mensuraveis: num(),
    venda: part({ subiram: num(), cairam: num() }),
    visita: v.fallback(
      v.optional(v.union([NotMeasuredShape, object({ tipo: noTag(), comparaveis: num(), ganharam: num(), perderam: num() })])),
      undefined,
    ),
  }),
]);

const RankingRowShape = object({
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
  crescimento: rowsField(RankingRowShape),
  manutencao: rowsField(RankingRowShape),
  manutencaoNota: text(),
});

export const HEALTH_BAND_CODES = ["excelente", "bom", "atencao", "critico"] as const;
export type HealthBand = (typeof HEALTH_BAND_CODES)[number];

const AccountSummaryShape = object({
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
  healthScore: record({ score: num(), band: text(), causes: listOf(object({ label: text(), points: num() })) }),
  healthNarrative: record({ text: text(), generatedAt: text() }),
});

export const OverviewShape = object({
  period: part({ from: text(), to: text(), days: num() }),
  coverage: part({ clientsVisible: num(), accountsVisible: num(), accountsInTotals: num(), accountsWithAds: num() }),
  faixa: part({ cartoes: rowsField(StripCardShape), cobertura: text() }),
  ranking: RankingShape,
  accounts: rowsField(AccountSummaryShape),
  limitations: listOf(v.string()),
});

export type StripCard = Read<typeof StripCardShape>;
export type RankingRow = Read<typeof RankingRowShape>;
export type Ranking = Read<typeof RankingShape>;
export type AccountSummary = Read<typeof AccountSummaryShape>;
export type Overview = Read<typeof OverviewShape>;
