// Articles of knowledge, conversation and the workspace itself: WhatsApp, the Brain and its
// share, the chat, documents, users, capabilities, settings, agents, billing, release notes and
// the local importer.

export const WORKSPACE_ARTICLES: Readonly<Record<string, string>> = {
  whatsapp: `# WhatsApp

Pareamento pessoal do assistente pelo WhatsApp: ligue o seu número de WhatsApp ao seu usuário do Quorvane e converse com o assistente de leitura por lá.

## Para que serve

Gere um código de uso único, envie pelo WhatsApp para o número oficial da plataforma e o pareamento fica feito. Você também pode convidar o dono de uma conta cliente para um acesso pelo WhatsApp limitado àquela conta.

## Como ler

- O código vale por pouco tempo; se vencer, gere outro.
- A lista mostra os pareamentos ativos e os pendentes.

## O que esta tela nunca faz sozinha

Nenhuma ação é executada pelo WhatsApp: o assistente de lá só lê e responde.

## Erros comuns

- Enviar o código de outro número que não o seu.
- Convidar o dono de uma conta achando que ele verá as outras contas: o acesso é limitado à conta convidada.`,

  "brain-share": `# Brain Share

Brain Share é o compartilhamento de conhecimento protegido entre consultores da sua consultoria ou de uma consultoria ligada à sua.

## Para que serve

Envie pastas de notas e imagens a colegas com cifragem de ponta a ponta: o servidor só guarda e repassa bytes cifrados e nunca conhece o nome de uma pasta, um caminho ou um conteúdo. Cada navegador que participa registra um dispositivo com sua própria chave.

## Como ler

- A caixa de entrada lista os envelopes endereçados a você; só o dispositivo que tem a chave certa consegue abrir.
- Um dispositivo revogado não recebe mais nada.

## O que esta tela nunca faz sozinha

Nada é enviado sem você escolher a pasta e o destinatário. A chave privada nunca sai do navegador.

## Erros comuns

- Abrir em outro navegador e esperar ver a pasta: ela foi cifrada para os dispositivos registrados.
- Limpar os dados do navegador e perder a chave do dispositivo.`,

  "brain-vault": `# Brain

Suas notas cifradas de ponta a ponta, sincronizadas entre dispositivos e disponíveis na web.

## Para que serve

O servidor guarda só bytes opacos, um número de versão por nota e um índice cifrado. A chave do cofre vem de uma frase de recuperação de 12 palavras que só você tem. Depois de desbloquear, abrir o cofre de novo em até 30 minutos não pede a frase.

## Como ler

- "Sincronizar agora" junta as notas deste navegador com as do servidor; quando duas edições brigam, o Quorvane tenta unir as linhas e, se não der, salva uma cópia de conflito.
- A busca procura só nas notas já abertas neste navegador.

## O que esta tela nunca faz sozinha

A frase de recuperação nunca vai para o servidor. Ninguém, nem a equipe do Quorvane, consegue recuperar as notas sem ela.

## Erros comuns

- Perder a frase de recuperação: sem ela o cofre não abre.
- Editar a mesma nota em dois dispositivos sem sincronizar e estranhar a cópia de conflito.`,

  chat: `# Chat

Conversa com o assistente de IA sobre a carteira. O item "Agente" da navegação abre sempre uma conversa nova.

## Para que serve

Pergunte sobre vendas, anúncios, Ads ou qualquer conta. Quando o agente está habilitado no workspace, a resposta chega em tempo real com a trilha das ferramentas que ele usou, e cada proposta que ele criar aparece como um cartão. No aplicativo de computador você pode anexar o texto de uma pasta local depois de ver uma prévia e o custo em créditos.

## Como ler

- As conversas ficam na coluna da esquerda, com busca, pastas, etiquetas e abas abertas.
- Debaixo de cada resposta há quatro ações: salvar no Brain, criar entregável, criar ação e copiar.

## O que esta tela nunca faz sozinha

O assistente só prepara propostas; nada é executado no Mercado Livre sem aprovação e execução humanas. Nada da pasta local sai do computador antes de você confirmar a prévia.

## Erros comuns

- Anexar uma pasta grande demais e gastar créditos sem necessidade: confira a prévia.
- Achar que a proposta criada pelo Chat já foi aplicada.`,

  documentos: `# Documentos

Entregáveis e relatórios gerados a partir do Chat e dos agendamentos.

## Para que serve

A lista tem duas abas: entregáveis e relatórios. Na aba de relatórios você gerencia os agendamentos que geram briefings e relatórios de cliente automaticamente. Cada documento abre em uma tela própria, onde você edita, exporta em HTML, compartilha com alguém de fora por um link que expira e troca comentários.

## Como ler

- A cadência de um agendamento diz de quanto em quanto tempo ele gera um documento novo.
- Um link compartilhado para de funcionar quando expira ou é revogado.

## O que esta tela nunca faz sozinha

Um documento só sai do Quorvane quando você compartilha o link ou exporta o arquivo.

## Erros comuns

- Compartilhar o link sem prazo curto em documentos com dados sensíveis.
- Editar um documento gerado por agendamento e esperar que a próxima geração mantenha a edição.`,

  usuarios: `# Usuários

Quem tem acesso ao workspace e com qual papel. Só donos e administradores chegam a esta tela.

## Para que serve

Convide, renomeie, ative, desative e remova usuários da consultoria; veja a versão do aplicativo de computador que cada consultor usa; organize as carteiras com atribuição em lote e transferência de carteira inteira. O dono também redefine a verificação em duas etapas, exige essa verificação no workspace e consulta a auditoria de identidade.

## Como ler

- Um usuário desativado não entra, mas continua no histórico; remover é definitivo.
- A carteira diz quais contas cada consultor acompanha.

## O que esta tela nunca faz sozinha

Nenhum usuário é removido sem confirmação. Um convite só vira usuário quando a pessoa aceita.

## Erros comuns

- Remover quando bastava desativar.
- Transferir a carteira para a pessoa errada: confira antes de confirmar.`,

  capacidades: `# Capacidades

O índice do que a ferramenta sabe fazer e por onde cada coisa se alcança.

## Para que serve

Procure uma capacidade e veja se ela tem uma tela, se só se alcança pelo Chat ou se é uma habilidade de conversa. Daqui você abre a tela ou pede ao Chat para fazer.

## Como ler

- A busca procura no nome e na descrição de cada capacidade.
- "Só pelo Chat" quer dizer que não existe tela para aquilo; peça ao assistente.

## O que esta tela nunca faz sozinha

A tela só indica o caminho; nada é executado sem você abrir a tela ou enviar o pedido ao Chat.

## Erros comuns

- Procurar pelo nome técnico em vez de descrever o que você quer fazer.`,

  configuracoes: `# Configurações

Aparência, segurança da sua sessão, versão instalada e Brain local.

## Para que serve

Escolha o tema e o zoom, veja a conta com que você entrou, as suas sessões abertas, troque a senha, ligue a verificação em duas etapas, confira a versão instalada e procure atualizações, e cuide do Brain local no computador.

## Como ler

- Encerrar uma sessão desconecta aquele dispositivo na hora.
- Trocar a senha encerra as suas outras sessões.
- Uma atualização só é instalada depois que a assinatura do pacote confere.

## O que esta tela nunca faz sozinha

Nenhuma atualização é instalada sem você mandar. A verificação em duas etapas só liga depois que você confirma um código do aplicativo autenticador.

## Erros comuns

- Perder o acesso ao autenticador sem pedir ao dono do workspace que redefina a verificação.
- Fechar o aplicativo no meio da instalação de uma atualização.`,

  "conectar-agente": `# Conectar agente

Emitir e revogar sua chave pessoal para ligar um assistente de IA externo ao workspace.

## Para que serve

Agentes que falam o protocolo MCP usam uma chave pessoal; um GPT privado usa uma chave do workspace. A tela emite e revoga as duas, mostra os trechos prontos de instalação e traz um guia passo a passo por agente, com as armadilhas de sempre.

## Como ler

- Os trechos de instalação usam a variável de ambiente QUORVANE_MCP_TOKEN, nunca a chave escrita no texto.
- A chave aparece uma vez só, na emissão: guarde em lugar seguro.

## O que esta tela nunca faz sozinha

Nenhum agente externo aprova ou executa operações: propor só prepara uma mudança para uma pessoa aprovar no painel.

## Erros comuns

- Colar a chave direto no arquivo de configuração e publicá-lo.
- Esquecer de revogar a chave de um computador que você não usa mais.`,

  "plano-cobranca": `# Plano e cobrança

O que o workspace paga, o consumo de IA do mês e as faturas. Só donos e administradores chegam a esta tela.

## Para que serve

Veja o plano do workspace, o consumo de IA do mês contra a franquia do plano, a conta do mês, troque de plano, consulte as faturas guardadas pela plataforma de pagamento e cancele a cobrança recorrente.

## Como ler

- O consumo de IA soma o uso de todos os usuários do workspace.
- Uma fatura em aberto continua valendo mesmo depois de trocar de plano.

## O que esta tela nunca faz sozinha

Trocar de plano ou cancelar a cobrança pede confirmação; nenhuma cobrança nova é feita sem que alguém com o papel de dono ou administrador confirme aqui.

## Erros comuns

- Cancelar a cobrança achando que isso apaga os dados: as contas continuam no workspace.`,

  novidades: `# Novidades

O que mudou na versão instalada e em cada versão anterior.

## Para que serve

A tela mostra as notas da versão instalada e, no aplicativo de computador, o histórico das versões anteriores guardado no servidor.

## Como ler

- A versão no alto é a que está rodando agora.
- Cada versão anterior lista o que entrou, o que mudou e o que foi corrigido.

## O que esta tela nunca faz sozinha

Ler as novidades não instala nada; as atualizações ficam em Configurações.

## Erros comuns

- Procurar uma mudança que ainda não chegou: confira se a sua versão é a mais nova.`,

  "importador-local": `# Importador Local

Trazer anúncios existentes para o Quorvane a partir de uma lista de referências.

## Para que serve

Escolha a conta cliente, o arquivo Markdown com as referências dos anúncios e uma pasta de saída. O aplicativo de computador faz a importação pelo componente de conexão e mostra o progresso linha a linha; no fim, um pacote local fica pronto para revisão. A tela guarda um histórico curto das importações e abre a pasta de cada pacote. O painel do Brain local fica na mesma tela.

## Como ler

- Cada linha de progresso diz o que está sendo lido; uma linha de erro não para as outras referências.
- O histórico mostra quando cada importação terminou e onde ficou o pacote.

## O que esta tela nunca faz sozinha

O Importador só gera arquivos no seu computador para revisão; nada é publicado no Mercado Livre. Só uma importação roda por vez.

## Erros comuns

- Escolher uma pasta de saída sem permissão de escrita.
- Iniciar outra importação antes de a primeira terminar.`,
};
