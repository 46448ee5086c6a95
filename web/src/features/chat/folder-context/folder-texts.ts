// What the folder panel says, from the state of the flow.
import { formatNumber } from "@/ui/format/numbers";
import { reservationLines } from "../attachments/attachment-texts";
import type { FolderContextState, FolderContextSummary, FolderCost, FolderFailure } from "./folder-flow";

const n = (value: number) => formatNumber(value, 0);

export const FOLDER_BLOCK_REASON = "A pasta selecionada ainda está sendo preparada — aguarde para enviar.";
export const INCLUDE_FOLDER = "Incluir pasta";
export const INCLUDE_WHILE_SENDING = "Espere esta mensagem terminar de enviar para incluir uma pasta.";
export const INCLUDE_ALREADY_CHOSEN = "Você já incluiu uma pasta nesta mensagem — remova-a para escolher outra.";
export const SCANNING_TEXT = "Lendo a pasta para montar a prévia…";
export const READING_TEXT = "Preparando o texto que vai subir…";
export const CONFIRMED_TEXT = "Pronto — esta pasta acompanha a PRÓXIMA mensagem que você enviar, e só ela.";
export const CONFIRM_LABEL = "Incluir esta pasta na próxima mensagem";
export const RECALCULATE_LABEL = "Calcular o custo de novo";
export const REMOVE_LABEL = "Remover";

export function folderTitle(path: string): string {
  const name = path.replace(/[\\/]+$/, "").split(/[\\/]/).pop() ?? "";
  return `Pasta: ${name === "" ? "não selecionada" : name}`;
}

export function failureText(error: FolderFailure): string {
  return error.message ?? "Não foi possível ler esta pasta.";
}

export function pagesText(characters: number): string {
  const pages = Math.max(1, Math.round(characters / 2000));
  return pages === 1 ? "1 página" : `${n(pages)} páginas`;
}

export function textSizeText(characters: number): string {
  return characters === 0 ? "nenhum texto" : `${n(characters)} caracteres (~${pagesText(characters)} de texto)`;
}

export function includedLine(preview: FolderContextSummary): string {
  if (preview.includedFiles === 0) return "Nenhum arquivo desta pasta pode ser lido.";
  const files = preview.includedFiles === 1 ? "1 arquivo entra" : `${n(preview.includedFiles)} arquivos entram`;
  return `${files}, ${textSizeText(preview.includedCharacters)}.`;
}

export function skipLines(preview: FolderContextSummary): string[] {
  return preview.skipped.map((s) => `${n(s.count)} ${s.count === 1 ? "ignorado" : "ignorados"}: ${s.label}`);
}

// The limits the folder ran into, shown in the warning colour.
export function limitLines(preview: FolderContextSummary): string[] {
  const lines: string[] = [];
  if (preview.includedFiles >= preview.limitFiles) lines.push(`Teto de ${n(preview.limitFiles)} arquivos atingido — o que passou disso ficou de fora.`);
  if (preview.includedCharacters >= preview.limitTotalCharacters || preview.skipped.some((s) => s.reason === "passou_do_teto_de_texto")) {
    lines.push(`Teto de ${n(preview.limitTotalCharacters)} caracteres atingido — o texto seguinte ficou de fora.`);
  }
  if (preview.truncatedFiles > 0) {
    const cut = preview.truncatedFiles === 1 ? "1 arquivo entrou cortado" : `${n(preview.truncatedFiles)} arquivos entraram cortados`;
    lines.push(`${cut} no teto de ${n(preview.limitFileCharacters)} caracteres por arquivo.`);
  }
  return lines;
}

export type CostLines = { kind: "pending" | "failed"; text: string } | { kind: "ok"; summary: string; note: string; shortfall: string | null };

export function costLines(cost: FolderCost): CostLines {
  switch (cost.kind) {
    case "pending":
      return { kind: "pending", text: "Calculando quanto esta pasta deve reservar em créditos…" };
    case "failed":
      return { kind: "failed", text: `Não foi possível calcular quanto crédito esta pasta deve reservar: ${cost.error.message ?? "a consulta ao servidor falhou."}` };
    case "ok": {
      const { credits, folderCredits, balance } = cost.estimate;
      return { kind: "ok", ...reservationLines({ credits, extra: folderCredits, balance }, "a pasta") };
    }
  }
}

// Beside the buttons while the preview waits for a decision.
export function readyHint(state: FolderContextState): string | null {
  if (state.kind !== "ready") return null;
  if (state.preview.includedFiles === 0) return "Nenhum arquivo legível nesta pasta — não há o que incluir.";
  switch (state.cost.kind) {
    case "ok":
      return "Nada sobe até você confirmar.";
    case "pending":
      return "Confirmar libera quando o custo em créditos aparecer.";
    case "failed":
      return "Sem o custo em créditos não dá para confirmar.";
  }
}
