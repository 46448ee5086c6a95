// Renders Markdown as React elements built from the parsed blocks; text stays text, so nothing in
// the source can become markup.
import { Fragment, type ReactNode } from "react";
import { cx } from "@/ui/widgets/class-names";
import { parseMarkdown, type Align, type Block, type Inline } from "./parse";

export const EMPTY_MARKDOWN_TEXT = "Este artefato não tem conteúdo.";

function InlineText({ parts }: { parts: Inline[] }) {
  return (
    <>
      {parts.map((part, i) => {
        switch (part.kind) {
          case "bold":
            return <strong key={i}>{part.text}</strong>;
          case "italic":
            return <em key={i}>{part.text}</em>;
          case "code":
            return (
              <code key={i} className="rounded-xs bg-surface-2 px-1 font-mono text-[0.92em]">
                {part.text}
              </code>
            );
          default:
            return <Fragment key={i}>{part.text}</Fragment>;
        }
      })}
    </>
  );
}

const HEADING_CLASS = { 1: "text-title", 2: "text-heading", 3: "text-body font-bold" } as const;
const ALIGN_CLASS: Record<Align, string> = { left: "text-left", center: "text-center", right: "text-right" };

function renderBlock(block: Block, key: number): ReactNode {
  switch (block.kind) {
    case "code":
      return (
        <pre key={key} className="overflow-x-auto rounded-sm bg-surface-2 p-3 font-mono text-caption">
          <code>{block.text}</code>
        </pre>
      );
    case "heading": {
      const Tag = (["h1", "h2", "h3"] as const)[block.level - 1];
      return (
        <Tag key={key} className={cx(HEADING_CLASS[block.level], "text-ink")}>
          <InlineText parts={block.content} />
        </Tag>
      );
    }
    case "table":
      return (
        <div key={key} className="overflow-x-auto rounded-sm border border-line">
          <table className="w-full border-collapse text-body">
            <thead>
              <tr>
                {block.header.map((cell, c) => (
                  <th key={c} className={cx("border-b border-line px-3 py-2 text-label text-muted uppercase", ALIGN_CLASS[block.align[c]])}>
                    <InlineText parts={cell} />
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {block.rows.map((row, r) => (
                <tr key={r} className="border-b border-line last:border-b-0">
                  {row.map((cell, c) => (
                    <td key={c} className={cx("px-3 py-2", ALIGN_CLASS[block.align[c]])}>
                      <InlineText parts={cell} />
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      );
    case "list": {
      const Tag = block.ordered ? "ol" : "ul";
      return (
        <Tag key={key} className={cx("space-y-1 pl-6", block.ordered ? "list-decimal" : "list-disc")}>
          {block.items.map((item, i) => (
            <li key={i}>
              <InlineText parts={item} />
            </li>
          ))}
        </Tag>
      );
    }
    case "quote":
      return (
        <blockquote key={key} className="border-l-2 border-line-strong pl-3 text-muted">
          {block.lines.map((line, i) => (
            <p key={i}>
              <InlineText parts={line} />
            </p>
          ))}
        </blockquote>
      );
    case "paragraph":
      return (
        <p key={key}>
          <InlineText parts={block.content} />
        </p>
      );
  }
}

export function Markdown({ text, className }: { text: string | null | undefined; className?: string }) {
  const blocks = parseMarkdown(text ?? "");
  return (
    <div data-markdown="" className={cx("space-y-3 text-body text-ink", className)}>
      {blocks.length === 0 ? <p className="text-muted">{EMPTY_MARKDOWN_TEXT}</p> : blocks.map(renderBlock)}
    </div>
  );
}
