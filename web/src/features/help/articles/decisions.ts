// Articles of the screens where people decide: approvals, signals, findings, notifications and
// their rules, automations, operation health and decision cases.

export const DECISION_ARTICLES: Readonly<Record<string, string>> = {
  propostas: `# Aprovações

Aprovações é a fila de aprovação de toda ação que muda algo no Mercado Livre, de todas as contas da consultoria.

## Para que serve

Nada é escrito em uma conta do Mercado Livre sem uma aprovação humana e uma execução humana (ou uma política de autonomia assinada). A tela tem quatro filas em abas: pendentes, aprovadas aguardando execução, resultados medidos das mudanças executadas e casos detectados sem proposta. Daqui saem também os fluxos em lote: aprovar todas, executar todas, mandar para um disparo de execução, limpar propostas antigas e desfazer mudanças executadas.

## Como ler

- Aprovar não executa: só libera o passo de execução. Executar é o clique que altera a conta real.
- Algumas propostas pedem duas aprovações de pessoas diferentes.
- Uma proposta expirada não pode mais ser aprovada; peça uma nova.
- Os disparos de execução aparecem em Execuções, que você pode acompanhar enquanto usa o resto do aplicativo.

## O que esta tela nunca faz sozinha

Nenhuma proposta é executada sem alguém mandar. Ações sobre várias propostas de uma vez pedem a senha atual de novo. "Aprovar sempre nesta conta" assina uma política que exige verificação em duas etapas ligada.

## Erros comuns

- Aprovar em lote sem abrir as propostas de risco alto ou fiscal.
- Achar que uma proposta rejeitada volta sozinha: ela precisa ser criada de novo.`,

  sinais: `# Sinais

Sinais é a fila inteira: o que o motor detectou e o que a equipe já está tratando.

## Para que serve

O motor de sinais observa cada conta e abre um sinal quando uma métrica cruza uma das regras da consultoria. A fila junta sinais e tratativas, ordenados por etapa e urgência, com filtros por conta, severidade e polaridade.

## Como ler

- Cada pessoa faz a própria triagem: marcar como lido, reconhecer, adiar ou arquivar muda só a sua fila, não fecha o sinal para os colegas.
- Um sinal vira tratativa quando alguém decide acompanhá-lo ao longo do tempo.
- Sinais positivos (boas notícias) também aparecem, com a polaridade indicada.

## O que esta tela nunca faz sozinha

Sinais não mexem na conta. Para agir, crie uma tratativa ou uma proposta, que segue para Aprovações.

## Erros comuns

- Arquivar achando que resolveu para todos: o arquivamento é só seu.
- Ignorar um sinal adiado: ele volta quando o adiamento termina.`,

  achados: `# Achados e classificação fiscal

Esta tela mostra descoberta com evidência esperando decisão, e a classificação fiscal candidata, para a conta selecionada.

## Para que serve

Os achados de consultoria são o que o agente de análise encontrou, com a evidência, seguindo um fluxo de estados até a decisão. A classificação fiscal traz códigos NCM candidatos pesquisados pelo agente para os produtos.

## Como ler

- Cada achado mostra a evidência que o sustenta; leia antes de aceitar.
- Uma classificação candidata não é a classificação oficial até alguém aprovar.

## O que esta tela nunca faz sozinha

Nenhuma classificação fiscal é aplicada sem que uma pessoa aprove ou rejeite com uma nota escrita. Nada é alterado no Mercado Livre a partir daqui.

## Erros comuns

- Aprovar um NCM sem conferir a descrição do produto.
- Rejeitar sem nota: a nota é obrigatória e ajuda o agente a não repetir o erro.`,

  notificacoes: `# Notificações

Notificações mostram o que a própria ferramenta fez, parou de fazer, ou precisa de você para continuar.

## Para que serve

São diferentes dos sinais, que falam do negócio do cliente: uma notificação fala do Quorvane, como uma sincronização que falhou, uma autorização que venceu ou uma automação que parou. Cada notificação tem um botão que leva à tela que a resolve.

## Como ler

- O sino no alto mostra quantas não lidas existem; a tela lista todas.
- Marcar como lida tira do contador; dispensar tira da lista.

## O que esta tela nunca faz sozinha

Uma notificação só avisa. A correção é feita na tela para onde ela leva.

## Erros comuns

- Dispensar a notificação sem resolver a causa: ela pode voltar na próxima sincronização.`,

  "notificacoes-regras": `# Regras de aviso

Regras de aviso definem o que precisa acontecer na conta para abrir um sinal — e a simulação antes de ligar. Elas ficam na segunda aba de Automações.

## Para que serve

Crie uma regra, ajuste seus limites e teste com a simulação sobre os dados reais da conta antes de ligar. Depois de ligada, a regra passa a abrir sinais na fila de Sinais.

## Como ler

- A simulação diz quantos sinais a regra teria aberto no período; uma regra que abriria dezenas por dia vai virar ruído.
- Uma regra desligada não abre sinais, mas continua guardada.

## O que esta tela nunca faz sozinha

Uma regra de aviso só abre sinais; ela não executa nada no Mercado Livre.

## Erros comuns

- Ligar sem simular.
- Criar duas regras para a mesma métrica com limites parecidos e receber sinais em dobro.`,

  automacoes: `# Automações

Automações mostra o que roda sozinho: ligado, desligado, ou bloqueado e por quê, para a conta selecionada. Só donos e administradores chegam a esta tela.

## Para que serve

Veja as suas preocupações (medos em linguagem simples, cada um apoiado por regras de sinal), as regras de boas notícias, o painel de auditoria de cada automação com o interruptor por conta, o formulário para propor uma automação nova a um administrador e as regras propostas pelo agente. A aba "Regras de aviso" guarda as regras de notificação.

## Como ler

- "Como está nesta conta" diz se a automação está ligada, desligada ou bloqueada, e o motivo do bloqueio.
- "Já fez" conta quantas vezes ela agiu ou avisou.

## O que esta tela nunca faz sozinha

Ligar qualquer coisa que age (e não só avisa) exige uma sessão com verificação em duas etapas ligada; sem isso o interruptor fica desabilitado, com a explicação.

## Erros comuns

- Ligar uma automação na conta errada: confira a conta selecionada no alto.
- Tentar ligar sem verificação em duas etapas e achar que a tela travou.`,

  "saude-operacao": `# Saúde da operação

Saúde da operação mostra o que está degradado na consultoria inteira agora, e o que não foi medido. Só donos e administradores chegam a esta tela.

## Para que serve

A tela lista, seção por seção, o que está degradado em todas as contas ao mesmo tempo: sincronização, autorizações, automações e filas.

## Como ler

- Uma seção sem fonte de dados diz isso claramente: "não medido" não quer dizer que está tudo bem.
- Cada item aponta a conta e a tela onde o problema se resolve.

## O que esta tela nunca faz sozinha

A tela só lê. A correção é feita na conta ou na tela indicada.

## Erros comuns

- Ler uma seção vazia como saudável quando ela não tem fonte de dados.`,

  decisoes: `# Tratativas

Tratativas são casos acompanhados ao longo do tempo, dentro da fila de Sinais. Cada tratativa abre em uma tela própria.

## Para que serve

A tela da tratativa mostra os fatos do caso, o impacto estimado, a evidência e a ação sugerida, a proposta de mudança ligada a ele (ou um formulário para criar uma), os campos de situação, prazo, responsável e recomendação, os comentários, os eventos de auditoria e simulações de leitura.

## Como ler

- Uma tratativa atrasada tem o prazo vencido e continua aberta.
- A proposta ligada é acompanhada ali mesmo, com o mesmo cartão da fila de Aprovações.

## O que esta tela nunca faz sozinha

Criar a proposta a partir da tratativa não executa nada: ela segue para aprovação e execução como qualquer outra.

## Erros comuns

- Fechar a tratativa antes de medir o resultado da mudança.
- Deixar a tratativa sem responsável: ninguém é avisado do prazo.`,
};
