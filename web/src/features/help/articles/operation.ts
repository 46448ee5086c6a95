// Articles of the screens that run an account day to day: stock, the ERP, clients, the client
// detail, customer service and shipping.

export const OPERATION_ARTICLES: Readonly<Record<string, string>> = {
  estoque: `# Estoque

Estoque reúne o depósito, os vínculos, o piloto automático e a reposição para o Full da conta selecionada.

## Para que serve

- Depósito: o estoque mestre, com produtos que têm um saldo real e regem todos os anúncios ligados a eles, os incidentes de venda acima do estoque, os custos, as movimentações manuais e a lista de risco de ruptura.
- Vínculos: a porta de entrada do estoque mestre; agrupa por SKU os anúncios ainda sem produto e permite criar produtos, ligar a produtos existentes ou montar o catálogo inteiro.
- Autopiloto: responde se o piloto automático de redução de estoque está funcionando de verdade e, se travou, o que fazer.
- Reposição Full: a classificação de risco e a sugestão de reposição para os anúncios com logística Full.

## Como ler

- A cobertura diz quantos dias o estoque dura no ritmo de vendas atual; a receita em risco mostra o que se perde se faltar estoque.
- Na reposição, só anúncios Full entram nas contas; estoque próprio, Flex e Mercado Envios ficam de fora.

## O que esta tela nunca faz sozinha

O piloto automático só reduz estoque de anúncio, nunca aumenta e nunca escreve no Full. Gerar um plano de reposição salva um documento; nada é enviado ao Mercado Livre. Mudanças de estoque de anúncio viram propostas.

## Erros comuns

- Ligar o piloto automático sem os vínculos feitos: ele não sabe qual produto rege cada anúncio.
- Ler o risco da reposição sem conferir a política de cobertura usada no cálculo.`,

  erp: `# ERP (Bling)

Esta tela mostra onde o estoque do ERP discorda do que está anunciado — leitura pura.

## Para que serve

Compare, para a conta selecionada, o estoque guardado no Bling do cliente com o que está anunciado no Mercado Livre, e gerencie a conexão da conta com o Bling.

## Como ler

- Cada divergência mostra o produto, o saldo no Bling e o estoque no anúncio; a lista padrão traz as abertas.
- Uma divergência resolvida some da lista aberta, mas continua no histórico.

## O que esta tela nunca faz sozinha

Nada aqui escreve no Bling nem no Mercado Livre. Para corrigir um estoque, use o estoque mestre ou uma proposta de mudança.

## Erros comuns

- Tentar conectar o Bling sem ser dono ou administrador: o servidor recusa.
- Achar que a divergência vai se corrigir sozinha; ela só some quando os dois lados voltam a concordar.`,

  clientes: `# Clientes

Clientes mostra as contas conectadas, a sincronização e o acesso ao Raio X de cada uma.

## Para que serve

Traga uma conta nova (pelo seu login do Mercado Livre ou por um link de autorização enviado ao dono da conta), acompanhe e comande a sincronização de cada conta, renomeie contas, dê acesso a colegas, remova uma conta de vez e compare várias contas lado a lado.

## Como ler

- A situação da sincronização, no alto, diz quantas contas estão conectadas, quais pedem atenção e o que está sincronizando agora.
- Uma conta com a autorização vencida pede reconexão: sem isso ela para de sincronizar.
- A busca encontra a conta pelo nome, apelido ou identificador MELI.

## O que esta tela nunca faz sozinha

Remover uma conta pede confirmação e apaga os dados dela do workspace; nada é apagado no Mercado Livre. A autorização é feita na página do Mercado Livre, fora do aplicativo.

## Erros comuns

- Enviar o link de autorização para a pessoa errada: quem autoriza precisa ser o dono da conta no Mercado Livre.
- Sincronizar de novo uma conta que já está na fila: espere a vez dela.`,

  raiox: `# Raio X

O Raio X é o retrato consolidado de saúde e crescimento de uma conta. Abrir o Raio X também torna essa conta a conta selecionada do aplicativo, para que as telas ligadas abram nela.

## Visão geral

- Saúde da conta: o score de 0 a 100 com a faixa (forte, saudável, atenção, crítico), a situação da saúde, o score manual do consultor quando existe, os cinco componentes do score, a reputação e os bloqueios, e a cobertura de dados quando algum domínio não está disponível.
- Gargalo principal: o que mais trava a conta agora, com a evidência e o próximo passo recomendado; pode ter sido definido por você ou detectado automaticamente.
- Consumo de API (MELI): as chamadas das últimas 24 horas por família, as recusadas por limite de taxa (429) e o pico.
- Crescimento vs. período anterior, Produtos líderes, Metas da conta e Ondas de trabalho.

## Como ler

- A faixa é decidida pelo score sem arredondar: 74,6 aparece como 75, mas ainda é "saudável".
- Uma resposta vazia de consumo de API não é "zero chamadas": ela também aparece quando a conta ainda não tem identificador MELI.
- O contador de API é do Quorvane, não a cota oficial do Mercado Livre.
- As métricas detalhadas não são refeitas aqui: os links levam a Ads, Financeiro, Estoque, Sinais e Aprovações.

## Histórico

A aba Histórico lista os eventos da conta, oito por vez, filtrados por fonte: operações, sinais, atendimento, conexões, sincronização e análises. Uma conta sem identificador MELI não tem histórico.

## Automação

A aba Automação mostra as políticas de autonomia ativas: o que esta conta executa sozinha, sem aprovação individual. Cada política tem um disjuntor; se ele desarmar, as propostas daquele tipo voltam para a aprovação manual até alguém destravar.

## O que esta tela nunca faz sozinha

O Raio X não altera a conta no Mercado Livre. Revogar uma política ou destravar um disjuntor muda apenas como as próximas propostas serão tratadas.

## Erros comuns

- Decidir com dados defasados: quando aparece o aviso de frescor, sincronize a conta antes.
- Esquecer que uma política "Todas as contas" vale também para as outras contas do workspace.`,

  atendimento: `# Atendimento

Atendimento é a triagem interna de casos de pós-venda de uma conta: reclamações, devoluções, moderações, mensagens e restrições vindas das fotografias já sincronizadas do Mercado Livre.

## Para que serve

Organize quem cuida de cada caso e com qual prioridade, acompanhe a reputação da conta no período e monte planos de recuperação de reputação.

## Como ler

- Os casos vêm da última sincronização; um caso resolvido no Mercado Livre some depois da próxima.
- O plano de recuperação mostra quantas vendas sem problema e quanto faturamento a conta precisa para voltar ao patamar desejado.

## O que esta tela nunca faz sozinha

A triagem é interna: nada aqui envia mensagem ao comprador nem age no Mercado Livre.

## Erros comuns

- Responder o comprador achando que a resposta sai daqui: ela precisa ser feita no Mercado Livre.
- Ler a reputação de um período curto demais para o plano de recuperação.`,

  expedicao: `# Expedição

Expedição mostra a fila de envios de uma conta: situação do envio, nota fiscal e forma de entrega.

## Para que serve

Veja os envios que o Mercado Livre notificou, sua situação e subsituação, se a nota fiscal já foi emitida, como o pacote viaja e quais pedidos ele leva.

## Como ler

- Os filtros separam por situação, por nota fiscal e por logística.
- Um envio sem nota fiscal emitida pode travar a coleta: confira antes do horário de corte.

## O que esta tela nunca faz sozinha

A tela é só leitura: não despacha, não imprime etiqueta e não emite nota fiscal.

## Erros comuns

- Esperar que a situação mude aqui antes de o Mercado Livre notificar a mudança.
- Confundir o envio com o pedido: um envio pode levar mais de um pedido.`,
};
