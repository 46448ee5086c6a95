// The Brain vault's three-way merge of two 20,000-line notes against their base: edits far apart,
// the same lines changed on both sides, blocks moved, and both sides rewritten. Prints each case's
// time (median of the rounds) and the heap it grew by, beside what a table of every pair of lines
// would have needed; exits 1 when a merge takes longer than its goal or gives a wrong result.
//
//   node bench/brain_vault/merge_bench.mjs      (from the repository, with web/node_modules installed)
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const LINES = 20_000;
const ROUNDS = 7;
const GOAL_MS = 1_000;

// The page's module as it is, compiled with the page's own TypeScript.
const web = fileURLToPath(new URL("../../web/", import.meta.url));
const ts = createRequire(`${web}package.json`)("typescript");
const source = readFileSync(`${web}src/features/brain-vault/merge.ts`, "utf8");
const compiled = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 } }).outputText;
const { threeWayMerge } = await import(`data:text/javascript;base64,${Buffer.from(compiled).toString("base64")}`);

// A fixed pseudo-random sequence, so every run merges the same notes.
let seed = 54;
const random = () => ((seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648) / 2_147_483_648);
const WORDS = ["venda", "anúncio", "preço", "estoque", "cliente", "pedido", "frete", "margem", "promoção", "campanha", "custo", "reposição"];
const sentence = (n) => Array.from({ length: n }, () => WORDS[Math.floor(random() * WORDS.length)]).join(" ");

// A note as people write them: headings, paragraphs, lists and many blank lines between them.
function note(lines) {
  const out = [];
  while (out.length < lines) {
    out.push(`## ${sentence(3)}`, "");
    for (let i = 0; i < 4 && out.length < lines; i++) out.push(random() < 0.3 ? `- ${sentence(5)}` : sentence(12));
    out.push("");
  }
  return out.slice(0, lines);
}

const edited = (lines, from, to, step, tag) => lines.map((line, i) => (i >= from && i < to && i % step === 0 ? `${line} (${tag})` : line));
function moved(lines) {
  const blocks = [];
  for (let i = 0; i < lines.length; i += 500) blocks.push(lines.slice(i, i + 500));
  for (let i = 0; i + 1 < blocks.length; i += 4) [blocks[i], blocks[i + 1]] = [blocks[i + 1], blocks[i]];
  return blocks.flat();
}

const base = note(LINES);
const changedLines = (lines) => lines.filter((line, i) => line !== base[i]).length;
const tagged = (text) => text.split("\n").filter((line) => / \((meu|deles)\)$/.test(line)).length;
const apartMine = edited(base, 0, LINES / 2, 97, "meu");
const apartTheirs = edited(base, LINES / 2, LINES, 89, "deles");
// Each case's merge, and what its result must be.
const cases = [
  {
    name: "edits far apart",
    mine: apartMine,
    theirs: apartTheirs,
    check: (r) => !r.hasConflict && tagged(r.merged) === changedLines(apartMine) + changedLines(apartTheirs),
  },
  { name: "same lines on both", mine: edited(base, 0, LINES, 101, "meu"), theirs: edited(base, 0, LINES, 101, "deles"), check: (r) => r.hasConflict },
  { name: "blocks moved, lines edited", mine: moved(base), theirs: edited(base, 0, LINES, 211, "deles"), check: (r) => r.merged.length > 0 },
  { name: "both rewritten", mine: note(LINES), theirs: note(LINES), check: (r) => r.hasConflict },
];

const join = (lines) => lines.join("\n");
const baseText = join(base);
let failed = false;
for (const c of cases) {
  const mine = join(c.mine);
  const theirs = join(c.theirs);
  const times = [];
  let grown = 0;
  let result;
  for (let round = 0; round < ROUNDS; round++) {
    const before = process.memoryUsage();
    const start = performance.now();
    result = threeWayMerge(baseText, mine, theirs);
    times.push(performance.now() - start);
    const after = process.memoryUsage();
    grown = Math.max(grown, after.heapUsed + after.arrayBuffers - before.heapUsed - before.arrayBuffers);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const table = ((c.mine.length + 1) * (LINES + 1) * 4) / 2 ** 30;
  const wrong = !c.check(result);
  const slow = median > GOAL_MS;
  failed ||= wrong || slow;
  console.log(
    `${c.name.padEnd(28)} ${median.toFixed(1).padStart(8)} ms (goal at most ${GOAL_MS}), heap +${(Math.max(0, grown) / 2 ** 20).toFixed(1)} MiB, a pair table would need ${table.toFixed(2)} GiB${wrong ? ", WRONG RESULT" : ""}`,
  );
}
process.exit(failed ? 1 : 0);
