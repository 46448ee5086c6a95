// Reads the Markdown of assistant answers, documents and help articles into blocks, line by line.
// Only a small, fixed set of forms is understood; everything else is plain text.

export type Inline =
  | { kind: "text"; text: string }
  | { kind: "bold"; text: string }
  | { kind: "italic"; text: string }
  | { kind: "code"; text: string };

export type Align = "left" | "center" | "right";

export type Block =
  | { kind: "code"; text: string }
  | { kind: "heading"; level: 1 | 2 | 3; content: Inline[] }
  | { kind: "table"; align: Align[]; header: Inline[][]; rows: Inline[][][] }
  | { kind: "list"; ordered: boolean; items: Inline[][] }
  | { kind: "quote"; lines: Inline[][] }
  | { kind: "paragraph"; content: Inline[] };

// The first match from the left wins; inside a match nothing else is read.
const INLINE = /\*\*(.+?)\*\*|\*([^*]+)\*|`([^`]+)`/g;

export function parseInline(text: string): Inline[] {
  const out: Inline[] = [];
  let at = 0;
  for (const match of text.matchAll(INLINE)) {
    const start = match.index;
    if (start > at) out.push({ kind: "text", text: text.slice(at, start) });
    if (match[1] !== undefined) out.push({ kind: "bold", text: match[1] });
    else if (match[2] !== undefined) out.push({ kind: "italic", text: match[2] });
    else out.push({ kind: "code", text: match[3] });
    at = start + match[0].length;
  }
  if (at < text.length) out.push({ kind: "text", text: text.slice(at) });
  return out;
}

const FENCE = /^```/;
const HEADING = /^(#{1,3})[ \t]+(\S.*)$/;
const UNORDERED = /^[-*][ \t]+(\S.*)$/;
const ORDERED = /^\d+[.)][ \t]+(\S.*)$/;
const QUOTE = /^> ?(.*)$/;
const SEPARATOR_CELL = /^:?-+:?$/;

const isBlank = (line: string) => line.trim() === "";

// Cells of a table line: one outer "|" off each end, split at "|" not escaped, "\|" kept as "|".
export function tableCells(line: string): string[] {
  let inner = line.trim();
  if (inner.startsWith("|")) inner = inner.slice(1);
  if (inner.endsWith("|")) inner = inner.slice(0, -1);
  return inner.split(/(?<!\\)\|/).map((cell) => cell.replaceAll("\\|", "|").trim());
}

function separatorAlign(line: string): Align[] | null {
  if (!line.includes("|")) return null;
  const cells = tableCells(line);
  if (!cells.every((cell) => SEPARATOR_CELL.test(cell))) return null;
  return cells.map((cell) => {
    const left = cell.startsWith(":");
    const right = cell.endsWith(":");
    return left && right ? "center" : right ? "right" : "left";
  });
}

// A table starting at `start`, and the index of the line after it; null when there is none.
function readTable(lines: string[], start: number): { block: Block; next: number } | null {
  const head = lines[start];
  if (!head.includes("|") || start + 1 >= lines.length) return null;
  const header = tableCells(head);
  const align = separatorAlign(lines[start + 1]);
  if (!align || align.length !== header.length) return null;
  const rows: Inline[][][] = [];
  let i = start + 2;
  for (; i < lines.length; i++) {
    const line = lines[i];
    if (isBlank(line) || !line.includes("|")) break;
    const cells = tableCells(line);
    if (cells.length !== header.length) return null;
    rows.push(cells.map(parseInline));
  }
  return { block: { kind: "table", align, header: header.map(parseInline), rows }, next: i };
}

export function parseMarkdown(source: string): Block[] {
  const lines = source.replace(/\r\n?/g, "\n").split("\n");
  const blocks: Block[] = [];
  // The list or quote that the next line of the same kind continues.
  let open: Extract<Block, { kind: "list" | "quote" }> | null = null;

  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];

    if (FENCE.test(line)) {
      const content: string[] = [];
      i++;
      while (i < lines.length && !FENCE.test(lines[i])) content.push(lines[i++]);
      blocks.push({ kind: "code", text: content.join("\n") });
      open = null;
      continue;
    }

    const heading = HEADING.exec(line);
    if (heading) {
      blocks.push({ kind: "heading", level: heading[1].length as 1 | 2 | 3, content: parseInline(heading[2]) });
      open = null;
      continue;
    }

    const table = readTable(lines, i);
    if (table) {
      blocks.push(table.block);
      i = table.next - 1;
      open = null;
      continue;
    }

    const unordered = UNORDERED.exec(line);
    const ordered = unordered ? null : ORDERED.exec(line);
    if (unordered || ordered) {
      const item = parseInline((unordered ?? ordered)![1]);
      const isOrdered = ordered !== null;
      if (open?.kind === "list" && open.ordered === isOrdered) open.items.push(item);
      else {
        open = { kind: "list", ordered: isOrdered, items: [item] };
        blocks.push(open);
      }
      continue;
    }

    const quote = QUOTE.exec(line);
    if (quote) {
      const content = parseInline(quote[1]);
      if (open?.kind === "quote") open.lines.push(content);
      else {
        open = { kind: "quote", lines: [content] };
        blocks.push(open);
      }
      continue;
    }

    open = null;
    if (isBlank(line)) continue;
    blocks.push({ kind: "paragraph", content: parseInline(line) });
  }
  return blocks;
}
