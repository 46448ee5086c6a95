// Orders: status, shipping method, listing type and modality, and the question that hands an
// order to the assistant.
import { modalityLabel } from "./classification";
import { isText, labelOf, type Label, type LabelTable } from "./tone";

// In the order of the status filter.
export const ORDER_STATUSES = [
  { code: "paid", label: "Pago", tone: "positive" },
  { code: "partially_refunded", label: "Parcialmente reembolsado", tone: "accent" },
  { code: "cancelled", label: "Cancelado", tone: "warning" },
  { code: "confirmed", label: "Confirmado", tone: "neutral" },
  { code: "payment_required", label: "Aguardando pagamento", tone: "neutral" },
  { code: "invalid", label: "Inválido", tone: "neutral" },
] as const;

const ORDER_STATUS: LabelTable = Object.fromEntries(ORDER_STATUSES.map(({ code, label, tone }) => [code, { label, tone }]));

export const orderStatus = (status: string): Label => labelOf(ORDER_STATUS, status);

const SHIPPING_METHOD: Record<string, string> = {
  fulfillment: "Full (estoque no Mercado Livre)",
  self_service: "Flex (entrega própria)",
  cross_docking: "Coleta (Mercado Livre retira)",
  xd_drop_off: "Agência (despacho em ponto do Mercado Livre)",
  drop_off: "Postagem (agência dos Correios)",
  not_specified: "Sem forma de envio informada",
};

const LISTING_TYPE: Record<string, string> = {
  gold_pro: "Premium",
  gold_special: "Clássico",
  gold_premium: "Diamante",
  free: "Grátis",
};

const NOT_GIVEN = "Não informado";

const lookUp = (table: Record<string, string>, code: string | null | undefined) =>
  !isText(code) ? NOT_GIVEN : Object.hasOwn(table, code) ? table[code] : code;

export const shippingMethodLabel = (code: string | null | undefined) => lookUp(SHIPPING_METHOD, code);
export const listingTypeLabel = (code: string | null | undefined) => lookUp(LISTING_TYPE, code);
export const orderModalityLabel = (code: string | null | undefined) =>
  !isText(code) ? NOT_GIVEN : (modalityLabel(code) ?? code);

export interface OrderQuestion {
  orderId: string;
  itemCount: number;
  primaryItemId: string;
  accountLabel?: string | null;
  screen: string;
}

export function orderQuestionText({ orderId, itemCount, primaryItemId, accountLabel, screen }: OrderQuestion): string {
  const items = itemCount > 1 ? `${itemCount} itens, produto principal ${primaryItemId}` : `produto ${primaryItemId}`;
  const account = isText(accountLabel) ? ` da conta ${accountLabel}` : "";
  return `Analisar o pedido ${orderId} (${items})${account} (tela: ${screen}).`;
}
