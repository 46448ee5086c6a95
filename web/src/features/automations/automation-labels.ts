// The words of automations and notification rules: categories, states, concerns, metrics,
// operators, modes, severities, channels and the proposal form's options.
import type { Label, LabelTable } from "@/domain/labels/tone";

export const CATEGORIES: Readonly<Record<string, string>> = {
  estoque: "Estoque",
  preco: "Preço e margem",
  promocoes: "Promoções",
  ads: "Anúncios patrocinados",
  sinais: "Avisos",
  whatsapp: "WhatsApp",
  relatorios: "Relatórios",
  operacao: "Operação",
  dados: "Dados da conta",
};

export const ENTRY_STATES: Readonly<Record<string, Label & { hint: string }>> = {
  on: { label: "Ligada", hint: "faz sozinho", tone: "positive" },
  advisory: { label: "Só me avisa", hint: "me mostra e eu decido", tone: "accent" },
  partial: { label: "Ligada em parte", hint: "não vale para todas", tone: "warning" },
  off: { label: "Desligada", hint: "ninguém está olhando isto", tone: "neutral" },
  blocked: { label: "Não dá para ligar aqui", hint: "veja o motivo abaixo", tone: "neutral" },
};

export interface Concern {
  id: string;
  text: string;
  explanation: string;
  ruleKeys: readonly string[];
}

export const CONCERNS: readonly Concern[] = [
  {
    id: "vendas_cairam",
    text: "Quero saber se minhas vendas caírem",
    explanation: "O Quorvane compara o faturamento e os pedidos pagos com o período anterior.",
    ruleKeys: ["revenue_decline", "orders_decline"],
  },
  {
    id: "ninguem_ve_ou_compra",
    text: "Tenho medo de ninguém estar vendo meus anúncios, ou de ver e não comprar",
    explanation: "O Quorvane vigia as visitas dos anúncios e quantas delas viram venda.",
    ruleKeys: ["visits_decline", "conversion_low"],
  },
  {
    id: "ads_sem_retorno",
    text: "Tenho medo de estar gastando em Ads sem ver o dinheiro voltar",
    explanation: "O Quorvane vigia o retorno dos anúncios (ROAS e ACOS), o gasto sem venda, as aparições, o orçamento e as campanhas pausadas com estoque.",
    ruleKeys: ["roas_below_target", "ads_spend_without_revenue", "ads_acos_above_cap", "ads_impressions_drop", "ads_budget_exhausting", "ads_paused_with_stock"],
  },
  {
    id: "vou_ficar_sem_estoque",
    text: "Tenho medo de ficar sem o que vende e só perceber quando já perdi a venda",
    explanation: "O Quorvane vigia os produtos que vendem bem, os do Full e os que vendiam toda semana, quando ficam sem estoque.",
    ruleKeys: ["high_revenue_stockouts", "full_relevant_stockouts", "sustained_stockouts"],
  },
  {
    id: "reputacao_em_risco",
    text: "Tenho medo de minha reputação no Mercado Livre estar em risco sem eu saber",
    explanation: "O Quorvane vigia as reclamações, as restrições da conta, a nota geral e os envios atrasados.",
    ruleKeys: ["claims_affecting_reputation", "open_claims", "account_restrictions", "performance_low", "logistics_late_shipments"],
  },
  {
    id: "anuncio_parou_sem_eu_ver",
    text: "Tenho medo de um anúncio bom ter parado e eu não ter visto",
    explanation: "O Quorvane vigia os anúncios que vendiam e pausaram, e os de catálogo que perderam a vitrine.",
    ruleKeys: ["listing_paused_relevant", "buybox_losses"],
  },
  {
    id: "promocoes_terminando",
    text: "Tenho medo de uma promoção terminar sem eu renovar a tempo",
    explanation: "O Quorvane vigia as promoções prestes a acabar.",
    ruleKeys: ["promotion_expiring_soon"],
  },
  {
    id: "dados_do_quorvane_desatualizados",
    text: "Tenho medo de estar decidindo com dados velhos do Quorvane",
    explanation: "O Quorvane vigia há quantas horas os dados da conta não atualizam e o consumo de chamadas ao Mercado Livre.",
    ruleKeys: ["integration_sync_stale", "api_usage_anomaly"],
  },
  {
    id: "pendencia_fiscal",
    text: "Tenho medo de uma pendência fiscal ficar parada esperando conferência",
    explanation: "O Quorvane vigia as pesquisas de imposto (NCM) esperando revisão.",
    ruleKeys: ["fiscal_pending_reviews"],
  },
];

export const GOOD_NEWS: readonly { ruleKey: string; reason: string }[] = [
  { ruleKey: "revenue_growth", reason: "Vendas subindo pede outra reação do que vendas caindo, por isso não vira o contrário do mesmo aviso." },
  { ruleKey: "visits_growth", reason: "Mais visitas é oportunidade de estoque e preço, não o fim de um problema." },
  { ruleKey: "roas_above_target", reason: "Retorno acima da meta é hora de investir mais, não só de parar de se preocupar." },
];

export const CONCERN_STATES: Readonly<Record<string, Label>> = {
  sem_regra: { label: "Ainda sem regra configurada", tone: "neutral" },
  ligada: { label: "Ligada", tone: "positive" },
  desligada: { label: "Desligada", tone: "neutral" },
  parcial: { label: "Ligada em parte", tone: "warning" },
};

export const METRICS: readonly [string, string][] = [
  ["revenue", "Faturamento"],
  ["orders", "Pedidos pagos"],
  ["visits", "Visitas nos anúncios"],
  ["conversion_percent", "Quantas visitas viram venda (conversão %)"],
  ["roas", "Retorno do dinheiro investido em anúncio (ROAS)"],
  ["ads_acos_above_cap", "Quanto da venda foi embora em anúncio (ACOS %)"],
  ["ads_spend_without_revenue", "Dinheiro gasto em anúncio que não vendeu nada"],
  ["ads_impressions_drop", "Queda de aparições dos anúncios (impressões)"],
  ["ads_budget_exhausting", "Orçamento diário de anúncio acabando cedo demais"],
  ["ads_paused_with_stock", "Campanha de anúncio pausada com estoque parado"],
  ["high_revenue_stockouts", "Produto que vende bem e ficou sem estoque"],
  ["full_stockouts", "Produto no Full sem estoque"],
  ["paused_relevant_listings", "Anúncio que vendia e está pausado"],
  ["buybox_losses", "Anúncio de catálogo que perdeu a vitrine (buybox)"],
  ["claims_affecting_reputation", "Reclamações que estragam a reputação"],
  ["open_claims", "Reclamações ainda abertas"],
  ["late_shipments", "Envios atrasados"],
  ["account_restrictions", "Conta bloqueada para vender ou publicar"],
  ["performance_score", "Nota geral da conta"],
  ["promotions_expiring", "Promoção prestes a acabar"],
  ["pending_fiscal_reviews", "Pesquisa de imposto esperando revisão (NCM)"],
  ["sync_staleness_hours", "Horas sem atualizar os dados da conta"],
  ["api_usage_anomaly", "Consumo de chamadas ao Mercado Livre acima do normal"],
];

// Labelled, but evaluated per listing: never offered for a new rule, never dry-run.
export const SUSTAINED_STOCKOUTS = "sustained_stockouts";
const METRIC_LABELS: Readonly<Record<string, string>> = {
  ...Object.fromEntries(METRICS),
  [SUSTAINED_STOCKOUTS]: "Produto que vendia toda semana e rompeu o estoque",
};
export const metricLabel = (key: string) => METRIC_LABELS[key] ?? key;

export const OPERATORS: readonly [string, string][] = [
  ["lt", "ficar abaixo de"],
  ["lte", "cair para"],
  ["gt", "passar de"],
  ["gte", "chegar a"],
  ["eq", "ficar exatamente em"],
];
export const operatorWords = (op: string) => OPERATORS.find(([k]) => k === op)?.[1] ?? op;

export const MODES: readonly [string, string][] = [
  ["threshold", "o número do período (valor absoluto)"],
  ["previous_period", "a variação contra o período anterior (%)"],
];

export const SEVERITIES: LabelTable = {
  info: { label: "Só para saber", tone: "neutral" },
  warning: { label: "Precisa de atenção", tone: "warning" },
  critical: { label: "Grave, olhar hoje", tone: "negative" },
};

export const CHANNELS: readonly [string, string][] = [
  ["desktop", "Desktop"],
  ["windows", "Windows"],
  ["whatsapp", "WhatsApp"],
  ["email", "E-mail"],
];
export const channelLabel = (c: string) => CHANNELS.find(([k]) => k === c)?.[1] ?? c;

export const PROPOSAL_STATUS: LabelTable = {
  pending_approval: { label: "Aguardando decisão", tone: "warning" },
  approved: { label: "Aprovada", tone: "positive" },
  rejected: { label: "Rejeitada", tone: "negative" },
  expired: { label: "Expirada", tone: "neutral" },
};

export const WHEN_OPTIONS: readonly [string, string][] = [
  ["quando_a_conta_mudar", "Quando a conta mudar (exige condição)"],
  ["todo_dia", "Todo dia, num horário"],
  ["toda_semana", "Toda semana, num dia e horário"],
];

export const WEEKDAYS: readonly [string, string][] = [
  ["domingo", "Domingo"],
  ["segunda", "Segunda"],
  ["terca", "Terça"],
  ["quarta", "Quarta"],
  ["quinta", "Quinta"],
  ["sexta", "Sexta"],
  ["sabado", "Sábado"],
];

export const COMPARISONS: readonly [string, string][] = [
  ["abaixo_de", "ficar abaixo de"],
  ["acima_de", "ficar acima de"],
  ["igual_a", "for igual a"],
  ["caiu_mais_que", "cair mais que (%) em relação ao período anterior"],
  ["subiu_mais_que", "subir mais que (%) em relação ao período anterior"],
];

export const REPORTS: readonly [string, string][] = [
  ["nao_gerar", "Não gerar"],
  ["resumo_dos_sinais", "Resumo dos sinais"],
  ["relatorio_do_cliente", "Relatório do cliente"],
];

export const IMPORTANCE: readonly [string, string][] = [
  ["baixa", "Baixa"],
  ["media", "Média"],
  ["alta", "Alta"],
];

export const TOTP_EXPLANATION =
  "Toda regra configurada aqui age em vez de só avisar, e ligar uma automação que age exige a verificação em duas etapas confirmada nesta sessão. Ative o 2FA em \"Minha conta\" → Segurança e confirme o código no próximo login: depois disso o botão destrava sozinho.";

export const AUTOPILOT_TOTP_EXPLANATION =
  "Ligar o piloto que age reduz o estoque dos anúncios desta conta sem um clique humano, e por isso exige uma sessão com a verificação em duas etapas confirmada. Ative o 2FA em \"Minha conta\" → Segurança e confirme o código no próximo login.";
