import { describe, expect, it } from "vitest";
import { contentTypeFor, fileExtension } from "./files";

describe("file names", () => {
  it.each([
    ["vendas.XLSX", "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"],
    ["pedidos.csv", "csv", "text/csv;charset=utf-8"],
    ["relatorio.final.html", "html", "text/html;charset=utf-8"],
    ["nota.PDF", "pdf", "application/pdf"],
    ["backup.tar.gz", "gz", "application/octet-stream"],
    ["LEIAME", "", "application/octet-stream"],
    ["ponto.", "", "application/octet-stream"],
  ])("%s", (name, extension, type) => {
    expect(fileExtension(name)).toBe(extension);
    expect(contentTypeFor(name)).toBe(type);
  });
});
