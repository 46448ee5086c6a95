// Reads a JSON array of texts and writes, for each, what the WHATWG URL parser of this Node makes
// of it: {"ok":false} or {"ok":true,"href":...,"host":...,"origin":...}.
import { readFileSync, writeFileSync } from "node:fs";

const [inputPath, outputPath] = process.argv.slice(2);
const inputs = JSON.parse(readFileSync(inputPath, "utf8"));
const results = inputs.map((text) => {
  try {
    const url = new URL(text);
    return { ok: true, href: url.href, host: url.host, origin: url.origin };
  } catch {
    return { ok: false };
  }
});
writeFileSync(outputPath, JSON.stringify(results));
