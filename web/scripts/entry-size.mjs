// The entry module's size as the window receives it: minified, and compressed as gzip and
// Brotli. The budget keeps what the first screen needs from growing unnoticed; screens belong in
// lazily loaded modules.
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

// What the sign-in card needs, and no more: React and its scheduler, the router with one route
// row per screen and the guards, the request cache, the two transports, the desktop title bar, the
// importer gate's check, the page's error boundaries, and the sign-in screen itself with its still
// background. The animation library, the frame of the signed-in screens, the toasts, the
// background work and every other screen load after it.
export const ENTRY_BUDGET = { minified: 385_000, gzip: 124_000 };

export function entrySizes(code) {
  const bytes = Buffer.from(code, "utf8");
  return {
    minified: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
}

const kb = (n) => `${(n / 1000).toFixed(1)} kB`;

// The line the build prints, and the failures against the budget (empty when within it).
export function entrySizeReport(fileName, sizes, budget = ENTRY_BUDGET) {
  const line =
    `entry module ${fileName}: ${kb(sizes.minified)} minified, ${kb(sizes.gzip)} gzip, ${kb(sizes.brotli)} brotli ` +
    `(budget ${kb(budget.minified)} minified, ${kb(budget.gzip)} gzip)`;
  const over = [];
  if (sizes.minified > budget.minified) over.push(`minified ${kb(sizes.minified)} > ${kb(budget.minified)}`);
  if (sizes.gzip > budget.gzip) over.push(`gzip ${kb(sizes.gzip)} > ${kb(budget.gzip)}`);
  return { line, over };
}
