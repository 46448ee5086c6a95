// The background without motion: the scene graph's lightest tier drawn once as SVG, framed as the
// animated scene's camera sees it at rest, so swapping one for the other does not jump.
import { useEffect, useState } from "react";
import { usePagePainted } from "@/ui/after-paint";
import wordmarkOnLight from "@/ui/assets/logotext_horizontal.png";
import wordmarkOnDark from "@/ui/assets/logotext_horizontal-light.png";
import { sceneGraph, tierOf, type SceneGraph, type Vec3 } from "./scene-graph";

export const STILL_TIER = 2;
// World units to picture units, and the camera at rest (42° field of view, 6.4 away).
const SCALE = 5.4;
const VIEW_HEIGHT = 2 * Math.tan((21 * Math.PI) / 180) * 6.4 * SCALE;
const VIEW_CENTRE = { x: 50, y: 29.89 };

export const toPicture = (p: { x: number; y: number }) => ({ x: 50 + SCALE * p.x, y: 28 - SCALE * (p.y - 0.35) });

export interface StillLine {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  strong: boolean;
}

export interface StillSquare {
  x: number;
  y: number;
  size: number;
  hollow: boolean;
}

export interface StillPictureShapes {
  viewBox: string;
  lines: StillLine[];
  squares: StillSquare[];
  accent: StillSquare;
  logo: { x: number; y: number; width: number; height: number };
}

const round = (value: number) => Math.round(value * 1e4) / 1e4;

export function stillPictureShapes(graph: SceneGraph): StillPictureShapes {
  const { nodes, edges } = tierOf(graph, STILL_TIER);
  const end = (edge: (typeof edges)[number]): Vec3 => (edge.to === null ? edge.anchor! : nodes[edge.to]);
  const lines = edges.map((edge) => {
    const a = toPicture(nodes[edge.from]);
    const b = toPicture(end(edge));
    return { x1: round(a.x), y1: round(a.y), x2: round(b.x), y2: round(b.y), strong: edge.kind === "spine" };
  });
  const squares = nodes.map((node) => {
    const p = toPicture(node);
    const account = node.kind === "account";
    return { x: round(p.x), y: round(p.y), size: account ? 0.11 : 0.055, hollow: account };
  });
  const first = lines[0];
  const accent = { x: round((first.x1 + first.x2) / 2), y: round((first.y1 + first.y2) / 2), size: 0.075, hollow: false };
  const width = 3 * VIEW_HEIGHT;
  const viewBox = [VIEW_CENTRE.x - width / 2, VIEW_CENTRE.y - VIEW_HEIGHT / 2, width, VIEW_HEIGHT].map(round).join(" ");
  const logo = { width: 3.6 * SCALE, height: 1.2 * SCALE };
  return { viewBox, lines, squares, accent, logo: { x: round(50 - logo.width / 2), y: round(20.44 - logo.height / 2), ...logo } };
}

// Follows the theme class on the root element, whoever changes it.
export function useDarkTheme(): boolean {
  const root = globalThis.document?.documentElement;
  const [dark, setDark] = useState(() => root?.classList.contains("dark") ?? false);
  useEffect(() => {
    if (!root) return;
    const observer = new MutationObserver(() => setDark(root.classList.contains("dark")));
    observer.observe(root, { attributes: true, attributeFilter: ["class"] });
    setDark(root.classList.contains("dark"));
    return () => observer.disconnect();
  }, [root]);
  return dark;
}

export const wordmarkFor = (dark: boolean) => (dark ? wordmarkOnDark : wordmarkOnLight);

let pageShapes: StillPictureShapes | undefined;

export function StillPicture() {
  const dark = useDarkTheme();
  // The wordmark is a large picture to decode and scale: a software renderer took about 35 ms of
  // the sign-in card's first frame for it, so it is drawn in the frame after.
  const logoShown = usePagePainted();
  pageShapes ??= stillPictureShapes(sceneGraph());
  const { viewBox, lines, squares, accent, logo } = pageShapes;
  const square = (s: StillSquare, key: number | string) => (
    <rect
      key={key}
      x={s.x - s.size / 2}
      y={s.y - s.size / 2}
      width={s.size}
      height={s.size}
      className={s.hollow ? "fill-none stroke-mesh-line-strong" : "fill-mesh-line-strong"}
      strokeWidth={s.hollow ? 0.02 : undefined}
    />
  );
  return (
    <svg
      data-still-picture=""
      data-theme={dark ? "dark" : "light"}
      aria-hidden="true"
      className="absolute inset-0 h-full w-full"
      viewBox={viewBox}
      preserveAspectRatio="xMidYMid slice"
    >
      <g data-edges="">
        {lines.map((l, i) => (
          <line
            key={i}
            x1={l.x1}
            y1={l.y1}
            x2={l.x2}
            y2={l.y2}
            className={l.strong ? "stroke-mesh-line-strong" : "stroke-mesh-line"}
            strokeWidth={l.strong ? 0.045 : 0.025}
          />
        ))}
      </g>
      <g data-nodes="">{squares.map(square)}</g>
      <rect
        data-accent=""
        x={accent.x - accent.size / 2}
        y={accent.y - accent.size / 2}
        width={accent.size}
        height={accent.size}
        className="fill-accent"
      />
      {logoShown && <image data-logo="" href={wordmarkFor(dark)} x={logo.x} y={logo.y} width={logo.width} height={logo.height} />}
    </svg>
  );
}
