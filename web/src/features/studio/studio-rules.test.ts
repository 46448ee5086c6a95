import { describe, expect, it } from "vitest";
import {
  EMPTY_CLONE_BRIEF,
  auditTarget,
  cloneBriefErrors,
  cloneRequestBody,
  cloneStatusLine,
  descriptionCoverageView,
  draftOrigin,
  draftTitle,
  type CloneBrief,
} from "./studio-rules";

const brief = (title: string | null, productName: string | null) => ({
  payloadTitle: title,
  brief: { productName, whatItIs: null, purpose: null, brand: null, originality: null, condition: null },
});

// A brief that passes every check; each case spoils one field.
const GOOD: CloneBrief = {
  ...EMPTY_CLONE_BRIEF,
  sourceItemId: " MLB1001 ",
  productName: "Cadeira",
  whatItIs: "Cadeira gamer reclinável",
  purpose: "Trabalhar e jogar sentado",
  targetAudience: "Gamers",
  brand: "X",
};

const lines = (n: number, blank = 0) => [...Array.from({ length: n }, (_, i) => `item ${i}`), ...Array.from({ length: blank }, () => "   ")].join("\n");

describe("drafts", () => {
  it.each([
    ["the trimmed payload title first", brief("  Cadeira gamer  ", "Cadeira"), "Cadeira gamer"],
    ["else the trimmed brief name", brief("   ", " Cadeira "), "Cadeira"],
    ["else no title", brief(null, null), "Rascunho sem título"],
  ])("title: %s", (_name, draft, expected) => {
    expect(draftTitle(draft)).toBe(expected);
  });

  it.each([
    [{ sourceItemId: "MLB1", competitorItemId: "MLB9" }, "Clonado de MLB1"],
    [{ sourceItemId: null, competitorItemId: "MLB9" }, "Pesquisado contra MLB9"],
    [{ sourceItemId: null, competitorItemId: null }, "Criado do briefing"],
  ])("origin %j", (draft, expected) => {
    expect(draftOrigin(draft)).toBe(expected);
  });
});

describe("description coverage", () => {
  it.each([
    ["complete", "Cobertura completa", "positive", /^Todos os anúncios ativos e pausados/],
    ["missing", "Nenhuma descrição capturada", "neutral", /^Nenhuma descrição desta conta foi capturada ainda\. Isso NÃO/],
    ["partial", "Cobertura parcial", "warning", /^3 de 10 anúncios tiveram a descrição capturada\./],
    [null, "Cobertura parcial", "warning", /^3 de 10 anúncios/],
  ])("%s", (coverage, label, tone, sentence) => {
    const view = descriptionCoverageView({ covered: 3, eligible: 10, coverage, note: null, lastFetchedAt: null });
    expect(view.label).toBe(label);
    expect(view.tone).toBe(tone);
    expect(view.sentence).toMatch(sentence);
  });
});

describe("the audit", () => {
  it.each([
    ["MLB1", null],
    ["  MLB1  ", null],
    ["MLB12", "MLB12"],
    ["  MLB12 ", "MLB12"],
  ])("%j audits %j", (value, expected) => {
    expect(auditTarget(value)).toBe(expected);
  });
});

describe("the clone brief", () => {
  it("passes a good brief and sends it trimmed, lists as lines and no overrides without a title", () => {
    const good = { ...GOOD, includedItems: " cadeira \n\n manual ", differentiators: "" };
    expect(cloneBriefErrors(good)).toEqual([]);
    expect(cloneRequestBody(good)).toEqual({
      sourceItemId: "MLB1001",
      productBrief: {
        productName: "Cadeira",
        whatItIs: "Cadeira gamer reclinável",
        purpose: "Trabalhar e jogar sentado",
        targetAudience: "Gamers",
        brand: "X",
        originality: "original",
        condition: "new",
        includedItems: ["cadeira", "manual"],
        differentiators: [],
      },
    });
    expect(cloneRequestBody({ ...good, title: "  Cadeira gamer nova  " }).overrides).toEqual({ title: "Cadeira gamer nova" });
  });

  it.each<[string, Partial<CloneBrief>, string[]]>([
    ["a source of 4 characters", { sourceItemId: " MLB1 " }, ["Informe o MLB do anúncio-base (entre 5 e 40 caracteres)."]],
    ["a source of 41 characters", { sourceItemId: "M".repeat(41) }, ["Informe o MLB do anúncio-base (entre 5 e 40 caracteres)."]],
    ["a source of 40 characters", { sourceItemId: "M".repeat(40) }, []],
    ["a name of 2 trimmed characters", { productName: "  ab  " }, ["Nome do produto: pelo menos 3 caracteres."]],
    ["what it is below 10", { whatItIs: "123456789 " }, ["O que é o produto: pelo menos 10 caracteres."]],
    ["purpose below 10", { purpose: "curto" }, ["Para que serve: pelo menos 10 caracteres."]],
    ["audience below 3", { targetAudience: "ab" }, ["Público-alvo: pelo menos 3 caracteres."]],
    ["a blank brand", { brand: "   " }, ["Marca é obrigatória."]],
    [
      "a title of 9 characters",
      { title: "123456789" },
      ["Título do clone: deixe em branco para herdar o do anúncio-base, ou use entre 10 e 200 caracteres."],
    ],
    ["a title of 200 characters", { title: "t".repeat(200) }, []],
    [
      "a title of 201 characters",
      { title: "t".repeat(201) },
      ["Título do clone: deixe em branco para herdar o do anúncio-base, ou use entre 10 e 200 caracteres."],
    ],
    ["a blank title inherits", { title: "    " }, []],
    ["51 included items", { includedItems: lines(51) }, ["No máximo 50 itens inclusos."]],
    ["50 included items and blank lines", { includedItems: lines(50, 5) }, []],
    ["51 differentiators", { differentiators: lines(51) }, ["No máximo 50 diferenciais."]],
  ])("%s", (_name, change, expected) => {
    expect(cloneBriefErrors({ ...GOOD, ...change })).toEqual(expected);
  });

  it("lists every failing rule of an empty brief, in order", () => {
    expect(cloneBriefErrors(EMPTY_CLONE_BRIEF)).toEqual([
      "Informe o MLB do anúncio-base (entre 5 e 40 caracteres).",
      "Nome do produto: pelo menos 3 caracteres.",
      "O que é o produto: pelo menos 10 caracteres.",
      "Para que serve: pelo menos 10 caracteres.",
      "Público-alvo: pelo menos 3 caracteres.",
      "Marca é obrigatória.",
    ]);
  });

  it("says what the new draft still lacks", () => {
    expect(cloneStatusLine({ draftId: "d1", status: "ready_for_review", missingRequiredAttributes: [], policy: null })).toBe("Status: Pronto para revisão");
    expect(cloneStatusLine({ draftId: "d1", status: "needs_input", missingRequiredAttributes: ["BRAND", "MODEL"], policy: null })).toBe(
      "Status: Falta dado · faltam 2 atributo(s) obrigatório(s): BRAND, MODEL",
    );
    expect(cloneStatusLine({ draftId: "d1", status: "in_limbo", missingRequiredAttributes: [], policy: null })).toBe("Status: in_limbo");
  });
});
