// The content-security-policy sources of a page's inline scripts: "'sha256-<base64>'" over the
// exact text between <script> and </script> of every script element without a src attribute.
// As a program: prints {"/index.html": [...]} for the built page (default dist/index.html).
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const SCRIPT = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;

export function inlineScriptHashes(html) {
  const hashes = [];
  for (const [, attributes, text] of html.matchAll(SCRIPT)) {
    if (/\bsrc\s*=/i.test(attributes)) continue;
    hashes.push(`'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`);
  }
  return hashes;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const file = process.argv[2] ?? fileURLToPath(new URL("../dist/index.html", import.meta.url));
  console.log(JSON.stringify({ "/index.html": inlineScriptHashes(readFileSync(file, "utf8")) }));
}
