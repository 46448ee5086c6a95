// The dispatch queue's pure rules: the freshness of the summary, the figures and their captions,
// the truncation note, the state, sub-state, invoice and shipping method texts.
import { dateTimeText } from "@/domain/labels/date-time";
import { shippingMethodLabel } from "@/domain/labels/orders";
import { isText, type Label, type Tone } from "@/domain/labels/tone";
import { localIsoDate } from "@/ui/format/dates";
import { isFiniteNumber } from "@/ui/format/numbers";
import type { DispatchQueue, DispatchSummary } from "./shipping-answers";

export const DISPATCH_QUEUE_LIMIT = 500;

const timeOf = (value: string | null | undefined) => (isText(value) ? new Date(value) : undefined);
const valid = (date: Date | undefined): date is Date => date !== undefined && !Number.isNaN(date.getTime());

const STALE_AFTER_MS = 24 * 3600_000;

// When the shipments were read: one moment when the oldest is on the newest's local day.
export function queueFreshness(summary: DispatchSummary, now: Date = new Date()): { text: string; tone: "neutral" | "warning" } | undefined {
  const newest = timeOf(summary.newestFetchedAt);
  if (!valid(newest)) return undefined;
  const oldest = timeOf(summary.oldestFetchedAt);
  const tone = now.getTime() - newest.getTime() >= STALE_AFTER_MS ? "warning" : "neutral";
  if (!valid(oldest) || localIsoDate(oldest) === localIsoDate(newest)) return { text: `envios lidos em ${dateTimeText(newest)}`, tone };
  return { text: `envios lidos entre ${dateTimeText(oldest)} e ${dateTimeText(newest)}`, tone };
}

export interface QueueFigure {
  id: keyof Omit<DispatchSummary, "newestFetchedAt" | "oldestFetchedAt">;
  label: string;
  value: number | undefined;
  // None for a figure that did not come: neither caption would be true.
  caption?: string;
}

const FIGURES: { id: QueueFigure["id"]; label: string; none: string; some: string }[] = [
  { id: "total", label: "Envios na fila", none: "Nenhum envio sincronizado ainda", some: "Tudo que o Mercado Livre já avisou sobre esta conta" },
  { id: "readyToShip", label: "Prontos para despachar", none: "Nada esperando despacho", some: "Esperando sair hoje" },
  { id: "awaitingInvoice", label: "Aguardando nota fiscal", none: "Nenhuma nota pendente", some: "Travados até a nota sair" },
  { id: "withoutInvoice", label: "Sem nota fiscal", none: "Todos com nota resolvida", some: "Confirmado: não há nota vinculada" },
  { id: "invoiceUnknown", label: "Nota não conferida", none: "Toda nota da fila foi conferida", some: "A leitura falhou; o estado anterior foi preservado" },
];

export const queueFigures = (summary: DispatchSummary): QueueFigure[] =>
  FIGURES.map(({ id, label, none, some }) => {
    const value = summary[id];
    return { id, label, value, caption: value === undefined ? undefined : value === 0 ? none : some };
  });

export function truncationNote(queue: Pick<DispatchQueue, "count" | "total" | "limit">): string | undefined {
  if (queue.total <= queue.count) return undefined;
  const head = `Mostrando ${queue.count} de ${queue.total} envios`;
  return queue.count >= queue.limit
    ? `${head}. O teto por consulta é ${queue.limit} — use os filtros para chegar ao resto.`
    : `${head}. Use os filtros para chegar ao resto.`;
}

// In the order of the state filter.
export const SHIPMENT_STATES: readonly { code: string; label: string; tone: Tone }[] = [
  { code: "ready_to_ship", label: "Pronto para despachar", tone: "warning" },
  { code: "pending", label: "Ainda não liberado", tone: "neutral" },
  { code: "shipped", label: "A caminho", tone: "neutral" },
  { code: "delivered", label: "Entregue", tone: "positive" },
  { code: "not_delivered", label: "Não entregue", tone: "negative" },
  { code: "cancelled", label: "Cancelado", tone: "neutral" },
];

export function shipmentState(status: string | null | undefined): Label {
  if (!isText(status)) return { label: "Situação não informada", tone: "neutral" };
  const known = SHIPMENT_STATES.find((s) => s.code === status);
  return known ? { label: known.label, tone: known.tone } : { label: "Situação não reconhecida", tone: "neutral" };
}

const SUBSTATES: Record<string, string> = {
  invoice_pending: "aguardando nota fiscal",
  ready_to_print: "etiqueta a imprimir",
  printed: "etiqueta impressa",
  ready_to_pack: "a embalar",
  packed: "embalado",
  in_packing_list: "na lista de coleta",
  in_warehouse: "no depósito",
  in_hub: "no centro de distribuição",
  ready_for_pickup: "pronto para coleta",
  picked_up: "coletado",
  dropped_off: "entregue à transportadora",
  buffered: "aguardando liberação",
  manufacturing: "em produção",
  creating_route: "montando a rota",
  fraudulent: "suspeita de fraude",
  out_for_delivery: "saiu para entrega",
  soon_deliver: "chega em breve",
  at_the_door: "entregador no endereço",
  waiting_for_withdrawal: "aguardando retirada pelo comprador",
  waiting_for_confirmation: "aguardando confirmação",
  receiver_absent: "ninguém no endereço",
  refused_delivery: "entrega recusada",
  bad_address: "endereço com problema",
  not_visited: "ainda sem tentativa de entrega",
  delayed: "atrasado",
  stale: "sem movimentação",
  buyer_rescheduled: "comprador remarcou",
  rescheduled_by_meli: "remarcado pelo Mercado Livre",
  address_mismatch: "entregue em endereço divergente",
  fulfilled_feedback: "entrega confirmada pelo comprador",
  no_action_taken: "sem pendência",
  returned: "devolvido ao remetente",
  returning_to_sender: "voltando ao remetente",
  returned_to_warehouse: "devolvido ao depósito",
  returning_to_warehouse: "voltando ao depósito",
  returned_to_hub: "devolvido ao centro de distribuição",
  returning_to_hub: "voltando ao centro de distribuição",
  lost: "extraviado",
  damaged: "danificado",
  stolen: "roubado",
  unclaimed: "não retirado pelo comprador",
  shipment_stopped: "entrega interrompida",
  pack_splitted: "pedido dividido em outros envios",
  pack_partially_cancelled: "parte do pedido foi cancelada",
  unfulfillable: "não pôde ser atendido",
  claimed_me: "com reclamação aberta",
};

export const SUBSTATE_CODES = Object.keys(SUBSTATES);

// None for an unknown sub-state: the state badge stands alone.
export const substateText = (substatus: string | null | undefined): string | undefined =>
  isText(substatus) && Object.hasOwn(SUBSTATES, substatus) ? SUBSTATES[substatus] : undefined;

// Also the options of the invoice filter.
export const INVOICE_STATES: readonly { code: string; label: string; tone: Tone }[] = [
  { code: "emitida", label: "Nota emitida", tone: "positive" },
  { code: "aguardando_emissao", label: "Aguardando nota", tone: "warning" },
  { code: "sem_nota", label: "Sem nota", tone: "neutral" },
];

// None when the last reading did not settle what the invoice is.
export function invoiceState(status: string | null | undefined): Label | undefined {
  const known = INVOICE_STATES.find((s) => s.code === status);
  return known ? { label: known.label, tone: known.tone } : undefined;
}

export const INVOICE_UNCHECKED = "Nota ainda não conferida";
export const INVOICE_UNCHECKED_HINT =
  "A última leitura da nota deste envio não foi concluída, então o sistema preservou o que já sabia em vez de afirmar algo. Não quer dizer que a nota não exista.";

export function invoiceNumberText(shipment: { invoiceNumber?: string | null; invoiceSeries?: string | null }): string | undefined {
  if (!isText(shipment.invoiceNumber)) return undefined;
  return isText(shipment.invoiceSeries) ? `nº ${shipment.invoiceNumber} · série ${shipment.invoiceSeries}` : `nº ${shipment.invoiceNumber}`;
}

export function shippingMethodText(logisticType: string | null | undefined): string {
  if (!isText(logisticType)) return "Forma de envio não informada";
  if (logisticType === "default") return "Fora da logística do Mercado Livre";
  const label = shippingMethodLabel(logisticType);
  // The order labels give an unknown method back as it came.
  return label === logisticType ? "Forma de envio não reconhecida" : label;
}

export const trackingMethodText = (value: string | null | undefined) => (isText(value) ? value.trim() : undefined);

// A listing the synchronised catalogue knows, by id, links to the listings screen.
export const linksToListing = (item: { itemId?: string | null; listingSynced?: boolean | null }) => isText(item.itemId) && item.listingSynced !== false;

export const OUTSIDE_CATALOGUE = "Anúncio fora do catálogo sincronizado — o nome vem do próprio envio";

export const unitsText = (quantity: number | null | undefined) =>
  isFiniteNumber(quantity) && quantity > 1 ? `${quantity} unidades neste envio` : undefined;

export const fetchedAtText = (value: string | null | undefined) => dateTimeText(value) ?? "data ilegível";

export const queueEmptyState = (filtered: boolean) =>
  filtered
    ? { title: "Nenhum envio com este filtro", description: "A conta tem envios na fila, mas nenhum neste recorte. Limpe o filtro para ver a fila inteira." }
    : { title: "Nenhum envio na fila", description: "Nada sincronizado neste momento para esta conta." };
