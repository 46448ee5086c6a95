// The checks every proposal form shares (ads, promotions, stock): numbers as people type them,
// budget, ROAS target, rationale and listing id. Each answers its message, or null when it passes.
import { parseDecimalText } from "@/ui/format/decimal-text";

export const BUDGET_MESSAGE = "Budget deve ser um número entre 0,01 e 999.999.999.";
export const ROAS_TARGET_MESSAGE = "ROAS alvo deve estar entre 1 e 35.";
export const RATIONALE_MESSAGE = "Justifique a mudança com 10 a 1000 caracteres.";
export const LISTING_ID_MESSAGE = "Informe o ID do anúncio (MLB).";

export const BUDGET_MIN = 0.01;
export const BUDGET_MAX = 999_999_999;
export const ROAS_TARGET_MIN = 1;
export const ROAS_TARGET_MAX = 35;
export const RATIONALE_MIN = 10;
export const RATIONALE_MAX = 1000;

// "1.500" is 1500 and "1.234,5" is 1234.5, as a Brazilian types them; "12.5" stays 12.5.
export const readNumberText = (text: string): number | null => parseDecimalText(text);

function inRange(text: string, min: number, max: number): number | null {
  const value = readNumberText(text);
  return value !== null && value >= min && value <= max ? value : null;
}

export const readBudget = (text: string) => inRange(text, BUDGET_MIN, BUDGET_MAX);
export const readRoasTarget = (text: string) => inRange(text, ROAS_TARGET_MIN, ROAS_TARGET_MAX);

export const budgetError = (text: string) => (readBudget(text) === null ? BUDGET_MESSAGE : null);
export const roasTargetError = (text: string) => (readRoasTarget(text) === null ? ROAS_TARGET_MESSAGE : null);

// Counted in characters (code points) of the trimmed text, so an accent or an emoji is one.
export function rationaleError(text: string): string | null {
  const length = [...text.trim()].length;
  return length >= RATIONALE_MIN && length <= RATIONALE_MAX ? null : RATIONALE_MESSAGE;
}

export const listingIdError = (text: string) => (text.trim() === "" ? LISTING_ID_MESSAGE : null);

// The id a proposal names: trimmed and in upper case ("mlb123 " → "MLB123").
export const listingIdOf = (text: string) => text.trim().toUpperCase();

// The messages of a submit that are set, in the order given.
export const presentErrors = (...messages: (string | null | undefined)[]): string[] =>
  messages.filter((message): message is string => typeof message === "string" && message !== "");
