// Reads a number typed by a person in the Brazilian way. "1.500" is fifteen hundred: dots in
// groups of three are thousands, a comma is the decimal mark. A point that does not group
// thousands stays a decimal point, so "12.5" still reads 12.5. Anything else is no number.
const PLAIN = /^-?\d+(,\d+)?$/;
const POINT_DECIMAL = /^-?\d+\.\d+$/;
const GROUPED = /^-?\d{1,3}(\.\d{3})+(,\d+)?$/;

export function parseDecimalText(text: string): number | null {
  const trimmed = text.trim();
  let normalised: string;
  if (PLAIN.test(trimmed)) normalised = trimmed.replace(",", ".");
  else if (GROUPED.test(trimmed)) normalised = trimmed.replace(/\./g, "").replace(",", ".");
  else if (POINT_DECIMAL.test(trimmed)) normalised = trimmed;
  else return null;
  const value = Number(normalised);
  return Number.isFinite(value) ? value : null;
}
