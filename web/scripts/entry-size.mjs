// The entry module's size as the window receives it: minified, and compressed as gzip and
// Brotli. The budget keeps what the first screen needs from growing unnoticed; screens belong in
// lazily loaded modules.
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

// Besides the sign-in screen's needs it holds one route row per screen and the request cache's
// mutation hooks, which every screen shares.
export const ENTRY_BUDGET = { minified: 545_000, gzip: 180_000 };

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
