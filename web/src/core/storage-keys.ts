// Every browser storage key of the page. Settings and state are "quorvane.<area>.<name>"; chat
// drafts and preferences are "quorvane-<name>".

export const STORAGE_KEYS = {
  theme: "quorvane.theme",
  zoom: "quorvane.zoom",
  activeAccount: "quorvane.active-account",
  retiredColour: "quorvane.cor",
  sidebarCollapsed: "quorvane.shell.sidebar-collapsed",
  agentPanelOpen: "quorvane.agent-panel.open",
  agentPanelThreadId: "quorvane.agent-panel.thread-id",
  navCollapsedGroups: "quorvane.nav.collapsed-groups",
  navLastActiveGroup: "quorvane.nav.last-active-group",
  overviewPeriod: "quorvane.overview.period",
  raioxPeriod: "quorvane.raiox.period",
  adsPeriod: "quorvane.ads.period",
  financialPeriod: "quorvane.financial.period",
  inventoryPeriod: "quorvane.inventory.period",
  atendimentoReputationPeriod: "quorvane.atendimento.reputation-period",
  historicoPeriod: "quorvane.historico.period",
  relatoriosPeriod: "quorvane.relatorios.period",
  vendasPeriod: "quorvane.vendas.period",
  vendasPedidosPeriod: "quorvane.vendas-pedidos.period",
  vendasComparisonPeriod: "quorvane.vendas.comparisonPeriod",
  vendasComparisonEnabled: "quorvane.vendas.comparisonEnabled",
  seasonalityGuideCollapsed: "quorvane.sazonalidade.como-ler-recolhido",
  signalsArchiveExplainerSeen: "quorvane.signals.archiveExplainerSeen",
  capabilityListDensity: "quorvane.dev-capacidades-lista.density",
  chatConversationListCollapsed: "quorvane.chat.conversation-list-collapsed",
  chatDraftNewConversationText: "quorvane-chat-draft-new-conversation-text",
  chatDraftNewConversationOriginProposalId: "quorvane-chat-draft-new-conversation-origin-proposal-id",
  chatPreferenceMode: "quorvane-chat-preference-mode",
  chatPreferenceEffort: "quorvane-chat-preference-effort",
  importerHistory: "quorvane.importador-local.history",
  brainLocalPath: "quorvane.brain-local.path",
} as const;

// The unsent text of one conversation.
export const chatDraftKey = (threadId: string) => `quorvane-chat-draft-${threadId}`;

// Per-screen account ids of earlier builds, in the order their values win when migrated.
export const LEGACY_ACCOUNT_KEYS = [
  "quorvane.raiox.last-account",
  "quorvane.ads.account",
  "quorvane.financial.account",
  "quorvane.inventory.account",
  "quorvane.promotions.account",
  "quorvane.atendimento.account",
] as const;

// Kept across a change of user: they describe the machine, not the person.
export const KEYS_KEPT_ACROSS_USERS: readonly string[] = [STORAGE_KEYS.theme, STORAGE_KEYS.zoom];

export const isProductKey = (key: string) => key.startsWith("quorvane.") || key.startsWith("quorvane-");

// The IndexedDB databases of the Brain vault (sign-out removes them, see session.ts).
export const BRAIN_VAULT_DATABASES = ["quorvane-brain-vault", "quorvane-brain-vault-session"] as const;
