// The user menu's initials: the first letter of the first and of the last word of the name.
export function initialsOf(displayName: string | null | undefined): string {
  const words = (displayName ?? "").trim().split(/\s+/u).filter(Boolean);
  if (words.length === 0) return "";
  const first = (word: string) => Array.from(word)[0] ?? "";
  const letters = words.length === 1 ? first(words[0]) : first(words[0]) + first(words[words.length - 1]);
  return letters.toLocaleUpperCase("pt-BR");
}
