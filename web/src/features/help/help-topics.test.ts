import { describe, expect, it } from "vitest";
import { GLOSSARIES, GLOSSARY_HEADING, glossaryMarkdown } from "./glossary";
import { searchHelpTopics } from "./help-search";
import { HELP_TOPICS } from "./help-topics";

// The terms each glossary must hold, in the order the screens show the columns.
const GLOSSARY_TERMS: Record<string, string[]> = {
  ads: ["Receita atribuída", "Receita orgânica", "ROAS", "ACOS", "Var. ROAS", "Motivo"],
  financeiro: ["Natureza", "Comissão MELI", "Custo/un.", "Contribuição", "Cobertura"],
  relatorios: ["Cobertura", "Custo do produto", "Contribuição"],
  estoque: ["ABC", "Logística", "Un./dia", "Estoque disp.", "Cobertura", "Repor", "Receita em risco", "Risco", "Política", "Vínculo", "Origem da ação"],
  promocoes: ["Curva", "Preço final", "Margem", "Custo estimado", "Tipo/subtipo", "Métrica", "Antes", "Durante", "Pré-aprovados", "Faixa de desconto aceita", "Preço sugerido", "Co-financiamento"],
  vendas: ["Canceladas", "Ticket médio", "Participação", "Tendência", "Margem", "Part.", "Contrib.", "vs. anterior", "vs. ano anterior", "Situação", "Vendia (período anterior)"],
  anuncios: ["Canal", "Proposta", "Tipo de anúncio", "Margem", "Conversão"],
  historico: ["Cenário", "Contribuição", "Margem", "Teto de Ads", "ROAS mínimo", "ACOS máximo"],
  raiox: ["Conv. est."],
  atendimento: ["Patamar", "Vendas exigidas", "Faturamento exigido"],
  automacoes: ["Como está nesta conta", "Já fez", "Ligar"],
  documentos: ["Cadência"],
};

const ORDER = [
  "hoje", "ads", "financeiro", "relatorios", "promocoes", "anuncios", "estudio", "historico", "estoque", "erp", "whatsapp", "brain-share",
  "brain-vault", "chat", "clientes", "raiox", "propostas", "sinais", "achados", "notificacoes", "notificacoes-regras", "automacoes",
  "saude-operacao", "decisoes", "documentos", "atendimento", "expedicao", "usuarios", "capacidades", "configuracoes", "conectar-agente",
  "plano-cobranca", "novidades", "importador-local", "vendas",
];

describe("the help articles", () => {
  it("are the topics in the list's order", () => {
    expect(HELP_TOPICS.map((t) => t.id)).toEqual(ORDER);
  });

  it("each is a whole article: its title, subsections with text, what it never does, and its glossary", () => {
    for (const topic of HELP_TOPICS) {
      const lines = topic.content.split("\n");
      expect(lines[0], topic.id).toBe(`# ${topic.title}`);
      expect(lines.filter((l) => l.startsWith("# ")), topic.id).toHaveLength(1);
      const sections = lines.filter((l) => l.startsWith("## ") && l !== GLOSSARY_HEADING);
      expect(sections.length, topic.id).toBeGreaterThanOrEqual(3);
      // Every subsection says something: a heading is followed by text before the next one.
      const body = topic.content.replace(/\n## O que cada coluna quer dizer[\s\S]*$/, "");
      for (const part of body.split(/\n## [^\n]+\n/).slice(1)) expect(part.trim().length, topic.id).toBeGreaterThan(60);
      expect(/\bnunca\b|\bnão\b/i.test(body), topic.id).toBe(true);

      const terms = GLOSSARY_TERMS[topic.id];
      if (terms === undefined) {
        expect(topic.content, topic.id).not.toContain(GLOSSARY_HEADING);
        continue;
      }
      const glossary = glossaryMarkdown(GLOSSARIES[topic.id]);
      expect(topic.content.endsWith(glossary), topic.id).toBe(true);
      expect(glossary.startsWith(`\n\n${GLOSSARY_HEADING}\n\n`), topic.id).toBe(true);
      expect(glossary.endsWith("\n"), topic.id).toBe(true);
      const entryLines = glossary.trim().split("\n").slice(2);
      expect(entryLines.map((l) => /^- \*\*(.+?)\*\* — \S.+$/.exec(l)?.[1]), topic.id).toEqual(terms);
    }
  });

  it("the sales article covers categories, seasonality and forecast", () => {
    const sales = HELP_TOPICS.find((t) => t.id === "vendas")!;
    for (const heading of ["## Categorias", "## Sazonalidade", "## Previsão"]) expect(sales.content.split("\n")).toContain(heading);
  });

  it("an empty glossary appends nothing", () => {
    expect(glossaryMarkdown([])).toBe("");
  });
});

describe("help search", () => {
  const titles = (query: string) => searchHelpTopics(HELP_TOPICS, query).map((t) => t.title);

  it("ignores case, accents and surrounding blanks, over title, summary and content", () => {
    expect(titles("sazonalidade")).toContain("Vendas");
    expect(titles("  SAZONALIDADE ")).toEqual(titles("sazonalidade"));
    expect(titles("sazonalidáde")).toEqual(titles("sazonalidade"));
    // "Disjuntor" appears only in the client detail's article body.
    expect(titles("disjuntor")).toEqual(["Raio X"]);
  });

  it("keeps the list's order, lists everything for an empty query and nothing for a miss", () => {
    const found = searchHelpTopics(HELP_TOPICS, "proposta").map((t) => HELP_TOPICS.indexOf(t));
    expect(found).toEqual([...found].sort((a, b) => a - b));
    expect(titles("   ")).toHaveLength(HELP_TOPICS.length);
    expect(titles("xyzzy-sem-resultado")).toEqual([]);
  });
});
