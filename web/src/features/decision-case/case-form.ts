// The proposal created from a case (its form's checks, payload and confirm sentence) and the
// editors' value rules (due date input, recommendation). Pure: time comes in as `now`.
import { kindShortLabel } from "@/domain/proposals/proposal-language";
import { formatMoney } from "@/ui/format/numbers";

export const FORM_KINDS = [
  "listing.pause",
  "listing.activate",
  "listing.price.update",
  "listing.content.update",
  "listing.shipping.update",
  "inventory.stock.update",
] as const;
export type FormKind = (typeof FORM_KINDS)[number];

export const formKindOptions = () => FORM_KINDS.map((kind) => ({ value: kind, label: kindShortLabel(kind) }));

export interface ProposalFormValues {
  operationType: FormKind;
  itemId: string;
  price: string;
  quantity: string;
  freeShipping: boolean;
  localPickUp: boolean;
  description: string;
  rationale: string;
}

export const EMPTY_FORM: ProposalFormValues = {
  operationType: "listing.pause",
  itemId: "",
  price: "",
  quantity: "",
  freeShipping: false,
  localPickUp: false,
  description: "",
  rationale: "",
};

export const RATIONALE_MIN = 10;
export const RATIONALE_MAX = 1000;
export const DESCRIPTION_MAX = 50_000;
export const PRICE_MIN = 0.01;
export const PRICE_MAX = 999_999_999;
export const QUANTITY_MAX = 999_999;

export const FORM_ERRORS = {
  itemId: "Informe o anúncio no formato MLB seguido de números (ex.: MLB1234567890).",
  rationale: "O motivo precisa ter de 10 a 1000 caracteres.",
  price: "Informe um novo preço válido (de R$0.01 a R$999.999.999).",
  quantity: "Informe a nova quantidade de estoque (inteiro de 0 a 999999).",
  description: "Informe a nova descrição (1 a 50.000 caracteres).",
} as const;

export type ProposalChange =
  | Record<string, never>
  | { price: number }
  | { quantity: number }
  | { description: string }
  | { shipping: { free_shipping: boolean; local_pick_up: boolean } };

export interface ProposalPayload {
  operationType: FormKind;
  itemId: string;
  change: ProposalChange;
  rationale: string;
  idempotencyKey: string;
}

export type FormCheck = { ok: true; payload: ProposalPayload } | { ok: false; errors: string[] };

const LISTING_ID = /^MLB\d+$/;
// Code points, as a person counts characters.
const length = (text: string) => [...text].length;

function numberOf(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const n = Number(trimmed);
  return Number.isFinite(n) ? n : null;
}

// Every fault at once, in the form's order; a valid form gives the payload to confirm.
export function checkProposalForm(values: ProposalFormValues, caseId: string, now: number): FormCheck {
  const errors: string[] = [];
  const itemId = values.itemId.trim().toUpperCase();
  if (!LISTING_ID.test(itemId)) errors.push(FORM_ERRORS.itemId);
  let change: ProposalChange = {};
  switch (values.operationType) {
    case "listing.price.update": {
      const price = numberOf(values.price);
      if (price === null || price < PRICE_MIN || price > PRICE_MAX) errors.push(FORM_ERRORS.price);
      else change = { price };
      break;
    }
    case "inventory.stock.update": {
      const quantity = numberOf(values.quantity);
      if (quantity === null || !Number.isInteger(quantity) || quantity < 0 || quantity > QUANTITY_MAX) errors.push(FORM_ERRORS.quantity);
      else change = { quantity };
      break;
    }
    case "listing.content.update": {
      const n = length(values.description.trim());
      if (n < 1 || n > DESCRIPTION_MAX) errors.push(FORM_ERRORS.description);
      else change = { description: values.description };
      break;
    }
    case "listing.shipping.update":
      change = { shipping: { free_shipping: values.freeShipping, local_pick_up: values.localPickUp } };
      break;
    default:
      break;
  }
  const rationale = values.rationale.trim();
  if (length(rationale) < RATIONALE_MIN || length(rationale) > RATIONALE_MAX) errors.push(FORM_ERRORS.rationale);
  if (errors.length > 0) return { ok: false, errors };
  return {
    ok: true,
    payload: { operationType: values.operationType, itemId, change, rationale, idempotencyKey: `decision-case-proposal:${caseId}:${now}` },
  };
}

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

// The confirm step's sentence for the change; none when the kind changes nothing but the state.
export function changeSentence(change: ProposalChange): string | null {
  if ("price" in change) return `Preço muda para ${formatMoney(change.price)}.`;
  if ("quantity" in change) return `Estoque muda para ${change.quantity} ${plural(change.quantity, "unidade", "unidades")}.`;
  if ("description" in change) {
    const n = length(change.description);
    return `Descrição atualizada — ${n} ${plural(n, "caractere", "caracteres")}.`;
  }
  if ("shipping" in change) {
    const { free_shipping, local_pick_up } = change.shipping;
    return `Frete grátis ${free_shipping ? "ativado" : "desativado"}, retirada em loja ${local_pick_up ? "ativada" : "desativada"}.`;
  }
  return null;
}

export const PROPOSAL_CONFLICT_CODES: readonly string[] = ["decision_case_proposal_already_linked", "decision_case_proposal_link_conflict"];

// ---- Editors -------------------------------------------------------------------------------------

const two = (n: number) => String(n).padStart(2, "0");

// The local date-and-time input's text for a due time; empty when there is none or it is unreadable.
export function dueInputValue(dueAt: unknown): string {
  if (typeof dueAt !== "string" || dueAt.trim() === "") return "";
  const date = new Date(dueAt);
  if (Number.isNaN(date.getTime())) return "";
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}T${two(date.getHours())}:${two(date.getMinutes())}`;
}

// What "Salvar prazo" sends: the instant of the local input, or null when it is empty or unreadable.
export function dueToSend(input: string): string | null {
  if (input.trim() === "") return null;
  const date = new Date(input);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

// A recommendation as it is kept: trimmed, and nothing when empty.
export const normalRecommendation = (text: string | null | undefined): string | null => {
  const trimmed = (text ?? "").trim();
  return trimmed === "" ? null : trimmed;
};

export const recommendationChanged = (typed: string, saved: string | null | undefined) => normalRecommendation(typed) !== normalRecommendation(saved);
