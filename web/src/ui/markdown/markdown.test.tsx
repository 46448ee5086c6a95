import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { Markdown } from "./markdown";
import { parseInline, parseMarkdown, type Block } from "./parse";

const text = (t: string) => ({ kind: "text" as const, text: t });
const para = (t: string): Block => ({ kind: "paragraph", content: [text(t)] });

describe("Markdown blocks", () => {
  const cases: { name: string; source: string; blocks: Block[] }[] = [
    { name: "CR LF and lone CR are line breaks", source: "a\r\nb\rc", blocks: [para("a"), para("b"), para("c")] },
    {
      name: "headings of three levels; a fourth # is a paragraph; # needs a blank",
      source: "# Um\n## Dois\n###   Três\n#### Quatro\n#colado",
      blocks: [
        { kind: "heading", level: 1, content: [text("Um")] },
        { kind: "heading", level: 2, content: [text("Dois")] },
        { kind: "heading", level: 3, content: [text("Três")] },
        para("#### Quatro"),
        para("#colado"),
      ],
    },
    {
      name: "code block keeps its lines verbatim, markup included",
      source: "```ts\n# não é título\n  **x**\n```\ndepois",
      blocks: [{ kind: "code", text: "# não é título\n  **x**" }, para("depois")],
    },
    { name: "an unclosed code block runs to the end", source: "```\nlinha 1\n\nlinha 3", blocks: [{ kind: "code", text: "linha 1\n\nlinha 3" }] },
    {
      name: "table with alignment and an escaped bar",
      source: "| Nome | Valor | Meio |\n|:---|---:|:-:|\n| a \\| b | 10 | x |\n| c | 20 | y |\nfim",
      blocks: [
        {
          kind: "table",
          align: ["left", "right", "center"],
          header: [[text("Nome")], [text("Valor")], [text("Meio")]],
          rows: [
            [[text("a | b")], [text("10")], [text("x")]],
            [[text("c")], [text("20")], [text("y")]],
          ],
        },
        para("fim"),
      ],
    },
    {
      name: "a separator with another number of cells is no table",
      source: "a | b\n---|---|---",
      blocks: [para("a | b"), para("---|---|---")],
    },
    {
      name: "a row with another number of cells cancels the table",
      source: "a | b\n--|--\n1 | 2 | 3",
      blocks: [para("a | b"), para("--|--"), para("1 | 2 | 3")],
    },
    {
      name: "a blank line ends a table",
      source: "a | b\n--|--\n1 | 2\n\n3 | 4",
      blocks: [
        { kind: "table", align: ["left", "left"], header: [[text("a")], [text("b")]], rows: [[[text("1")], [text("2")]]] },
        para("3 | 4"),
      ],
    },
    {
      name: "items of one kind form one list; a change of kind starts another",
      source: "- um\n* dois\n1. três\n2) quatro\n- cinco",
      blocks: [
        { kind: "list", ordered: false, items: [[text("um")], [text("dois")]] },
        { kind: "list", ordered: true, items: [[text("três")], [text("quatro")]] },
        { kind: "list", ordered: false, items: [[text("cinco")]] },
      ],
    },
    {
      name: "a blank line ends the list and the quote; a paragraph ends them too",
      source: "- a\n\n- b\n> q1\n>q2\n\n> q3\ntexto\n- c",
      blocks: [
        { kind: "list", ordered: false, items: [[text("a")]] },
        { kind: "list", ordered: false, items: [[text("b")]] },
        { kind: "quote", lines: [[text("q1")], [text("q2")]] },
        { kind: "quote", lines: [[text("q3")]] },
        para("texto"),
        { kind: "list", ordered: false, items: [[text("c")]] },
      ],
    },
    { name: "a dash without a blank is text", source: "-nada\n1.nada", blocks: [para("-nada"), para("1.nada")] },
  ];
  it.each(cases)("$name", ({ source, blocks }) => {
    expect(parseMarkdown(source)).toEqual(blocks);
  });
});

describe("Markdown inline", () => {
  const cases: [string, string, ReturnType<typeof parseInline>][] = [
    ["bold, plain, italic", "**forte** meio *leve*", [{ kind: "bold", text: "forte" }, text(" meio "), { kind: "italic", text: "leve" }]],
    ["an unmatched ** stays text", "**sem fim", [text("**sem fim")]],
    ["code keeps asterisks", "use `a*b*c` aqui", [text("use "), { kind: "code", text: "a*b*c" }, text(" aqui")]],
    ["no nesting: the first match from the left wins", "*a `b` c*", [{ kind: "italic", text: "a `b` c" }]],
    ["no links and no HTML", "[x](http://e) <b>y</b>", [text("[x](http://e) <b>y</b>")]],
  ];
  it.each(cases)("%s", (_name, source, expected) => {
    expect(parseInline(source)).toEqual(expected);
  });
});

describe("Markdown rendering", () => {
  it("builds elements, so markup in the text stays text", () => {
    const html = renderToStaticMarkup(<Markdown text={'<img src=x onerror="alert(1)"> **<script>x</script>**'} />);
    expect(html).not.toContain("<img");
    expect(html).not.toContain("<script>");
    expect(html).toContain("&lt;img src=x onerror=&quot;alert(1)&quot;&gt; <strong>&lt;script&gt;x&lt;/script&gt;</strong>");
  });

  it("draws each kind of block with its element", () => {
    const html = renderToStaticMarkup(<Markdown text={"## T\n- a\n1. b\n> c\n```\nd\n```\nx | y\n-|-:\n1 | 2"} />);
    for (const fragment of ["<h2", "<ul", "<ol", "<blockquote", "<pre", "<table", "<th", 'class="px-3 py-2 text-right"']) {
      expect(html).toContain(fragment);
    }
  });

  it.each([["", "empty"], ["\n  \n", "only blanks"], [null, "null"]])("says there is no content for %j (%s)", (source, _name) => {
    expect(renderToStaticMarkup(<Markdown text={source} />)).toContain("Este artefato não tem conteúdo.");
  });
});
