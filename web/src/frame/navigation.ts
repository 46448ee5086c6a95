// The sidebar's navigation: groups in drawing order, what each role sees, and the items a key
// press or the palette can reach.
import { matchPath } from "react-router";

export interface NavItem {
  key: string;
  label: string;
  // Absent for an item that is not ready yet.
  to?: string;
  ready: boolean;
  requiresUserManagement?: boolean;
}

export interface NavGroup {
  key: string;
  label: string;
  superGroup?: "areas";
  items: NavItem[];
}

export const AREAS_HEADING = "ÁREAS";

const item = (key: string, label: string, to: string, requiresUserManagement = false): NavItem =>
  requiresUserManagement ? { key, label, to, ready: true, requiresUserManagement } : { key, label, to, ready: true };

export const NAV_GROUPS: readonly NavGroup[] = [
  {
    key: "principal",
    label: "NAVEGAÇÃO",
    items: [
      item("home", "Visão geral", "/"),
      item("clientes", "Clientes", "/clientes"),
      item("chat", "Agente", "/chat"),
      item("automacoes", "Automações", "/automacoes", true),
      item("propostas", "Aprovações", "/propostas"),
    ],
  },
  {
    key: "vendas",
    label: "Vendas",
    superGroup: "areas",
    items: [
      item("vendas", "Vendas · Desempenho", "/vendas"),
      item("vendas-categorias", "Categorias", "/vendas/categorias"),
      item("vendas-calendario", "Sazonalidade", "/vendas/sazonalidade"),
      item("vendas-previsao", "Previsão", "/vendas/previsao"),
      item("vendas-pedidos", "Pedidos", "/vendas/pedidos"),
    ],
  },
  {
    key: "publicidade",
    label: "Publicidade",
    superGroup: "areas",
    items: [
      item("ads", "Central de Ads", "/ads"),
      item("promotions", "Promoções", "/promotions"),
      { key: "promocoes-impacto", label: "Impacto", ready: false },
    ],
  },
  {
    key: "operacao",
    label: "Operação",
    superGroup: "areas",
    items: [
      item("financial", "Financeiro", "/financial"),
      item("relatorios", "Relatórios", "/relatorios"),
      item("atendimento", "Atendimento", "/atendimento"),
      item("expedicao", "Expedição", "/expedicao"),
      item("anuncios", "Anúncios", "/anuncios"),
      item("estudio", "Estúdio", "/estudio"),
      item("historico", "Histórico", "/historico"),
    ],
  },
  {
    key: "estoque",
    label: "Estoque",
    superGroup: "areas",
    items: [
      item("inventory", "Depósito", "/inventory"),
      item("inventory-vinculos", "Vínculos", "/inventory/vinculos"),
      item("inventory-autopiloto", "Autopiloto", "/inventory/autopiloto"),
      item("inventory-full", "Reposição Full", "/inventory/full"),
      item("erp", "ERP (Bling)", "/erp"),
    ],
  },
  {
    key: "conhecimento",
    label: "Conhecimento",
    items: [
      item("documentos", "Documentos", "/documentos"),
      item("brain-vault", "Brain", "/brain-vault"),
      item("brain-share", "Brain Share", "/brain-share"),
      item("achados", "Achados", "/achados"),
    ],
  },
  {
    key: "configuracoes",
    label: "Configurações",
    items: [
      item("configuracoes", "Configurações", "/configuracoes"),
      item("conectar-agente", "Conectar agente", "/conectar-agente"),
      item("plano-cobranca", "Plano e cobrança", "/plano-cobranca", true),
      item("saude-operacao", "Saúde da operação", "/saude-operacao", true),
      item("usuarios", "Usuários", "/usuarios", true),
      item("whatsapp", "WhatsApp", "/whatsapp"),
      item("importador-local", "Importador Local", "/importador-local"),
      item("novidades", "Novidades", "/novidades"),
      item("capacidades", "Capacidades", "/capacidades"),
    ],
  },
];

// Only owners and admins manage users; an unknown role (identity not loaded) sees what everyone sees.
export const canManageUsers = (role: string | null | undefined) => role === "owner" || role === "admin";

// The groups a role sees: items that need user management removed, empty groups dropped.
export function visibleNavGroups(role: string | null | undefined, groups: readonly NavGroup[] = NAV_GROUPS): NavGroup[] {
  const manages = canManageUsers(role);
  return groups
    .map((group) => ({ ...group, items: group.items.filter((i) => manages || !i.requiresUserManagement) }))
    .filter((group) => group.items.length > 0);
}

// Items with a route, in sidebar order: what Alt+1..9 and the palette's "Navegar" reach.
export const navigableItems = (groups: readonly NavGroup[]): NavItem[] =>
  groups.flatMap((group) => group.items.filter((i) => i.ready && i.to !== undefined));

export function groupOfNavKey(navKey: string, groups: readonly NavGroup[] = NAV_GROUPS): string | null {
  return groups.find((group) => group.items.some((i) => i.key === navKey))?.key ?? null;
}

// Every labelled group folds away under its header.
export const isCollapsibleGroup = (groupKey: string, groups: readonly NavGroup[] = NAV_GROUPS) =>
  groups.some((group) => group.key === groupKey && group.label !== "");

// The item an address belongs to: its own route, or the deepest route it lies under.
export function navItemOfPath(pathname: string, groups: readonly NavGroup[] = NAV_GROUPS): NavItem | null {
  let best: NavItem | null = null;
  for (const found of groups.flatMap((group) => group.items)) {
    const to = found.to;
    if (to === undefined) continue;
    const under = to === pathname || (to !== "/" && pathname.startsWith(`${to}/`));
    if (under && (best?.to === undefined || to.length > best.to.length)) best = found;
  }
  return best;
}

// What the agent is told the user is looking at.
export function screenName(navKey: string): string {
  if (navKey === "ajuda") return "Ajuda";
  for (const group of NAV_GROUPS) {
    const found = group.items.find((i) => i.key === navKey);
    if (found) return found.label;
  }
  return "Quorvane";
}

// Runs of area groups share one heading, drawn before the first group of each run.
export function startsAreasRun(groups: readonly NavGroup[], index: number): boolean {
  return groups[index]?.superGroup === "areas" && groups[index - 1]?.superGroup !== "areas";
}

// The chat item opens a fresh conversation rather than the last one.
export function newConversationPath(uuid: string = crypto.randomUUID()): string {
  return `/chat?${new URLSearchParams({ newConversation: uuid })}`;
}

export const destinationOf = (navItem: NavItem): string | undefined =>
  navItem.key === "chat" ? newConversationPath() : navItem.to;

// Who may open an address: signed-in reads the identity first; owner-or-admin also sends other
// roles to "/"; shell draws the frame without asking who is signed in; none draws the screen alone.
export type Guard = "signed-in" | "owner-or-admin" | "shell" | "none";

export interface Address {
  // Path parameters are written ":name" ("/clientes/:accountId").
  path: string;
  guard: Guard;
  // The sidebar item the address belongs to; absent for the screens drawn without the frame.
  navKey?: string;
  // The page header's title while the screen loads, when it is not the item's own label.
  title?: string;
}

// Every address of the page, built or not: the guard belongs to the address, so a screen that is
// not built yet still keeps out whom it would keep out.
export const ADDRESSES: readonly Address[] = [
  { path: "/", guard: "signed-in", navKey: "home" },
  { path: "/login", guard: "none" },
  { path: "/signup", guard: "none" },
  { path: "/ajuda", guard: "signed-in", navKey: "ajuda", title: "Ajuda" },
  { path: "/ads", guard: "signed-in", navKey: "ads" },
  { path: "/ads/campaigns/:campaignId", guard: "signed-in", navKey: "ads", title: "Campanha" },
  { path: "/vendas", guard: "signed-in", navKey: "vendas" },
  { path: "/vendas/categorias", guard: "signed-in", navKey: "vendas-categorias" },
  { path: "/vendas/sazonalidade", guard: "signed-in", navKey: "vendas-calendario" },
  { path: "/vendas/previsao", guard: "signed-in", navKey: "vendas-previsao" },
  { path: "/vendas/pedidos", guard: "signed-in", navKey: "vendas-pedidos" },
  { path: "/financial", guard: "signed-in", navKey: "financial" },
  { path: "/relatorios", guard: "signed-in", navKey: "relatorios" },
  { path: "/anuncios", guard: "signed-in", navKey: "anuncios" },
  { path: "/estudio", guard: "signed-in", navKey: "estudio", title: "Estúdio de Anúncio" },
  { path: "/historico", guard: "signed-in", navKey: "historico", title: "Histórico e simulação" },
  { path: "/promotions", guard: "signed-in", navKey: "promotions" },
  { path: "/promotions/campaigns/:promotionId", guard: "signed-in", navKey: "promotions", title: "Campanha" },
  { path: "/promotions/available-campaigns/:promotionId", guard: "signed-in", navKey: "promotions", title: "Campanha disponível" },
  { path: "/inventory", guard: "signed-in", navKey: "inventory" },
  { path: "/inventory/vinculos", guard: "signed-in", navKey: "inventory-vinculos" },
  { path: "/inventory/autopiloto", guard: "signed-in", navKey: "inventory-autopiloto" },
  { path: "/inventory/full", guard: "signed-in", navKey: "inventory-full" },
  { path: "/erp", guard: "signed-in", navKey: "erp" },
  { path: "/whatsapp", guard: "signed-in", navKey: "whatsapp" },
  { path: "/brain-share", guard: "signed-in", navKey: "brain-share" },
  { path: "/brain-vault", guard: "signed-in", navKey: "brain-vault" },
  { path: "/chat", guard: "signed-in", navKey: "chat" },
  { path: "/clientes", guard: "signed-in", navKey: "clientes" },
  { path: "/clientes/:accountId", guard: "signed-in", navKey: "clientes", title: "Raio X" },
  { path: "/propostas", guard: "signed-in", navKey: "propostas" },
  { path: "/execucoes", guard: "signed-in", navKey: "propostas", title: "Execuções" },
  { path: "/sinais", guard: "signed-in", navKey: "propostas", title: "Sinais" },
  { path: "/decisoes/:caseId", guard: "signed-in", navKey: "propostas", title: "Tratativa" },
  { path: "/documentos", guard: "signed-in", navKey: "documentos" },
  { path: "/documentos/:artifactId", guard: "signed-in", navKey: "documentos", title: "Documento" },
  { path: "/atendimento", guard: "signed-in", navKey: "atendimento" },
  { path: "/expedicao", guard: "signed-in", navKey: "expedicao" },
  { path: "/usuarios", guard: "owner-or-admin", navKey: "usuarios" },
  { path: "/importador-local", guard: "signed-in", navKey: "importador-local" },
  { path: "/configuracoes", guard: "shell", navKey: "configuracoes" },
  { path: "/conectar-agente", guard: "signed-in", navKey: "conectar-agente" },
  { path: "/automacoes", guard: "owner-or-admin", navKey: "automacoes" },
  { path: "/novidades", guard: "shell", navKey: "novidades" },
  { path: "/notificacoes", guard: "signed-in", navKey: "notificacoes", title: "Notificações" },
  { path: "/achados", guard: "signed-in", navKey: "achados", title: "Achados e classificação fiscal" },
  { path: "/saude-operacao", guard: "owner-or-admin", navKey: "saude-operacao" },
  { path: "/plano-cobranca", guard: "owner-or-admin", navKey: "plano-cobranca" },
  { path: "/capacidades", guard: "signed-in", navKey: "capacidades" },
  { path: "/dev/capacidades-lista", guard: "none", navKey: "ajuda" },
];

export interface Redirect {
  path: string;
  to: string;
}

// Old addresses that now live elsewhere; each replaces the history entry.
export const REDIRECTS: readonly Redirect[] = [
  // The window opens the entry page by its file name.
  { path: "/index.html", to: "/" },
  { path: "/decisoes", to: "/sinais" },
  { path: "/configuracoes/conectar-agente", to: "/conectar-agente" },
  { path: "/notificacoes/regras", to: "/automacoes" },
];

export const addressOf = (path: string, addresses: readonly Address[] = ADDRESSES) => addresses.find((a) => a.path === path);

// Whether drawing a path waits on the signed-in identity: a guarded address, a redirect to one, or
// a path of no address, which the signed-in frame's catch-all draws.
export function waitsOnIdentity(pathname: string): boolean {
  const to = REDIRECTS.find((r) => matchPath(r.path, pathname))?.to ?? pathname;
  const guard = ADDRESSES.find((a) => matchPath(a.path, to))?.guard ?? "signed-in";
  return guard === "signed-in" || guard === "owner-or-admin";
}

// Where a start that already knows it has no session opens: an address that waits on the identity
// would only send it on to the sign-in screen, so it opens there.
export function signedOutStartPath(pathname: string): string {
  return waitsOnIdentity(pathname) ? "/login" : pathname;
}

// The page header's title of an address: its own, else its item's label.
export function addressTitle(address: Pick<Address, "navKey" | "title">): string {
  if (address.title) return address.title;
  for (const group of NAV_GROUPS) {
    const found = group.items.find((i) => i.key === address.navKey);
    if (found) return found.label;
  }
  return "Quorvane";
}
