// What the attachment block and the sent attachments say: sizes, kinds, the block's lines and the
// credit reservation.
import { DEFAULT_ERROR_MESSAGE, toApiError } from "@/api/errors";
import { formatNumber } from "@/ui/format/numbers";

const KIB = 1024;
const MIB = 1024 * 1024;
const oneDecimal = new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 1, maximumFractionDigits: 1, useGrouping: false });

export function sizeText(bytes: number): string {
  if (bytes < KIB) return `${bytes} B`;
  if (bytes < MIB) return `${Math.round(bytes / KIB)} KB`;
  return `${oneDecimal.format(bytes / MIB)} MB`;
}

const KIND_LABELS: Record<string, string> = { "application/pdf": "PDF", "text/csv": "CSV", "text/markdown": "Markdown" };
const AGENT_KIND_LABELS: Record<string, string> = { "text/csv": "CSV", "text/markdown": "Markdown" };

export function kindLabel(mimeType: string): string {
  return Object.hasOwn(KIND_LABELS, mimeType) ? KIND_LABELS[mimeType] : "Imagem";
}

export function agentKindLabel(mimeType: string): string {
  return Object.hasOwn(AGENT_KIND_LABELS, mimeType) ? AGENT_KIND_LABELS[mimeType] : "Arquivo";
}

export const EMPTY_BLOCK_TEXT = 'Arraste um arquivo aqui, ou use o "+" para anexar.';
export const DROP_HERE_TEXT = "Solte para anexar";
export const waitingText = (k: number) => `${k} arquivo(s) esperando vaga para subir…`;
export const usedText = (bytes: number) => `${sizeText(bytes)} de 20,0 MB usados nesta mensagem.`;

export const ITEM_STATUS = { queued: "Esperando…", uploading: "Enviando…", uploaded: "Enviado" } as const;

export const ESTIMATE_LOADING_TEXT = "Calculando quanto o(s) anexo(s) deve(m) reservar em créditos…";
export const ESTIMATE_FAILED_TEXT =
  "Não foi possível calcular o custo do anexo agora — o envio ainda funciona, mas você não vai ver a reserva antes de mandar.";
export const RESERVATION_NOTE = "É reserva, não cobrança: o que o modelo não usar volta para o saldo, e a resposta para sozinha se o saldo acabar.";

export interface Reservation {
  credits: number;
  // The part due to what this message carries (the folder or the attachments).
  extra: number;
  balance: number;
}

// The reservation lines, for the attachments ("que sem anexo") and the folder ("que sem a pasta").
export function reservationLines({ credits, extra, balance }: Reservation, extraWhat: "anexo" | "a pasta"): { summary: string; note: string; shortfall: string | null } {
  const more = extra > 0 ? ` — ${formatNumber(extra, 0)} a mais que sem ${extraWhat}` : "";
  const summary = `Reserva de ${formatNumber(credits, 0)} créditos para começar esta mensagem${more}, e mais uma reserva desse tamanho a cada consulta que o agente fizer. Saldo do workspace: ${formatNumber(balance, 0)}.`;
  const shortfall =
    credits > balance
      ? `O saldo de ${formatNumber(balance, 0)} créditos não cobre a reserva de ${formatNumber(credits, 0)}. O envio vai ser recusado por saldo insuficiente.`
      : null;
  return { summary, note: RESERVATION_NOTE, shortfall };
}

export const IMAGE_LOADING_TEXT = "Carregando…";
export const IMAGE_FAILED_TEXT = "Não foi possível carregar esta imagem.";
export const IMAGE_ALT = "Anexo enviado na conversa";
export const AGENT_FILE_BADGE = "Gerado pelo agente";
export const DOWNLOAD_FAILED_TEXT = "Não foi possível baixar o arquivo. Tente de novo.";

// A failure's own message, or null when it came without one (the caller has its own words then).
export function shownMessage(error: unknown): string | null {
  const { message } = toApiError(error);
  return message === DEFAULT_ERROR_MESSAGE ? null : message;
}
