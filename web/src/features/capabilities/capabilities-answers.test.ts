import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { CatalogAnswer } from "./capabilities-answers";
import { askChatText, capabilityMatches, capabilityReach, catalogMeta, groupCountText, matchingGroups } from "./capabilities-rules";

describe("capability catalogue answer", () => {
  it.each<[string, unknown]>([
    ["no answer", undefined],
    ["a list for the catalogue", [{ key: "estoque", capabilities: [] }]],
    ["no list of groups", { total: 3, counts: { tela: 1 } }],
    ["groups as null", { total: 3, groups: null }],
    ["groups as a record", { groups: { estoque: { capabilities: [] } } }],
  ])("%s fails as the request, in the transport's words", (_name, answer) => {
    expect(() => readAnswer(CatalogAnswer, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads mistyped fields as absent and leaves out groups without a key and capabilities without a tool name", () => {
    const catalog = readAnswer(CatalogAnswer, {
      total: "5",
      counts: { "sem-tela": 1, tela: null },
      groups: [
        {
          key: "estoque",
          label: 3,
          description: null,
          total: "2",
          capabilities: [
            { name: "stock_overview", title: ["Painel"], summary: { pt: "x" }, route: 9, surfaceKind: 1, destructive: "yes" },
            { name: "pause_listing", title: "Pausar anúncio", route: "", surfaceKind: "sem-tela", destructive: true },
            { title: "Sem nome", route: "/x" },
            { name: "  " },
            "stock_rupture",
          ],
        },
        { key: "conversa", capabilities: null },
        { label: "Sem chave", capabilities: [{ name: "orphan" }] },
        null,
      ],
    });
    expect(catalogMeta(catalog)).toBe("— capacidades · 1 só pelo chat · — com tela");
    expect([catalog.leftOut, catalog.groups.map((g) => [g.key, g.leftOut, g.capabilities.length])]).toEqual([
      2,
      [
        ["estoque", 3, 2],
        ["conversa", 0, 0],
      ],
    ]);
    const [overview, pause] = catalog.groups[0]!.capabilities;
    expect(overview).toEqual({
      name: "stock_overview",
      title: undefined,
      summary: undefined,
      route: null,
      surfaceKind: undefined,
      destructive: false,
    });
    // Absent text never reaches the search or the chat as "undefined".
    expect([capabilityMatches(overview!, "undefined"), capabilityMatches(overview!, "stock")]).toEqual([false, true]);
    expect(askChatText(overview!)).toMatch(/^Preciso de "stock_overview" \(ferramenta stock_overview\)\./);
    expect([capabilityReach(overview!).kind, capabilityReach(pause!).kind, pause!.destructive]).toEqual(["none", "chat", true]);
    const [estoque] = matchingGroups(catalog, "pausar");
    expect(groupCountText(estoque!)).toBe("1 de —");
  });
});
