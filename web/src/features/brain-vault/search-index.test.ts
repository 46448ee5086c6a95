import { describe, expect, it } from "vitest";
import { addSearchDocument, emptySearchIndex, readSearchIndex, searchIndex, searchTerms } from "./search-index";

const A = "a".repeat(32);
const B = "b".repeat(32);
const C = "c".repeat(32);

const indexed = () => {
  let index = emptySearchIndex();
  index = addSearchDocument(index, A, "Relatório mensal.md", "Vendas de dezembro na Loja Ação");
  index = addSearchDocument(index, B, "atas/reunião.md", "Relação de clientes e o relatório anual");
  index = addSearchDocument(index, C, "Zebra.txt", "constructor toString nada a ver");
  return index;
};

const paths = (query: string) => searchIndex(indexed(), query).map((hit) => hit.path);

describe("search index", () => {
  it("cuts terms without accents or case, at least three characters, on anything outside a-z and 0-9", () => {
    expect(searchTerms("Relatório de AÇÃO, nº 12/2026 — ok")).toEqual(["relatorio", "acao", "2026"]);
  });

  it("finds by the prefix of every term of the query, sorted by path", () => {
    const cases: [string, string, string[]][] = [
      ["accents and case ignored, prefix", "relat", ["atas/reunião.md", "Relatório mensal.md"]],
      ["a term of two letters is no query", "re", []],
      ["blank", "   ", []],
      ["every term must match", "relat dezembro", ["Relatório mensal.md"]],
      ["one term matching nothing empties the answer", "relat inexistente", []],
      ["the path is searched too", "reuni", ["atas/reunião.md"]],
      ["words that are names of object properties", "constructor", ["Zebra.txt"]],
    ];
    for (const [name, query, expected] of cases) expect(paths(query), name).toEqual(expected);
  });

  it("replaces a document's terms when it is added again", () => {
    const index = addSearchDocument(indexed(), A, "Relatório mensal.md", "Só compras agora");
    expect(searchIndex(index, "dezembro")).toEqual([]);
    expect(searchIndex(index, "compras")).toEqual([{ ref: A, path: "Relatório mensal.md" }]);
    expect(Object.values(index.termos).every((refs) => refs.length > 0 && new Set(refs).size === refs.length)).toBe(true);
  });

  it("reads a stored index, and anything without both maps as the empty one", () => {
    const stored = JSON.parse(JSON.stringify(indexed())) as unknown;
    expect(searchIndex(readSearchIndex(stored), "zebra")).toEqual([{ ref: C, path: "Zebra.txt" }]);
    for (const value of [null, [], { termos: {} }, { documentos: {} }, "texto"]) expect(readSearchIndex(value)).toEqual(emptySearchIndex());
  });
});
