import { describe, expect, it } from "vitest";
import { checkRelativePath, conflictName, UnsafeRelativePathError } from "./relative-path";

describe("checkRelativePath", () => {
  it("gives the segments of a safe path", () => {
    expect(checkRelativePath("notas/plano.md")).toEqual(["notas", "plano.md"]);
    expect(checkRelativePath("a/b c/.env")).toEqual(["a", "b c", ".env"]);
    expect(checkRelativePath("notas/console.txt")).toEqual(["notas", "console.txt"]);
  });

  it.each([
    ["empty", "", "Caminho vazio."],
    ["backslash", "notas\\plano.md", 'Caminho usa "\\" como separador.'],
    ["absolute", "/etc/passwd", "Caminho absoluto não é permitido."],
    ["drive", "C:notas.md", "Caminho absoluto (unidade) não é permitido."],
    ["drive with a backslash (the separator rule comes first)", "C:\\notas.md", 'Caminho usa "\\" como separador.'],
    ["empty segment", "notas//plano.md", "Segmento de caminho vazio."],
    ["trailing slash", "notas/", "Segmento de caminho vazio."],
    ["dot", "./plano.md", 'Segmento de caminho proibido: ".".'],
    ["dot dot", "notas/../../fora.md", 'Segmento de caminho proibido: "..".'],
    ["colon inside", "notas/a:b.md", "Caminho contém caractere inválido para nome de arquivo."],
    ["question mark", "notas/por-que?.md", "Caminho contém caractere inválido para nome de arquivo."],
    ["control character", "notas/a\u0007.md", "Caminho contém caractere inválido para nome de arquivo."],
    ["trailing dot", "notas/plano.md.", 'Segmento termina em ponto ou espaço (o Windows os remove, tornando o nome ambíguo): "plano.md.".'],
    ["trailing blank on a folder", "notas /plano.md", 'Segmento termina em ponto ou espaço (o Windows os remove, tornando o nome ambíguo): "notas ".'],
    ["device name", "notas/com1.txt", 'Nome de dispositivo reservado do Windows: "com1.txt".'],
    ["device name without extension", "NUL", 'Nome de dispositivo reservado do Windows: "NUL".'],
    ["device name as a folder", "lpt9.d/x.md", 'Nome de dispositivo reservado do Windows: "lpt9.d".'],
  ])("refuses %s", (_name, path, message) => {
    const thrown = (() => {
      try {
        checkRelativePath(path);
      } catch (error) {
        return error;
      }
    })();
    expect(thrown).toBeInstanceOf(UnsafeRelativePathError);
    expect((thrown as Error).message).toBe(message);
  });
});

describe("conflictName", () => {
  // Built from local parts, so the date is the same in every time zone the tests run in.
  const late = new Date(2026, 2, 5, 23, 59);

  it.each([
    ["before the last dot", "relatorio.md", 1, "relatorio-conflito-2026-03-05.md"],
    ["before the last of several dots", "plano.v2.md", 1, "plano.v2-conflito-2026-03-05.md"],
    ["at the end without a dot", "LEIAME", 1, "LEIAME-conflito-2026-03-05"],
    ["at the end when the only dot starts the name", ".env", 1, ".env-conflito-2026-03-05"],
    ["with a count from the second attempt", "relatorio.md", 2, "relatorio-conflito-2026-03-05-2.md"],
    ["with a count on a name without a dot", ".env", 3, ".env-conflito-2026-03-05-3"],
  ])("puts the suffix %s", (_name, name, attempt, expected) => {
    expect(conflictName(name, late, attempt)).toBe(expected);
  });
});
