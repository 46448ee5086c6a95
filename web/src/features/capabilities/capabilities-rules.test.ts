import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import { CatalogAnswer } from "./capabilities-answers";
import { askChatText, capabilityMatches, capabilityReach, groupCountText, matchingGroups, normaliseSearch, type Capability } from "./capabilities-rules";

const cap = (over: Partial<Capability>): Capability => ({ name: "tool", title: "Título", summary: "", route: null, surfaceKind: "tela", destructive: false, ...over });

describe("capability search", () => {
  it("ignores accents, case and surrounding blanks, over title, name, summary and route", () => {
    const stock = cap({ name: "stock_overview", title: "Painel", summary: "Estoque crítico e promoção", route: "/inventory" });
    const cases: [string, boolean][] = [
      ["", true],
      ["  estoque ", true],
      ["CRITICO", true],
      ["promocao", true],
      ["stock_over", true],
      ["/invent", true],
      ["roas", false],
    ];
    for (const [query, expected] of cases) expect(capabilityMatches(stock, query), query).toBe(expected);
    expect(normaliseSearch("  Ação ÍNDICE ")).toBe("acao indice");
  });

  it("keeps only groups with a match, in order, and counts the matches against the total", () => {
    const catalog = readAnswer(CatalogAnswer, {
      total: 3,
      groups: [
        { key: "a", label: "A", total: 2, capabilities: [cap({ name: "x", title: "Estoque" }), cap({ name: "y", title: "Preço" })] },
        { key: "b", label: "B", total: 1, capabilities: [cap({ name: "z", title: "Anúncios" })] },
      ],
    });
    const found = matchingGroups(catalog, "estoque");
    expect(found.map((g) => g.group.key)).toEqual(["a"]);
    expect(groupCountText(found[0]!)).toBe("1 de 2");
    expect(groupCountText(matchingGroups(catalog, "")[1]!)).toBe("1");
  });
});

describe("what a capability offers", () => {
  it("links only an address of this page, shows parameter routes and foreign routes as text", () => {
    const cases: [Partial<Capability>, string][] = [
      [{ route: "/inventory" }, "screen"],
      [{ route: "/clientes/$accountId" }, "parameter"],
      [{ route: "//outro.exemplo/x" }, "text"],
      [{ route: "https://outro.exemplo" }, "text"],
      [{ route: "/\\outro.exemplo" }, "text"],
      [{ route: "javascript:alert(1)" }, "text"],
      [{ route: null, surfaceKind: "sem-tela" }, "chat"],
      [{ route: null, surfaceKind: "so-agente" }, "none"],
    ];
    for (const [over, kind] of cases) expect(capabilityReach(cap(over)).kind, String(over.route)).toBe(kind);
  });

  it("asks the chat with the title and tool name", () => {
    expect(askChatText(cap({ name: "pause_listing", title: "Pausar anúncio" }))).toBe(
      'Preciso de "Pausar anúncio" (ferramenta pause_listing). Esta capacidade ainda não tem tela no Quorvane — pode executar para mim e me explicar o resultado?',
    );
  });
});
