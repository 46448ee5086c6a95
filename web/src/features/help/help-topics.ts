// The built-in help: one topic per screen or feature, in the list's fixed order. A screen's help
// link opens "/ajuda#<id>".
import { DECISION_ARTICLES } from "./articles/decisions";
import { OPERATION_ARTICLES } from "./articles/operation";
import { SELLING_ARTICLES } from "./articles/selling";
import { WORKSPACE_ARTICLES } from "./articles/workspace";
import { GLOSSARIES, glossaryMarkdown } from "./glossary";

export interface HelpTopic {
  id: string;
  title: string;
  summary: string;
  content: string;
}

const TOPICS: readonly [id: string, title: string, summary: string][] = [
  ["hoje", "Visão geral", "A tela de abertura: o que precisa de você agora, antes do retrato do período."],
  ["ads", "Central de Ads", "Investimento, retorno e cobertura de anúncios patrocinados."],
  ["financeiro", "Financeiro", "Receita, margem e cobertura de custos por conta."],
  ["relatorios", "Relatórios", "Desempenho e produtos do período, no formato de levar ao cliente."],
  ["promocoes", "Promoções", "Campanhas de desconto e políticas de participação automática."],
  ["anuncios", "Anúncios", "Catálogo da conta com preço, tipo de anúncio e margem."],
  ["estudio", "Estúdio de Anúncio", "Rascunho, clone, auditoria de conteúdo e cobertura de descrição — nada publica sozinho."],
  ["historico", "Histórico e simulação", "Evolução diária do catálogo e simulação de preço, custo e investimento."],
  ["estoque", "Estoque", "Depósito, vínculos, piloto automático e reposição para o Full."],
  ["erp", "ERP (Bling)", "Onde o estoque do ERP discorda do que está anunciado — leitura pura."],
  ["whatsapp", "WhatsApp", "Pareamento pessoal do assistente pelo WhatsApp."],
  ["brain-share", "Brain Share", "Compartilhamento de conhecimento protegido entre consultores."],
  ["brain-vault", "Brain", "Suas notas cifradas de ponta a ponta, sincronizadas entre dispositivos e disponíveis na web."],
  ["chat", "Chat", "Conversa com o assistente de IA sobre a carteira."],
  ["clientes", "Clientes", "Contas conectadas, sincronização e acesso ao Raio X."],
  ["raiox", "Raio X", "Retrato consolidado de saúde e crescimento de uma conta."],
  ["propostas", "Aprovações", "Fila de aprovação de toda ação que muda algo no Mercado Livre."],
  ["sinais", "Sinais", "A fila inteira: o que o motor detectou e o que a equipe já está tratando."],
  ["achados", "Achados e classificação fiscal", "Descoberta com evidência esperando decisão, e a classificação fiscal candidata."],
  ["notificacoes", "Notificações", "O que a própria ferramenta fez, parou de fazer, ou precisa de você para continuar."],
  ["notificacoes-regras", "Regras de aviso", "O que precisa acontecer na conta para abrir um sinal — e a simulação antes de ligar."],
  ["automacoes", "Automações", "O que roda sozinho: ligado, desligado, ou bloqueado e por quê."],
  ["saude-operacao", "Saúde da operação", "O que está degradado na consultoria inteira agora, e o que não foi medido."],
  ["decisoes", "Tratativas", "Casos acompanhados ao longo do tempo, dentro da fila de Sinais."],
  ["documentos", "Documentos", "Entregáveis e relatórios gerados a partir do Chat."],
  ["atendimento", "Atendimento", "Triagem interna de casos de pós-venda de uma conta."],
  ["expedicao", "Expedição", "A fila de envios de uma conta: situação do envio, nota fiscal e forma de entrega."],
  ["usuarios", "Usuários", "Quem tem acesso ao workspace e com qual papel."],
  ["capacidades", "Capacidades", "O índice do que a ferramenta sabe fazer e por onde cada coisa se alcança."],
  ["configuracoes", "Configurações", "Aparência, segurança da sua sessão, versão instalada e Brain local."],
  ["conectar-agente", "Conectar agente", "Emitir e revogar sua chave pessoal para ligar um assistente de IA externo ao workspace."],
  ["plano-cobranca", "Plano e cobrança", "O que o workspace paga, o consumo de IA do mês e as faturas."],
  ["novidades", "Novidades", "O que mudou na versão instalada e em cada versão anterior."],
  ["importador-local", "Importador Local", "Trazer anúncios existentes para o Quorvane a partir de uma lista de referências."],
  ["vendas", "Vendas", "Desempenho, categorias, sazonalidade e previsão de faturamento por conta."],
];

const ARTICLES: Readonly<Record<string, string>> = { ...SELLING_ARTICLES, ...OPERATION_ARTICLES, ...DECISION_ARTICLES, ...WORKSPACE_ARTICLES };

export const HELP_TOPICS: readonly HelpTopic[] = TOPICS.map(([id, title, summary]) => ({
  id,
  title,
  summary,
  content: (ARTICLES[id] ?? "") + glossaryMarkdown(GLOSSARIES[id] ?? []),
}));

export const helpTopic = (id: string): HelpTopic | undefined => HELP_TOPICS.find((t) => t.id === id);
