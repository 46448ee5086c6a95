// Articles of the screens about selling: the overview, advertising, finance, reports, promotions,
// listings, the listing studio, listing history and sales.

export const SELLING_ARTICLES: Readonly<Record<string, string>> = {
  hoje: `# Visão geral

A tela de abertura do Quorvane. Ela responde, antes de qualquer gráfico, a uma pergunta: o que precisa de você agora? Só depois vem o retrato do período de toda a carteira.

## Para que serve

Comece o dia por aqui. No alto ficam os cartões de situação da carteira, depois o que espera por você (propostas pendentes e casos abertos sem proposta), o efeito das mudanças executadas no período sobre vendas e visitas, a faixa de saúde das contas e um bloco por cliente com os números principais.

## Como ler

- O período escolhido no seletor vale para os números de vendas e para o ranking de mudanças; os cartões de "agora" mostram o estado atual, sem período.
- Cada bloco de cliente leva à conta: clique para abrir o Raio X ou a tela detalhada daquele número.
- Um número que aparece como "não medido" ou "sem leitura" não é zero: a fonte ainda não trouxe o dado.

## O que esta tela nunca faz sozinha

A Visão geral não muda nada no Mercado Livre. Você pode aprovar propostas pela tabela de pendentes, mas aprovar só libera a execução; executar é um segundo passo, feito por uma pessoa.

## Erros comuns

- Ler a soma da carteira como se fosse de uma conta: os totais do topo juntam todas as contas do workspace.
- Esquecer que o período ficou guardado: a tela volta com o último período escolhido.`,

  ads: `# Central de Ads

A Central de Ads mostra quanto a conta selecionada investe em anúncios patrocinados (Product Ads), quanto isso traz de volta e quais anúncios estão sem cobertura de Ads.

## Para que serve

Use para decidir onde investir mais, onde cortar e quais campanhas revisar. A tela também reúne as análises do período: o painel de hoje, as recomendações automáticas, a cobertura do catálogo, os checklists das campanhas criadas por sugestão, os padrões por dia da semana e a projeção do mês.

## Como ler

- O ROAS e o ACOS olham para a receita atribuída, não para toda a receita do anúncio; compare sempre com a receita orgânica antes de concluir que o Ads "não vende".
- O Mercado Livre só entrega números exatos de Ads para janelas limitadas; quando o período passa desse limite a tela avisa.
- Cada campanha abre em uma tela de detalhe com seus anúncios e o histórico diário.

## O que esta tela nunca faz sozinha

Nada aqui altera uma campanha diretamente. Pausar, mudar orçamento, criar campanha ou aceitar uma recomendação vira uma proposta, que espera aprovação humana na fila de Aprovações e depois precisa ser executada.

## Erros comuns

- Comparar períodos de tamanhos diferentes: a variação do ROAS é sempre contra o período anterior de mesmo tamanho.
- Achar que a proposta já foi aplicada porque foi criada: confira em Aprovações.`,

  financeiro: `# Financeiro

O Financeiro mostra, para a conta selecionada e o período escolhido, a receita reconhecida, a contribuição e quanto da receita tem custo de produto cadastrado.

## Para que serve

É onde você descobre se a conta ganha dinheiro de verdade. A tela também guarda os custos dos produtos (um a um ou importados de planilha), o DRE por conta ou por anúncio, as despesas fixas do mês com o método de rateio e as configurações financeiras padrão da conta.

## Como ler

- Sem custo cadastrado não há margem: a cobertura diz quanto da receita tem custo conhecido; abaixo de uma cobertura alta, leia a contribuição com cautela.
- O DRE é consultado pelo identificador MELI da conta; uma conta sem esse identificador não tem DRE.
- Tarifas e fretes vêm do Mercado Livre; custos e despesas vêm do que você cadastra.

## O que esta tela nunca faz sozinha

O Financeiro não mexe em preço nem em anúncio. Custos, despesas e configurações são gravados direto, porque ficam só no Quorvane; nada disso vai para o Mercado Livre.

## Erros comuns

- Importar uma planilha com colunas trocadas: confira o mapeamento antes de enviar.
- Lançar a mesma despesa fixa duas vezes no mês e dobrar o rateio.`,

  relatorios: `# Relatórios

Relatórios reúne o que um consultor leva ao cliente: desempenho e produtos do período, no formato de levar ao cliente.

## Para que serve

Mostra o desempenho contra o período anterior, a margem por anúncio, os produtos parados, os resultados das mudanças feitas na conta e a lista de relatórios já gerados, com um botão para gerar um novo.

## Como ler

- As tabelas de desempenho e de margem exportam planilhas prontas para enviar.
- O resultado das mudanças compara a métrica antes e depois de cada execução; uma mudança recente pode ainda não ter dados suficientes.
- A contribuição só é medida onde há custo do produto: veja a cobertura antes de apresentar a margem.

## O que esta tela nunca faz sozinha

Gerar um relatório cria um documento no Quorvane; nada é enviado ao cliente nem ao Mercado Livre sem que alguém compartilhe.

## Erros comuns

- Apresentar a margem de um período com cobertura baixa de custos como se fosse a margem real da conta.
- Gerar o relatório antes de a conta terminar de sincronizar.`,

  promocoes: `# Promoções

Promoções reúne as campanhas de desconto do Mercado Livre da conta selecionada, as campanhas disponíveis para participar e as políticas de participação automática.

## Para que serve

Decida de quais campanhas participar, com qual desconto, e veja o efeito das que já rodaram. As políticas de promoção definem regras de desconto por curva de receita (A, B e C), com teto de desconto e piso de margem opcional, e podem renovar participações.

## Como ler

- O preço final e a margem mostram o que sobra com o desconto; sem custo cadastrado a margem não é medida.
- Antes e Durante comparam a mesma métrica fora e dentro da promoção.
- A prévia de uma política lista os anúncios que ela pegaria, antes de você ativá-la.

## O que esta tela nunca faz sozinha

Entrar ou sair de uma campanha vira proposta e espera aprovação. As políticas são gravadas direto, mas a renovação que elas fazem também cria propostas; a aprovação automática de renovação para depois de três renovações seguidas sem revisão.

## Erros comuns

- Aceitar o preço sugerido sem olhar a margem.
- Ativar uma política sem piso de margem em uma curva com produtos de margem apertada.`,

  anuncios: `# Anúncios

Anúncios é o catálogo da conta com preço, tipo de anúncio e margem: todos os anúncios com canal, situação, propostas pendentes, preço, estoque e margem estimada.

## Para que serve

Encontre um anúncio e abra o detalhe dele logo abaixo da linha, com cinco abas: agora (tráfego, Ads, canal, anúncios irmãos, promoções ativas e propostas), preço (simulação), descrição, auditoria de conteúdo e histórico.

## Como ler

- A margem é estimada no preço atual; sem custo cadastrado aparece como não medida.
- A coluna de proposta avisa que já existe uma mudança esperando aprovação para aquele anúncio.
- Outras telas abrem esta já no anúncio certo, pelo identificador MLB.

## O que esta tela nunca faz sozinha

Nada aqui altera o anúncio no Mercado Livre: mudanças de preço, estoque ou conteúdo viram propostas que uma pessoa aprova e executa.

## Erros comuns

- Criar uma segunda proposta para um anúncio que já tem uma pendente.
- Confundir o tipo de anúncio (Clássico ou Premium) com o canal de venda.`,

  estudio: `# Estúdio de Anúncio

O Estúdio trabalha com rascunho, clone, auditoria de conteúdo e cobertura de descrição — nada publica sozinho.

## Para que serve

Veja quantas descrições de anúncios já foram capturadas, audite o conteúdo de um anúncio, acompanhe os rascunhos com o briefing e as versões, e clone um anúncio próprio para um novo rascunho a partir de um briefing de produto.

## Como ler

- A cobertura de descrição diz quantos anúncios já têm a descrição guardada; a auditoria só é completa nesses.
- Cada rascunho guarda suas versões; compare antes de escolher a que vai virar proposta.

## O que esta tela nunca faz sozinha

O Estúdio não publica nada no Mercado Livre. Publicar um rascunho passa por uma proposta, que precisa ser aprovada e executada por uma pessoa.

## Erros comuns

- Clonar um anúncio de outro vendedor: o clone parte sempre de um anúncio da própria conta.
- Esperar que o rascunho apareça no Mercado Livre sem passar pela fila de Aprovações.`,

  historico: `# Histórico e simulação

Esta tela mostra a evolução diária do catálogo e a simulação de preço, custo e investimento para a conta selecionada.

## Para que serve

Acompanhe dia a dia como o catálogo evoluiu no período e teste cenários: o que acontece com a margem se o preço, o custo ou o investimento em Ads mudarem. Os cenários são calculados pelo servidor.

## Como ler

- O teto de Ads, o ROAS mínimo e o ACOS máximo dizem até onde o investimento pode ir antes de a venda dar prejuízo.
- Dias sem leitura ficam como falha na linha do gráfico, nunca como zero.

## O que esta tela nunca faz sozinha

Simular não muda nada e não cria proposta. Para aplicar um cenário, crie a mudança pela tela do anúncio ou pelo Chat e aprove em Aprovações.

## Erros comuns

- Simular com um custo de produto desatualizado: revise o custo no Financeiro antes.
- Ler a contribuição do cenário como lucro líquido: despesas fixas ficam fora da simulação.`,

  vendas: `# Vendas

Vendas mostra desempenho, categorias, sazonalidade e previsão de faturamento por conta. A tela principal, "Vendas · Desempenho", traz os números do período com a variação, o gráfico diário, a participação das principais categorias e três abas: produtos, produtos parados e curvas A/B/C/E.

## Para que serve

Entender o que está vendendo, o que parou e de onde vem a receita. Você pode comparar com um segundo período e mandar linhas escolhidas para o Chat analisar.

## Como ler

- A receita é líquida: pedidos cancelados ficam fora e aparecem em separado.
- Produtos parados são os que vendiam e pararam, ou que têm estoque e nunca venderam.
- O cabeçalho mostra quando a conta foi sincronizada; em amarelo, a sincronização tem mais de 24 horas.

## Categorias

A subtela Categorias mostra de onde veio a receita: por categoria, domínio, tipo de anúncio ou logística. Use para ver concentração: poucas categorias com quase toda a receita pedem cuidado com estoque e Ads.

## Sazonalidade

A subtela Sazonalidade mostra o histórico mês a mês e por dia da semana. Use para planejar estoque e campanhas antes dos meses fortes e para não confundir uma queda sazonal com um problema da conta.

## Previsão

A subtela Previsão guarda as metas de vendas com um plano por produto, a previsão para o horizonte escolhido e uma projeção de curto prazo. A previsão parte do histórico; mudanças grandes de preço ou de estoque a tornam menos confiável.

## O que esta tela nunca faz sozinha

Vendas só lê dados. Cadastrar o custo de um produto grava no Quorvane; nada aqui muda o anúncio no Mercado Livre.

## Erros comuns

- Comparar um período de 7 dias com um de 30.
- Tomar uma previsão como garantia em uma conta com pouco histórico.`,
};
