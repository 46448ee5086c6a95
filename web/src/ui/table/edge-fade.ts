// Which sides of a sideways-scrolling box hide more content, and the mask that fades them.

export type EdgeFade = "ambas" | "esquerda" | "direita" | null;

export function edgeFade(box: { scrollWidth: number; clientWidth: number; scrollLeft: number }): EdgeFade {
  const overflow = box.scrollWidth - box.clientWidth;
  if (overflow <= 1) return null;
  const left = box.scrollLeft > 1;
  const right = box.scrollLeft < overflow - 1;
  return left && right ? "ambas" : left ? "esquerda" : right ? "direita" : null;
}

const FADE = "2rem";

export function edgeFadeMask(fade: EdgeFade): string | undefined {
  switch (fade) {
    case "ambas":
      return `linear-gradient(to right, transparent 0, black ${FADE}, black calc(100% - ${FADE}), transparent 100%)`;
    case "esquerda":
      return `linear-gradient(to right, transparent 0, black ${FADE}, black 100%)`;
    case "direita":
      return `linear-gradient(to right, black 0, black calc(100% - ${FADE}), transparent 100%)`;
    default:
      return undefined;
  }
}
