// A value this version has no name for: as it came, with a warning mark and a tooltip.
import { TriangleAlert } from "lucide-react";
import { UNTRANSLATED_TOOLTIP, type Named } from "./listings-rules";

export function UntranslatedText({ text, tooltip = UNTRANSLATED_TOOLTIP }: { text: string; tooltip?: string }) {
  return (
    <span data-untranslated="" title={tooltip} className="inline-flex items-center gap-1 text-warning">
      <TriangleAlert aria-hidden="true" className="size-3.5" />
      {text}
    </span>
  );
}

// A known name as plain text, an unknown one marked.
export function NamedText({ name }: { name: Named }) {
  return name.known ? <>{name.text}</> : <UntranslatedText text={name.text} />;
}
