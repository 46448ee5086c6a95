// Choosing rows of a table to take to the chat: which rows can be chosen, what the header box
// does, and the bar's words.

export const DEFAULT_UNSELECTABLE_REASON = "não tem código para citar no chat";

export interface SelectableRow {
  id: string | null;
  label: string;
  // Why a row without an id cannot be chosen.
  reason?: string;
}

export function rowCheckLabel(row: SelectableRow): string {
  return row.id === null ? `Não dá para selecionar ${row.label}: ${row.reason ?? DEFAULT_UNSELECTABLE_REASON}` : `Selecionar ${row.label}`;
}

export function selectableIds(rows: readonly SelectableRow[]): string[] {
  return rows.flatMap((row) => (row.id === null ? [] : [row.id]));
}

export type HeaderCheck = { checked: boolean; indeterminate: boolean; disabled: boolean };

export function headerCheck(pageIds: readonly string[], selected: ReadonlySet<string>): HeaderCheck {
  const chosen = pageIds.filter((id) => selected.has(id)).length;
  return {
    checked: pageIds.length > 0 && chosen === pageIds.length,
    indeterminate: chosen > 0 && chosen < pageIds.length,
    disabled: pageIds.length === 0,
  };
}

// The header box clears the page's rows when all are chosen, else chooses them all.
export function toggleAll(pageIds: readonly string[], selected: ReadonlySet<string>): Set<string> {
  const next = new Set(selected);
  const all = pageIds.length > 0 && pageIds.every((id) => selected.has(id));
  for (const id of pageIds) {
    if (all) next.delete(id);
    else next.add(id);
  }
  return next;
}

export function toggleOne(id: string, selected: ReadonlySet<string>): Set<string> {
  const next = new Set(selected);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

export interface SelectionNouns {
  singular: string;
  plural: string;
  // Where the rows are ("nesta página"); none leaves it out.
  scope?: string;
}

// "3 anúncios selecionados nesta página"; empty for none.
export function selectionStatusText(n: number, nouns: SelectionNouns): string {
  if (n === 0) return "";
  const words = n === 1 ? [String(n), nouns.singular, "selecionado"] : [String(n), nouns.plural, "selecionados"];
  if (nouns.scope) words.push(nouns.scope);
  return words.join(" ");
}

export const analyseButtonText = (n: number) => (n > 0 ? `Analisar ${n} no chat` : "Analisar no chat");

export const ANALYSE_DISABLED_HINT = "Marque ao menos uma linha para levar ao chat.";
export const ANALYSE_HINT = "Abre uma conversa nova com os itens selecionados citados. O agente só lê — nada é aprovado nem executado por aqui.";
