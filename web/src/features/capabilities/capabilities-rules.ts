// The capability catalogue: its header, the search and what each row offers.
import type { Tone } from "@/ui/widgets/tone";
import type { Capability, CapabilityCatalog, CapabilityGroup } from "./capabilities-answers";

export type { Capability, CapabilityCatalog, CapabilityGroup };

const MISSING = "—";

export const catalogMeta = ({ total, counts }: CapabilityCatalog) =>
  `${total ?? MISSING} capacidades · ${counts["sem-tela"] ?? MISSING} só pelo chat · ${counts.tela ?? MISSING} com tela`;

// Accents and case do not matter: "Estoque" and "estoque" are one word to the person searching.
export const normaliseSearch = (value: string) =>
  value.normalize("NFD").replace(/\p{M}/gu, "").toLocaleLowerCase("pt-BR").trim();

export function capabilityMatches(capability: Capability, query: string): boolean {
  const wanted = normaliseSearch(query);
  if (wanted === "") return true;
  const { title = "", name, summary = "", route } = capability;
  return normaliseSearch(`${title} ${name} ${summary} ${route ?? ""}`).includes(wanted);
}

export interface GroupMatch {
  group: CapabilityGroup;
  matches: Capability[];
}

export function matchingGroups(catalog: CapabilityCatalog, query: string): GroupMatch[] {
  return catalog.groups
    .map((group) => ({ group, matches: group.capabilities.filter((c) => capabilityMatches(c, query)) }))
    .filter((g) => g.matches.length > 0);
}

export const groupCountText = ({ group, matches }: GroupMatch) => {
  const total = group.total ?? MISSING;
  return matches.length === group.capabilities.length ? `${total}` : `${matches.length} de ${total}`;
};

export const SURFACE_KINDS: Record<string, { label: string; tone: Tone }> = {
  "sem-tela": { label: "Só pelo chat", tone: "warning" },
  tela: { label: "Tem tela", tone: "positive" },
  "so-agente": { label: "Conversa", tone: "neutral" },
};

export const surfaceKind = (kind: string) => SURFACE_KINDS[kind] ?? { label: kind, tone: "neutral" as Tone };

// What a row offers. The route comes from the server, so only an address of this page (one leading
// "/", not "//host") becomes a link; anything else is shown as text.
export type CapabilityReach =
  | { kind: "screen"; path: string }
  | { kind: "parameter"; route: string }
  | { kind: "text"; route: string }
  | { kind: "chat" }
  | { kind: "none" };

const PAGE_PATH = /^\/(?![/\\])[^\s]*$/;

export function capabilityReach(capability: Capability): CapabilityReach {
  const { route } = capability;
  if (route === null) return capability.surfaceKind === "sem-tela" ? { kind: "chat" } : { kind: "none" };
  if (route.includes("$")) return { kind: "parameter", route };
  return PAGE_PATH.test(route) ? { kind: "screen", path: route } : { kind: "text", route };
}

// Without a title the capability is named by its tool.
export const askChatText = (capability: Capability) =>
  `Preciso de "${capability.title ?? capability.name}" (ferramenta ${capability.name}). Esta capacidade ainda não tem tela no Quorvane — pode executar para mim e me explicar o resultado?`;
