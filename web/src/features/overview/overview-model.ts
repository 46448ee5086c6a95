// The consultancy overview as the server sends it: cards of the state strip, the ranking of what
// executed changes did, and one summary per account.
import type { Measure, MeasureFormat } from "@/ui/table/value-cells";

export type StripFilter = "critico" | "porFaturamento" | "porRoas";
export type StripSection = "precisa-de-voce" | "ranking" | "carteira";

export interface StripCard {
  id: string;
  rotulo: string;
  medida: Measure;
  formato: MeasureFormat;
  legendas?: string[];
  procedencia: string;
  destino: { filtro?: StripFilter; secao: StripSection };
}

type NotMeasured = { tipo: "naoMedido"; motivo: string };

export interface RankingRow {
  operacao: string;
  rotulo: string;
  frase: string;
  anuncios: number;
  contas: number;
  mudancas: number;
  sobreposicao?: { frase: string } | null;
  medicao:
    | NotMeasured
    | {
        tipo?: undefined;
        mensuraveis: number;
        venda: { subiram: number; cairam: number };
        visita: NotMeasured | { tipo?: undefined; comparaveis: number; ganharam: number; perderam: number };
      };
}

export interface Ranking {
  titulo: string;
  procedencia: string;
  aviso: string;
  cabecalhos: Record<"mudancas" | "deuParaMedir" | "venderamMais" | "venderamMenos" | "deuParaCompararVisita" | "ganharamVisita" | "perderamVisita", string>;
  crescimento: RankingRow[];
  manutencao: RankingRow[];
  manutencaoNota: string;
}

export type HealthBand = "excelente" | "bom" | "atencao" | "critico";

export interface AccountSummary {
  accountId: string;
  name: string;
  nickname: string | null;
  meliUserId: string | null;
  level: { powerSellerLabel?: string | null; levelLabel?: string | null; powerSellerStatus?: string | null } | null;
  state: "not_synced" | "sync_error" | "no_sales" | "ok" | string;
  stateNote?: string | null;
  revenue: number | null;
  revenueGrowth: { deltaPercent: number | null; direction: string } | null;
  roas: number | null;
  adsInvestment: number | null;
  tacosPercent: number | null;
  adsFreshness: { asOf: string; source: string } | null;
  coverage: { ads: { covered: boolean } };
  openSignals: number;
  pendingProposals: number;
  ordersToday: number | null;
  paidOrders: number | null;
  conversionRate: number | null;
  listings: { active: number; paused: number; atRisk: number } | null;
  campaigns: { promotionsActive: number; adsActive: number };
  healthScore: { score: number; band: HealthBand | string; causes: { label: string; points: number }[] };
  healthNarrative: { text: string; generatedAt: string } | null;
}

export interface Overview {
  period: { from: string; to: string; days: number };
  coverage: { clientsVisible: number; accountsVisible: number; accountsInTotals: number; accountsWithAds: number };
  faixa: { cartoes: StripCard[]; cobertura: string };
  ranking: Ranking;
  accounts: AccountSummary[];
  limitations: string[];
}
