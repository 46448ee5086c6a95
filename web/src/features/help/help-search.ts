// The help's keyword search: accents, case and surrounding blanks do not count, and the list keeps
// its order.
import type { HelpTopic } from "./help-topics";

export const normaliseHelpText = (text: string) =>
  text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .trim();

export function searchHelpTopics<T extends Pick<HelpTopic, "title" | "summary" | "content">>(topics: readonly T[], query: string): T[] {
  const needle = normaliseHelpText(query);
  if (needle === "") return [...topics];
  return topics.filter((t) => normaliseHelpText(`${t.title} ${t.summary} ${t.content}`).includes(needle));
}
