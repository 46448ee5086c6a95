// The CSV text of an export: a byte-order mark, ";" between fields, CR LF after every line.

export type CsvValue = string | number | boolean | null | undefined;

// Characters that make a spreadsheet read a cell as a formula when they come first.
const FORMULA_START = /^[=+\-@]/;

export function csvField(value: CsvValue): string {
  if (value === null || value === undefined) return "";
  let text = String(value);
  // A text that would run as a formula is kept as text by a leading apostrophe.
  if (typeof value === "string" && FORMULA_START.test(text)) text = `'${text}`;
  return /[";\n\r]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

export function csvLines(lines: CsvValue[][]): string {
  return `\uFEFF${lines.map((fields) => `${fields.map(csvField).join(";")}\r\n`).join("")}`;
}
