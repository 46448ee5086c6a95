// The capability catalogue: reading the answer, the search and what each row offers.
import type { Tone } from "@/ui/widgets/tone";

export interface Capability {
  name: string;
  title: string;
  summary: string;
  route: string | null;
  surfaceKind: string;
  destructive: boolean;
}

export interface CapabilityGroup {
  key: string;
  label: string;
  description: string;
  total: number;
  capabilities: Capability[];
}

export interface CapabilityCatalog {
  total: number;
  counts: Record<string, number>;
  groups: CapabilityGroup[];
}

const text = (value: unknown) => (typeof value === "string" ? value : "");
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const records = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((v): v is Record<string, unknown> => typeof v === "object" && v !== null) : [];

export function readCatalog(answer: unknown): CapabilityCatalog {
  const raw = (answer ?? {}) as Record<string, unknown>;
  const counts: Record<string, number> = {};
  if (typeof raw.counts === "object" && raw.counts !== null) {
    for (const [kind, n] of Object.entries(raw.counts)) counts[kind] = count(n);
  }
  return {
    total: count(raw.total),
    counts,
    groups: records(raw.groups).map((g) => ({
      key: text(g.key),
      label: text(g.label),
      description: text(g.description),
      total: count(g.total),
      capabilities: records(g.capabilities).map((c) => ({
        name: text(c.name),
        title: text(c.title),
        summary: text(c.summary),
        route: typeof c.route === "string" && c.route !== "" ? c.route : null,
        surfaceKind: text(c.surfaceKind),
        destructive: c.destructive === true,
      })),
    })),
  };
}

export const catalogMeta = (catalog: CapabilityCatalog) =>
  `${catalog.total} capacidades · ${catalog.counts["sem-tela"] ?? 0} só pelo chat · ${catalog.counts.tela ?? 0} com tela`;

// Accents and case do not matter: "Estoque" and "estoque" are one word to the person searching.
export const normaliseSearch = (value: string) =>
  value.normalize("NFD").replace(/\p{M}/gu, "").toLocaleLowerCase("pt-BR").trim();

export function capabilityMatches(capability: Capability, query: string): boolean {
  const wanted = normaliseSearch(query);
  if (wanted === "") return true;
  return normaliseSearch(`${capability.title} ${capability.name} ${capability.summary} ${capability.route ?? ""}`).includes(wanted);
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

export const groupCountText = ({ group, matches }: GroupMatch) =>
  matches.length === group.capabilities.length ? `${group.total}` : `${matches.length} de ${group.total}`;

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

export const askChatText = (capability: Capability) =>
  `Preciso de "${capability.title}" (ferramenta ${capability.name}). Esta capacidade ainda não tem tela no Quorvane — pode executar para mim e me explicar o resultado?`;
