import { describe, expect, it } from "vitest";
import {
  buildSceneGraph,
  edgeTopIndex,
  insideExclusion,
  LOGO_CENTRE,
  placeOutsideLogo,
  SCENE_SEED,
  spineAnchor,
  tierOf,
} from "./scene-graph";
import { stillPictureShapes, toPicture } from "./still-picture";

const graph = buildSceneGraph();
const distance = (p: { x: number; y: number }) => Math.hypot(p.x - LOGO_CENTRE.x, p.y - LOGO_CENTRE.y);

describe("scene graph", () => {
  it("is the same at every build from the fixed seed, and differs for another seed", () => {
    expect(buildSceneGraph(SCENE_SEED)).toEqual(graph);
    expect(buildSceneGraph(SCENE_SEED + 1).nodes[0]).not.toEqual(graph.nodes[0]);
  });

  it("has 6 account nodes, then 132 listings grouped by account, each group nearest first", () => {
    expect(graph.nodes).toHaveLength(138);
    expect(graph.nodes.slice(0, 6).map((n) => [n.kind, n.account])).toEqual([0, 1, 2, 3, 4, 5].map((i) => ["account", i]));
    const listings = graph.nodes.slice(6);
    expect(listings.every((n) => n.kind === "listing")).toBe(true);
    const perAccount = [0, 1, 2, 3, 4, 5].map((i) => listings.filter((n) => n.account === i));
    expect(perAccount.map((l) => l.length)).toEqual([34, 28, 24, 20, 16, 10]);
    expect(listings.map((n) => n.account)).toEqual([...listings.map((n) => n.account)].sort());
    for (const group of perAccount) {
      const d = group.map(distance);
      expect(d).toEqual([...d].sort((a, b) => a - b));
    }
    for (const n of graph.nodes) {
      expect(n.z).toBeGreaterThanOrEqual(n.kind === "account" ? -1.2 : -4.5);
      expect(n.z).toBeLessThanOrEqual(n.kind === "account" ? 0.4 : 1.2);
    }
  });

  it("keeps every node out of the logo's box", () => {
    expect(graph.nodes.filter((n) => insideExclusion(n.x, n.y))).toEqual([]);
  });

  it("pushes a position that never leaves the box out along its direction, to 1.05 times the border", () => {
    let draws = 0;
    const p = placeOutsideLogo(() => (draws++, { x: 1, y: 1.75 + 0.2 }));
    expect(draws).toBe(13);
    // Direction (1, 0.2): the side border (2.1) is met first.
    expect(p.x).toBeCloseTo(2.1 * 1.05);
    expect(p.y).toBeCloseTo(1.75 + 0.2 * 2.1 * 1.05);
    expect(insideExclusion(p.x, p.y)).toBe(false);
    let redraws = 0;
    expect(placeOutsideLogo(() => (redraws++ < 3 ? { x: 0, y: 1.75 } : { x: 5, y: 0 }))).toEqual({ x: 5, y: 0 });
  });

  it("has a spine per account, an edge per listing and 28 neighbour edges", () => {
    const kinds = graph.edges.map((e) => e.kind);
    expect(kinds.filter((k) => k === "spine")).toHaveLength(6);
    expect(kinds.filter((k) => k === "listing")).toHaveLength(132);
    expect(kinds.filter((k) => k === "neighbour")).toHaveLength(28);
    for (const e of graph.edges.filter((e) => e.kind === "listing")) expect(e.to).toBe(graph.nodes[e.from].account);
    for (const e of graph.edges.filter((e) => e.kind === "neighbour")) {
      expect(graph.nodes[e.from].account).toBe(graph.nodes[e.to!].account);
      expect(e.from - e.to!).toBe(1);
    }
  });

  it("orders edges by their larger node index, spines first", () => {
    const tops = graph.edges.map(edgeTopIndex);
    expect(tops).toEqual([...tops].sort((a, b) => a - b));
    expect(graph.edges.slice(0, 6).map((e) => [e.kind, e.from])).toEqual([0, 1, 2, 3, 4, 5].map((i) => ["spine", i]));
  });

  it("gives periods and drawing offsets by kind", () => {
    const spines = graph.edges.filter((e) => e.kind === "spine");
    expect(spines.map((e) => e.periodS)).toEqual([4, 4.5, 4, 4.5, 4, 4.5]);
    expect(spines.map((e) => e.offset)).toEqual([0.5, 0.51, 0.52, 0.53, 0.54, 0.55].map((v) => expect.closeTo(v, 10)));
    const listingEdges = graph.edges.filter((e) => e.kind === "listing");
    for (const e of listingEdges) expect(e.periodS).toBe([6, 7.2, 8, 9, 10, 12][e.to!]);
    // Outer edges first: offsets fall as listings come nearer.
    const byDistance = [...listingEdges].sort((a, b) => distance(graph.nodes[b.from]) - distance(graph.nodes[a.from]));
    expect(byDistance.map((e) => e.offset)).toEqual(byDistance.map((_, rank) => expect.closeTo((0.4 * rank) / 131, 10)));
    const neighbours = graph.edges.filter((e) => e.kind === "neighbour");
    expect(neighbours.map((e) => e.periodS).slice(0, 4)).toEqual([9, 10, 12, 9]);
    expect(neighbours[0].offset).toBeCloseTo(0.3);
    expect(neighbours[27].offset).toBeCloseTo(0.45);
    for (const e of graph.edges) {
      expect(e.seed).toBeGreaterThanOrEqual(0);
      expect(e.seed).toBeLessThan(1);
    }
  });

  it("ends spines on the inner box, and at its bottom for a node at the centre", () => {
    expect(spineAnchor({ x: 0, y: 1.75 })).toEqual({ x: 0, y: 1.42, z: -0.35 });
    const a = spineAnchor({ x: -3, y: 1.75 - 0.5 });
    expect([a.x, a.y]).toEqual([expect.closeTo(-0.99, 10), expect.closeTo(1.75 - 0.165, 10)]);
    for (const e of graph.edges.filter((e) => e.kind === "spine")) {
      const onSide = Math.abs(Math.abs(e.anchor!.x) - 0.99) < 1e-9 || Math.abs(Math.abs(e.anchor!.y - 1.75) - 0.33) < 1e-9;
      expect(onSide).toBe(true);
    }
  });

  it.each([
    [0, 138, 166],
    [1, 138, 166],
    [2, 74, 6 + 68 + 28],
  ])("tier %i draws %i nodes and %i edges among them", (tier, nodes, edges) => {
    const t = tierOf(graph, tier);
    expect(t.nodes).toHaveLength(nodes);
    expect(t.edges).toHaveLength(edges);
    expect(t.edges.every((e) => e.from < nodes && (e.to ?? 0) < nodes)).toBe(true);
  });
});

describe("still picture", () => {
  const shapes = stillPictureShapes(graph);

  it("maps world points into the camera's frame at rest", () => {
    expect(toPicture({ x: 0, y: 1.75 })).toEqual({ x: 50, y: expect.closeTo(20.44, 10) });
    expect(toPicture({ x: 1, y: 0.35 })).toEqual({ x: 55.4, y: 28 });
    const height = 2 * Math.tan((21 * Math.PI) / 180) * 6.4 * 5.4;
    const [x, y, w, h] = shapes.viewBox.split(" ").map(Number);
    expect([x + w / 2, y + h / 2, w / h]).toEqual([expect.closeTo(50, 3), expect.closeTo(29.89, 3), expect.closeTo(3, 3)]);
    expect(h).toBeCloseTo(height, 3);
    expect(shapes.logo).toEqual({ x: expect.closeTo(40.28, 3), y: expect.closeTo(17.2, 3), width: expect.closeTo(19.44, 10), height: expect.closeTo(6.48, 10) });
  });

  it("draws tier 2: its edges as lines (spines strong) and its nodes as squares", () => {
    const tier = tierOf(graph, 2);
    expect(shapes.lines).toHaveLength(tier.edges.length);
    expect(shapes.lines.map((l) => l.strong)).toEqual(tier.edges.map((e) => e.kind === "spine"));
    expect(shapes.squares).toHaveLength(74);
    expect(shapes.squares.filter((s) => s.hollow).map((s) => s.size)).toEqual(Array(6).fill(0.11));
    expect(new Set(shapes.squares.filter((s) => !s.hollow).map((s) => s.size))).toEqual(new Set([0.055]));
    const first = tier.edges[0];
    const from = toPicture(graph.nodes[first.from]);
    expect(shapes.lines[0]).toMatchObject({ x1: expect.closeTo(from.x, 3), y1: expect.closeTo(from.y, 3) });
    const to = toPicture(first.anchor!);
    expect(shapes.accent).toEqual({ x: expect.closeTo((from.x + to.x) / 2, 3), y: expect.closeTo((from.y + to.y) / 2, 3), size: 0.075, hollow: false });
  });
});
