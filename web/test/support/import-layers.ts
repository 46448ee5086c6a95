// The page's folders import one way: app → features → frame → domain → ui → core → api. A feature
// never imports another feature, and nothing imports app but the entry script. Reads the imports
// of each source file as text, so it checks type-only and lazy imports too.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, normalize, relative } from "node:path";

export const LAYERS = ["app", "features", "frame", "domain", "ui", "core", "api"] as const;
export type Layer = (typeof LAYERS)[number] | "entry";

export interface ImportViolation {
  file: string;
  target: string;
  reason: string;
}

const SPECIFIER = /(?:\bfrom\s*|\bimport\s*\(\s*|^\s*import\s+|@import\s+)(["'])([^"']+)\1/gm;

export function importSpecifiers(text: string): string[] {
  return [...text.matchAll(SPECIFIER)].map((m) => m[2]);
}

// Paths are relative to src/, with "/" separators.
export function layerOf(path: string): Layer | undefined {
  const top = path.split("/")[0];
  if ((LAYERS as readonly string[]).includes(top)) return top as Layer;
  return path.includes("/") ? undefined : "entry";
}

const featureOf = (path: string) => (path.startsWith("features/") ? path.split("/")[1] : undefined);

// Where a specifier leads inside src/, or undefined for a package.
export function importTarget(fromPath: string, specifier: string): string | undefined {
  if (specifier.startsWith("@/")) return normalize(specifier.slice(2));
  if (specifier.startsWith(".")) return normalize(join(dirname(fromPath), specifier));
  return undefined;
}

export function checkImport(fromPath: string, targetPath: string): string | undefined {
  if (targetPath.startsWith("..")) return undefined; // test support outside the page's sources
  const from = layerOf(fromPath);
  const to = layerOf(targetPath);
  if (from === undefined || to === undefined) return `unknown folder (${from === undefined ? fromPath : targetPath})`;
  if (from === "entry") return undefined;
  if (to === "entry") return "nothing imports the entry files";
  if (to === "app" && from !== "app") return "nothing imports app/";
  const fromFeature = featureOf(fromPath);
  const toFeature = featureOf(targetPath);
  if (fromFeature && toFeature && fromFeature !== toFeature) {
    return `a feature never imports another feature (${fromFeature} → ${toFeature}); move what both need to domain/ or ui/`;
  }
  if (LAYERS.indexOf(to) < LAYERS.indexOf(from)) return `${from}/ may not import ${to}/`;
  return undefined;
}

export function importViolations(sources: ReadonlyMap<string, string>): ImportViolation[] {
  const found: ImportViolation[] = [];
  for (const [file, text] of sources) {
    for (const specifier of importSpecifiers(text)) {
      const target = importTarget(file, specifier);
      if (target === undefined) continue;
      const reason = checkImport(file, target);
      if (reason) found.push({ file, target: specifier, reason });
    }
  }
  return found;
}

export function readSources(srcDir: string): Map<string, string> {
  const sources = new Map<string, string>();
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.(tsx?|css)$/.test(entry.name)) sources.set(relative(srcDir, path).split("\\").join("/"), readFileSync(path, "utf8"));
    }
  };
  walk(srcDir);
  return sources;
}
