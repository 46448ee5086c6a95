// The demonstration list: five fixed sample listings, filtered, compared and stored density.
import type { TagKind } from "@/domain/labels/classification";

export interface DemoListing {
  id: string;
  title: string;
  status: "active" | "paused";
  units: number;
  revenue: number;
  previousUnits: number;
  previousRevenue: number;
  tag: { kind: TagKind; code: string };
}

export const DEMO_LISTINGS: readonly DemoListing[] = [
  { id: "MLB1001", title: "Jogo de panelas antiaderente 5 peças", status: "active", units: 42, revenue: 8400, previousUnits: 30, previousRevenue: 6000, tag: { kind: "behavior", code: "campeao_de_vendas" } },
  { id: "MLB1002", title: "Frigideira wok 28cm", status: "active", units: 18, revenue: 2700, previousUnits: 20, previousRevenue: 3000, tag: { kind: "curve", code: "B" } },
  { id: "MLB1003", title: "Kit organizador de gavetas 8 peças", status: "paused", units: 3, revenue: 210, previousUnits: 15, previousRevenue: 1050, tag: { kind: "behavior", code: "vendeu_e_parou" } },
  { id: "MLB1004", title: "Escorredor de louça inox", status: "active", units: 0, revenue: 0, previousUnits: 0, previousRevenue: 0, tag: { kind: "behavior", code: "nunca_vendeu" } },
  { id: "MLB1005", title: "Conjunto de facas profissionais", status: "active", units: 61, revenue: 12200, previousUnits: 55, previousRevenue: 11000, tag: { kind: "modality", code: "full" } },
];

export const DEMO_PAGE_SIZE = 3;

export const tagValue = (listing: DemoListing) => `${listing.tag.kind}:${listing.tag.code}`;

export function filterDemo(rows: readonly DemoListing[], search: string, tag: string): DemoListing[] {
  const wanted = search.trim().toLocaleLowerCase("pt-BR");
  return rows.filter(
    (row) =>
      (wanted === "" || row.title.toLocaleLowerCase("pt-BR").includes(wanted) || row.id.toLocaleLowerCase("pt-BR").includes(wanted)) &&
      (tag === "" || tagValue(row) === tag),
  );
}

export const changeText = (revenue: number, previous: number) =>
  previous === 0 ? "sem comparação" : `${Math.round(((revenue - previous) / previous) * 100)}%`;

export type Density = "comfortable" | "compact";
export const readDensity = (stored: string | null): Density => (stored === "compact" ? "compact" : "comfortable");
