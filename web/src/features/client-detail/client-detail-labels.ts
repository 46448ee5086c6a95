// The client detail's code tables: score bands, health, data coverage, goals, waves and the
// families of marketplace requests. An unknown code shows as it came, neutral.
import { labelOf, type Label, type LabelTable, type Tone } from "@/domain/labels/tone";
import { MISSING } from "@/ui/format";

// Decided on the unrounded score, so 74.6 shows as 75 but is still "saudável".
export function scoreBand(score: number): Label {
  if (score >= 75) return { label: "forte", tone: "positive" };
  if (score >= 50) return { label: "saudável", tone: "accent" };
  if (score >= 25) return { label: "atenção", tone: "warning" };
  return { label: "crítico", tone: "negative" };
}

export const clampScore = (score: number) => Math.min(100, Math.max(0, score));

const HEALTH_STATUSES: LabelTable = {
  critical: { label: "Crítica", tone: "negative" },
  attention: { label: "Atenção", tone: "warning" },
  observed: { label: "Sem alertas nos dados", tone: "neutral" },
};

export const healthStatus = (status: string): Label => labelOf(HEALTH_STATUSES, status);

const SEVERITY_TONES: Readonly<Record<string, Tone>> = { critical: "negative", warning: "warning", info: "neutral" };

export const severityTone = (severity: string): Tone => (Object.hasOwn(SEVERITY_TONES, severity) ? SEVERITY_TONES[severity] : "neutral");

const COVERAGE_DOMAINS: Readonly<Record<string, string>> = {
  account_and_reputation: "Conta e reputação",
  listing_status_and_substatus: "Status dos anúncios",
  moderation_history_and_infractions: "Histórico de moderações e infrações",
  claims_and_reputation_impact: "Reclamações e impacto na reputação",
  brand_protection_reports: "Denúncias de proteção de marca",
};

export const coverageDomainLabel = (domain: string) =>
  Object.hasOwn(COVERAGE_DOMAINS, domain) ? COVERAGE_DOMAINS[domain] : domain.replaceAll("_", " ");

const COVERAGE_STATES: Readonly<Record<string, string>> = {
  not_synced: "ainda não sincronizado com o Mercado Livre",
  empty: "sincronizado, mas sem dados retornados neste período",
  not_enabled: "recurso não habilitado para esta conta/aplicação",
  not_authorized: "sem permissão concedida pela conta para este recurso",
  error: "falhou na última tentativa de sincronização",
  conditional: "só aparece quando a conta/aplicação é elegível para este recurso",
};

export const coverageStateLabel = (state: string) => (Object.hasOwn(COVERAGE_STATES, state) ? COVERAGE_STATES[state] : state);

const GOAL_STATUSES: LabelTable = {
  active: { label: "Ativa", tone: "accent" },
  achieved: { label: "Alcançada", tone: "positive" },
  paused: { label: "Pausada", tone: "warning" },
  cancelled: { label: "Cancelada", tone: "neutral" },
};

export const goalStatus = (status: string): Label => labelOf(GOAL_STATUSES, status);

const WAVE_STATUSES: LabelTable = {
  planned: { label: "Planejada", tone: "neutral" },
  in_progress: { label: "Em andamento", tone: "accent" },
  blocked: { label: "Bloqueada", tone: "negative" },
  done: { label: "Concluída", tone: "positive" },
  cancelled: { label: "Cancelada", tone: "neutral" },
};

export const waveStatus = (status: string): Label => labelOf(WAVE_STATUSES, status);

const API_FAMILIES: Readonly<Record<string, string>> = {
  listings: "Anúncios",
  orders: "Pedidos",
  ads: "Publicidade",
  promotions: "Promoções",
  fulfillment: "Full",
  default: "Outros",
};

export const apiFamilyLabel = (family: string) => (Object.hasOwn(API_FAMILIES, family) ? API_FAMILIES[family] : family);

export const SCORE_COMPONENTS = [
  { key: "dataFreshness", label: "Frescor dos dados", max: 15 },
  { key: "revenueTrend", label: "Tendência de receita", max: 25 },
  { key: "productAdsRoas", label: "ROAS de Product Ads", max: 25 },
  { key: "estimatedConversion", label: "Conversão estimada", max: 20 },
  { key: "stockAvailability", label: "Disponibilidade de estoque", max: 15 },
] as const;

export const bottleneckSourceLabel = (source: string) => (source === "manual" ? "Definido manualmente" : "Detectado automaticamente");

export const policyScopeLabel = (allAccounts: boolean | undefined) => (allAccounts === undefined ? MISSING : allAccounts ? "Todas as contas" : "Esta conta");
