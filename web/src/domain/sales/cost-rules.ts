// The rules of a product cost typed by a person, shared by the inline entry and the fuller cost
// forms. Numbers are read the Brazilian way ("1.500,50").
import { parseDecimalText } from "@/ui/format/decimal-text";

export interface CostInput {
  unitCost: string;
  taxRate?: string;
  packagingCost?: string;
  handlingCost?: string;
}

export interface ProductCostRecord {
  itemId: string;
  unitCost: number;
  taxRate?: number;
  packagingCost?: number;
  handlingCost?: number;
  currencyId: string;
  source: "manual";
  status: "approved";
}

export type CostCheck = { ok: true; record: ProductCostRecord; totalUnitCost: number } | { ok: false; error: string };

export const INVALID_COST = "Custo inválido.";
export const COST_SAVED = "Custo salvo.";
// How long the saved word stays before the entry hands back to its cell: long enough to be read.
export const COST_SAVED_NOTICE_MS = 2500;
export const UNIT_COST_ERROR = "Custo unitário deve ser um número maior ou igual a 0.";
export const TAX_RATE_ERROR = "Imposto deve ser um número entre 0 e 100.";
const atLeastZero = (field: string) => `${field} deve ser um número maior ou igual a 0.`;

const blank = (text: string | undefined) => text === undefined || text.trim() === "";

// An optional field: absent when blank, else a number within the bounds or the error.
function optional(text: string | undefined, ok: (value: number) => boolean, message: string): { value?: number; error?: string } {
  if (blank(text)) return {};
  const value = parseDecimalText(text!);
  return value !== null && ok(value) ? { value } : { error: message };
}

// The first error found, in the order of the fields; optional fields left blank are left out.
export function checkCost(itemId: string, input: CostInput, currencyId = "BRL"): CostCheck {
  const unitCost = blank(input.unitCost) ? null : parseDecimalText(input.unitCost);
  if (unitCost === null || unitCost < 0) return { ok: false, error: UNIT_COST_ERROR };
  const tax = optional(input.taxRate, (v) => v >= 0 && v <= 100, TAX_RATE_ERROR);
  if (tax.error) return { ok: false, error: tax.error };
  const packaging = optional(input.packagingCost, (v) => v >= 0, atLeastZero("Embalagem"));
  if (packaging.error) return { ok: false, error: packaging.error };
  const handling = optional(input.handlingCost, (v) => v >= 0, atLeastZero("Manuseio"));
  if (handling.error) return { ok: false, error: handling.error };
  const record: ProductCostRecord = { itemId, unitCost, currencyId, source: "manual", status: "approved" };
  if (tax.value !== undefined) record.taxRate = tax.value;
  if (packaging.value !== undefined) record.packagingCost = packaging.value;
  if (handling.value !== undefined) record.handlingCost = handling.value;
  return { ok: true, record, totalUnitCost: unitCost + (packaging.value ?? 0) + (handling.value ?? 0) };
}
