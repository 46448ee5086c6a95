// The network drawn behind the sign-in card: six account nodes around the logo, their listings
// farther out, and the edges between them. A seeded generator makes it the same at every start,
// so the still picture and the animated scene show one picture.

export interface Vec3 {
  x: number;
  y: number;
  z: number;
}

export interface SceneNode extends Vec3 {
  kind: "account" | "listing";
  // The account a listing belongs to (an account node names itself).
  account: number;
}

export interface SceneEdge {
  kind: "spine" | "listing" | "neighbour";
  // The outer end: the node the edge grows from.
  from: number;
  // The inner end: a node, or null for a spine edge, which ends on the logo's box at `anchor`.
  to: number | null;
  anchor: Vec3 | null;
  periodS: number;
  seed: number;
  // Drawing progress (0 to 1) at which the edge starts to grow.
  offset: number;
}

export interface SceneGraph {
  nodes: SceneNode[];
  edges: SceneEdge[];
  // Node counts of the three quality tiers, fullest first.
  tiers: readonly number[];
}

export const SCENE_SEED = 0x51c0ffee;
export const LOGO_CENTRE = { x: 0, y: 1.75 } as const;
// Half-size of the logo's box that nodes keep out of, and of the box the spines end on.
export const EXCLUSION_HALF = { x: 2.1, y: 0.85 } as const;
export const SPINE_BOX_HALF = { x: 0.99, y: 0.33 } as const;
export const SPINE_Z = -0.35;
export const TIER_NODE_COUNTS = [138, 138, 74] as const;

const ACCOUNT_ANGLES_DEG = [196, 222, 251, 289, 318, 344];
const LISTINGS_PER_ACCOUNT = [34, 28, 24, 20, 16, 10];
const ELLIPSE = { x: 3.1, y: 2 } as const;
const REDRAWS = 12;
const MAX_NEIGHBOUR_EDGES = 28;
const LISTING_PERIODS_S = [6, 7.2, 8, 9, 10, 12];
const NEIGHBOUR_PERIODS_S = [9, 10, 12];

export function mulberry32(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const insideExclusion = (x: number, y: number) =>
  Math.abs(x - LOGO_CENTRE.x) < EXCLUSION_HALF.x && Math.abs(y - LOGO_CENTRE.y) < EXCLUSION_HALF.y;

// Scale factor that takes direction (dx, dy) from the centre onto a box of the given half-size.
function toBoxBorder(dx: number, dy: number, half: { x: number; y: number }): number {
  const sx = dx === 0 ? Infinity : half.x / Math.abs(dx);
  const sy = dy === 0 ? Infinity : half.y / Math.abs(dy);
  return Math.min(sx, sy);
}

// Draws a position until it lies outside the logo's box; the last candidate is pushed out.
export function placeOutsideLogo(draw: () => { x: number; y: number }): { x: number; y: number } {
  let candidate = draw();
  for (let i = 0; i < REDRAWS && insideExclusion(candidate.x, candidate.y); i++) candidate = draw();
  if (!insideExclusion(candidate.x, candidate.y)) return candidate;
  let dx = candidate.x - LOGO_CENTRE.x;
  let dy = candidate.y - LOGO_CENTRE.y;
  if (dx === 0 && dy === 0) dy = -1;
  const scale = 1.05 * toBoxBorder(dx, dy, EXCLUSION_HALF);
  return { x: LOGO_CENTRE.x + dx * scale, y: LOGO_CENTRE.y + dy * scale };
}

const distanceFromCentre = (p: { x: number; y: number }) => Math.hypot(p.x - LOGO_CENTRE.x, p.y - LOGO_CENTRE.y);

export function spineAnchor(node: { x: number; y: number }): Vec3 {
  const dx = node.x - LOGO_CENTRE.x;
  const dy = node.y - LOGO_CENTRE.y;
  if (dx === 0 && dy === 0) return { x: 0, y: LOGO_CENTRE.y - SPINE_BOX_HALF.y, z: SPINE_Z };
  const scale = toBoxBorder(dx, dy, SPINE_BOX_HALF);
  return { x: LOGO_CENTRE.x + dx * scale, y: LOGO_CENTRE.y + dy * scale, z: SPINE_Z };
}

export function buildSceneGraph(seed: number = SCENE_SEED): SceneGraph {
  const random = mulberry32(seed);
  const accounts: SceneNode[] = [];
  const listingsByAccount: SceneNode[][] = [];

  ACCOUNT_ANGLES_DEG.forEach((degrees, i) => {
    const a = (degrees * Math.PI) / 180;
    const { x, y } = placeOutsideLogo(() => {
      const s = 0.92 + 0.16 * random();
      return { x: ELLIPSE.x * s * Math.cos(a), y: LOGO_CENTRE.y + ELLIPSE.y * s * Math.sin(a) };
    });
    accounts.push({ kind: "account", account: i, x, y, z: -1.2 + 1.6 * random() });
  });

  ACCOUNT_ANGLES_DEG.forEach((degrees, i) => {
    const a = (degrees * Math.PI) / 180;
    const listings: SceneNode[] = [];
    for (let n = 0; n < LISTINGS_PER_ACCOUNT[i]; n++) {
      const { x, y } = placeOutsideLogo(() => {
        const angle = a + (random() - 0.5) * 0.72;
        const k = 1.55 + 1.45 * random();
        return { x: ELLIPSE.x * k * Math.cos(angle), y: LOGO_CENTRE.y + ELLIPSE.y * k * Math.sin(angle) };
      });
      listings.push({ kind: "listing", account: i, x, y, z: -4.5 + 5.7 * random() });
    }
    listings.sort((p, q) => distanceFromCentre(p) - distanceFromCentre(q));
    listingsByAccount.push(listings);
  });

  const nodes = [...accounts, ...listingsByAccount.flat()];
  const listingIndices = nodes.map((_, i) => i).filter((i) => nodes[i].kind === "listing");
  // Rank 0 is the farthest listing, so the outer edges are drawn first.
  const byDistance = [...listingIndices].sort((p, q) => distanceFromCentre(nodes[q]) - distanceFromCentre(nodes[p]));
  const rank = new Map(byDistance.map((index, r) => [index, r]));
  const lastRank = Math.max(1, listingIndices.length - 1);

  const created: SceneEdge[] = [];
  accounts.forEach((node, i) => {
    created.push({
      kind: "spine",
      from: i,
      to: null,
      anchor: spineAnchor(node),
      periodS: i % 2 === 0 ? 4 : 4.5,
      seed: random(),
      offset: 0.5 + 0.01 * i,
    });
  });
  for (const index of listingIndices) {
    const account = nodes[index].account;
    created.push({
      kind: "listing",
      from: index,
      to: account,
      anchor: null,
      periodS: LISTING_PERIODS_S[account],
      seed: random(),
      offset: (0.4 * (rank.get(index) ?? 0)) / lastRank,
    });
  }
  let g = 0;
  let base = accounts.length;
  for (const listings of listingsByAccount) {
    for (let n = 0; n + 1 < listings.length && g < MAX_NEIGHBOUR_EDGES; n++, g++) {
      created.push({
        kind: "neighbour",
        from: base + n + 1,
        to: base + n,
        anchor: null,
        periodS: NEIGHBOUR_PERIODS_S[g % NEIGHBOUR_PERIODS_S.length],
        seed: random(),
        offset: 0.3 + (0.15 * g) / (MAX_NEIGHBOUR_EDGES - 1),
      });
    }
    base += listings.length;
  }

  const order = created.map((edge, creation) => ({ edge, creation, top: edgeTopIndex(edge) }));
  order.sort((p, q) => p.top - q.top || spineFirst(p.edge) - spineFirst(q.edge) || p.creation - q.creation);
  return { nodes, edges: order.map((o) => o.edge), tiers: TIER_NODE_COUNTS };
}

export const edgeTopIndex = (edge: SceneEdge) => Math.max(edge.from, edge.to ?? -1);
const spineFirst = (edge: SceneEdge) => (edge.kind === "spine" ? 0 : 1);

// The nodes and edges drawn at a quality tier: the first n nodes and the edges among them.
export function tierOf(graph: SceneGraph, tier: number): { nodes: SceneNode[]; edges: SceneEdge[] } {
  const count = graph.tiers[Math.min(Math.max(tier, 0), graph.tiers.length - 1)];
  return { nodes: graph.nodes.slice(0, count), edges: graph.edges.filter((edge) => edgeTopIndex(edge) < count) };
}

let pageGraph: SceneGraph | undefined;

// Computed once per page and kept.
export function sceneGraph(): SceneGraph {
  pageGraph ??= buildSceneGraph();
  return pageGraph;
}
