// The column glossaries that close some articles: one line per term, in the order the screen
// shows the columns.

export interface GlossaryEntry {
  term: string;
  meaning: string;
}

export const GLOSSARY_HEADING = "## O que cada coluna quer dizer";

// A blank line, the heading, a blank line, one line per term and a final line break; nothing for
// an empty list.
export function glossaryMarkdown(entries: readonly GlossaryEntry[]): string {
  if (entries.length === 0) return "";
  return `\n\n${GLOSSARY_HEADING}\n\n${entries.map((e) => `- **${e.term}** — ${e.meaning}`).join("\n")}\n`;
}

export const GLOSSARIES: Readonly<Record<string, readonly GlossaryEntry[]>> = {
  ads: [
    { term: "Receita atribuída", meaning: "vendas que o Mercado Livre atribui a um clique em anúncio patrocinado, dentro da janela de atribuição da plataforma." },
    { term: "Receita orgânica", meaning: "vendas do mesmo anúncio que não vieram de clique patrocinado." },
    { term: "ROAS", meaning: "receita atribuída dividida pelo investimento; 5x quer dizer R$ 5 vendidos para cada R$ 1 investido." },
    { term: "ACOS", meaning: "investimento dividido pela receita atribuída, em porcentagem; é o inverso do ROAS." },
    { term: "Var. ROAS", meaning: "variação do ROAS contra o período anterior de mesmo tamanho." },
    { term: "Motivo", meaning: "por que a linha aparece na lista: o critério que a ferramenta usou para destacá-la." },
  ],
  financeiro: [
    { term: "Natureza", meaning: "o tipo do lançamento: receita, tarifa, frete, imposto, custo do produto ou despesa." },
    { term: "Comissão MELI", meaning: "a tarifa de venda cobrada pelo Mercado Livre sobre o pedido." },
    { term: "Custo/un.", meaning: "o custo unitário do produto cadastrado por você ou importado da planilha." },
    { term: "Contribuição", meaning: "o que sobra da receita depois de tarifas, frete, impostos, custo do produto e Ads." },
    { term: "Cobertura", meaning: "a parte da receita cujos produtos têm custo cadastrado; sem cobertura a margem não é medida." },
  ],
  relatorios: [
    { term: "Cobertura", meaning: "a parte da receita do período com custo de produto conhecido." },
    { term: "Custo do produto", meaning: "o custo cadastrado multiplicado pelas unidades vendidas." },
    { term: "Contribuição", meaning: "receita menos tarifas, frete, impostos, custo do produto e investimento em Ads." },
  ],
  estoque: [
    { term: "ABC", meaning: "a curva do produto pela receita: A concentra a maior parte, C quase nada." },
    { term: "Logística", meaning: "como o anúncio é enviado: Full, Flex, Mercado Envios ou estoque próprio." },
    { term: "Un./dia", meaning: "a média de unidades vendidas por dia no período escolhido." },
    { term: "Estoque disp.", meaning: "as unidades disponíveis para venda agora." },
    { term: "Cobertura", meaning: "quantos dias o estoque disponível dura no ritmo atual de vendas." },
    { term: "Repor", meaning: "a quantidade sugerida para enviar, calculada pela política de estoque." },
    { term: "Receita em risco", meaning: "a receita que deixa de entrar se o anúncio ficar sem estoque até a reposição chegar." },
    { term: "Risco", meaning: "a classificação de ruptura do anúncio: crítico, alto, médio ou baixo." },
    { term: "Política", meaning: "os dias de cobertura desejados e o prazo de reposição usados no cálculo." },
    { term: "Vínculo", meaning: "o produto do estoque mestre ao qual o anúncio está ligado." },
    { term: "Origem da ação", meaning: "quem mexeu no estoque: uma venda, um ajuste manual ou o piloto automático." },
  ],
  promocoes: [
    { term: "Curva", meaning: "a curva de receita do anúncio (A, B ou C) usada pelas políticas de desconto." },
    { term: "Preço final", meaning: "o preço que o comprador paga com a promoção aplicada." },
    { term: "Margem", meaning: "a contribuição estimada no preço final, quando o custo do produto é conhecido." },
    { term: "Custo estimado", meaning: "quanto o desconto custa para o vendedor no volume esperado." },
    { term: "Tipo/subtipo", meaning: "a modalidade da campanha no Mercado Livre, como oferta do dia ou campanha co-participada." },
    { term: "Métrica", meaning: "o indicador comparado antes e durante a promoção." },
    { term: "Antes", meaning: "o valor da métrica nos dias anteriores à promoção." },
    { term: "Durante", meaning: "o valor da métrica enquanto a promoção esteve ativa." },
    { term: "Pré-aprovados", meaning: "anúncios que o Mercado Livre já aceitou para a campanha." },
    { term: "Faixa de desconto aceita", meaning: "o desconto mínimo e máximo que a campanha admite." },
    { term: "Preço sugerido", meaning: "o preço que o Mercado Livre propõe para o anúncio entrar na campanha." },
    { term: "Co-financiamento", meaning: "a parte do desconto que o Mercado Livre paga junto com o vendedor." },
  ],
  vendas: [
    { term: "Canceladas", meaning: "pedidos cancelados no período; ficam fora da receita líquida." },
    { term: "Ticket médio", meaning: "a receita dividida pelo número de pedidos." },
    { term: "Participação", meaning: "a fatia da receita total que a linha representa." },
    { term: "Tendência", meaning: "se o produto está subindo, caindo, estável ou é novo no período." },
    { term: "Margem", meaning: "a contribuição sobre a receita, quando há custo cadastrado." },
    { term: "Part.", meaning: "abreviação de participação na receita." },
    { term: "Contrib.", meaning: "abreviação de contribuição: o que sobra depois de custos, tarifas e Ads." },
    { term: "vs. anterior", meaning: "a variação contra o período anterior de mesmo tamanho." },
    { term: "vs. ano anterior", meaning: "a variação contra o mesmo período do ano passado." },
    { term: "Situação", meaning: "o estado do anúncio no Mercado Livre: ativo, pausado ou encerrado." },
    { term: "Vendia (período anterior)", meaning: "o que o produto vendia antes de parar, para dimensionar a perda." },
  ],
  anuncios: [
    { term: "Canal", meaning: "onde o anúncio é vendido: Mercado Livre, catálogo ou loja oficial." },
    { term: "Proposta", meaning: "se há uma proposta de mudança esperando aprovação para este anúncio." },
    { term: "Tipo de anúncio", meaning: "Clássico ou Premium, que mudam a tarifa e a exposição." },
    { term: "Margem", meaning: "a contribuição estimada no preço atual, quando há custo cadastrado." },
    { term: "Conversão", meaning: "vendas divididas pelas visitas do anúncio no período." },
  ],
  historico: [
    { term: "Cenário", meaning: "a combinação de preço, custo e investimento que você quer testar." },
    { term: "Contribuição", meaning: "o que sobra por venda no cenário, depois de custos, tarifas e Ads." },
    { term: "Margem", meaning: "a contribuição dividida pela receita do cenário." },
    { term: "Teto de Ads", meaning: "o máximo que dá para investir em Ads por venda sem zerar a contribuição." },
    { term: "ROAS mínimo", meaning: "o menor retorno de Ads que mantém a contribuição positiva." },
    { term: "ACOS máximo", meaning: "o maior custo de Ads sobre a receita que o cenário aguenta." },
  ],
  raiox: [{ term: "Conv. est.", meaning: "conversão estimada: pedidos divididos pelas visitas do anúncio no período." }],
  atendimento: [
    { term: "Patamar", meaning: "o nível de reputação que o plano de recuperação quer alcançar." },
    { term: "Vendas exigidas", meaning: "quantas vendas sem problema a conta precisa para diluir as reclamações até o patamar." },
    { term: "Faturamento exigido", meaning: "a receita que essas vendas representam no ticket médio atual." },
  ],
  automacoes: [
    { term: "Como está nesta conta", meaning: "se a automação está ligada, desligada ou bloqueada na conta selecionada, e por quê." },
    { term: "Já fez", meaning: "quantas vezes a automação agiu ou avisou nesta conta." },
    { term: "Ligar", meaning: "o interruptor da automação nesta conta; o que age sozinho exige verificação em duas etapas." },
  ],
  documentos: [{ term: "Cadência", meaning: "de quanto em quanto tempo um agendamento gera o documento: diário, semanal ou mensal." }],
};
