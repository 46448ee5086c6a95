// The texts that take chosen rows to a new conversation of the assistant chat. The agent only
// reads them: nothing is approved or executed from there.
import { startConversationWith } from "@/domain/labels/chat-drafts";

const CITED = 20;

export interface HandOverAccount {
  label?: string | null;
  id?: string | null;
}

function accountPart(account: HandOverAccount | null | undefined): string {
  const label = account?.label?.trim();
  if (label) return ` da conta ${label}`;
  const id = account?.id?.trim();
  return id ? ` da conta ${id}` : "";
}

// The first twenty, then how many more.
function citedList(items: readonly string[]): string {
  const rest = items.length - CITED;
  const shown = items.slice(0, CITED).join(", ");
  return rest > 0 ? `${shown} e mais ${rest}` : shown;
}

export function listingsHandOverText(ids: readonly string[], account: HandOverAccount | null | undefined, screen: string): string {
  const n = ids.length;
  const what = n === 0 ? "nenhum anúncio selecionado" : n === 1 ? "1 anúncio" : `${n} anúncios`;
  const first = `Analisar ${what}${accountPart(account)} (tela: ${screen}).`;
  return n > 0 ? `${first}\nAnúncios: ${citedList(ids)}.` : first;
}

export function segmentsHandOverText(labels: readonly string[], account: HandOverAccount | null | undefined, screen: string): string {
  const n = labels.length;
  const what = n === 1 ? "1 recorte" : `${n} recortes`;
  return `Analisar ${what}${accountPart(account)} (tela: ${screen}).\nRecortes: ${citedList(labels)}.`;
}

// Writes the draft of a new conversation (without an originating proposal) and goes to the chat.
export function handOverToChat(text: string, navigate: (path: string) => void): void {
  navigate(startConversationWith(text));
}
