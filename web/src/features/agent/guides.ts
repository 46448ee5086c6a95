// The step-by-step guide of each agent, with what usually goes wrong at each step. Content, in the
// order of the picker; every MCP guide starts by keeping the key in the environment variable.
import { CLEAR_CLIPBOARD_COMMAND, claudeCodeSnippet, codexSnippet, genericSnippet, SETX_COMMAND, TOKEN_VARIABLE } from "./agent-rules";

export type GuideId = "claude-code" | "claude-desktop" | "codex" | "chatgpt" | "generic";

export interface GuideCommand {
  text: string;
  copyLabel: string;
}

export interface GuidePitfall {
  symptom: string;
  cause: string;
  fix: string;
  command?: GuideCommand;
}

export interface GuideStep {
  title: string;
  body: string;
  command?: GuideCommand;
  pitfall?: GuidePitfall;
}

export interface ConfigPath {
  system: string;
  path: string;
  confidence: "verificado" | "nao-verificado";
}

export interface AgentGuide {
  id: GuideId;
  name: string;
  tagline: string;
  surface: "mcp" | "gpt-actions";
  summary: string;
  blocker?: { title: string; body: string };
  configPaths: ConfigPath[];
  steps: GuideStep[];
  verification: { title: string; body: string; command?: GuideCommand };
}

export interface GuideAddresses {
  server: string;
  tokenServer: string;
  openApi: string;
}

function keyStep(): GuideStep {
  return {
    title: `Guarde a chave na variável ${TOKEN_VARIABLE}`,
    body: `Emita a chave pessoal acima, copie-a e guarde o valor na variável de ambiente ${TOKEN_VARIABLE}: todo comando deste guia usa o nome da variável, nunca o valor. No Windows, com a chave copiada, cole o comando abaixo no PowerShell, limpe a área de transferência e abra um terminal NOVO depois.`,
    command: { text: `${SETX_COMMAND}\n${CLEAR_CLIPBOARD_COMMAND}`, copyLabel: "Copiar comandos do PowerShell" },
    pitfall: {
      symptom: "O agente responde 401 ou diz que a chave está vazia.",
      cause: "O terminal foi aberto antes do setx: a variável só existe nos terminais abertos depois.",
      fix: "Feche o terminal e abra um novo antes de seguir.",
    },
  };
}

export function agentGuides({ server, tokenServer, openApi }: GuideAddresses): AgentGuide[] {
  return [
    {
      id: "claude-code",
      name: "Claude Code",
      tagline: "Linha de comando (CLI), no seu computador",
      surface: "mcp",
      summary: "Registra o Quorvane como servidor MCP do usuário; o Claude Code lê a chave da variável a cada chamada.",
      configPaths: [
        { system: "Windows", path: "%USERPROFILE%\\.claude.json", confidence: "nao-verificado" },
        { system: "macOS e Linux", path: "~/.claude.json", confidence: "nao-verificado" },
      ],
      steps: [
        keyStep(),
        {
          title: "Adicione o servidor",
          body: "Cole o comando num terminal novo. As aspas simples deixam a referência à variável como texto: quem a lê é o agente, não o shell.",
          command: { text: claudeCodeSnippet(server), copyLabel: "Copiar comando do Claude Code" },
          pitfall: {
            symptom: "A configuração do agente mostra a chave escrita por extenso.",
            cause: "O comando foi colado com aspas duplas, e o shell trocou a variável pelo valor.",
            fix: "Remova o servidor e adicione de novo com o comando acima, sem trocar as aspas.",
            command: { text: "claude mcp remove quorvane --scope user", copyLabel: "Copiar comando de remoção" },
          },
        },
      ],
      verification: { title: "Confira", body: "O servidor quorvane aparece na lista como conectado.", command: { text: "claude mcp list", copyLabel: "Copiar comando de verificação" } },
    },
    {
      id: "claude-desktop",
      name: "Claude Desktop",
      tagline: "Aplicativo de janela, no seu computador",
      surface: "mcp",
      summary: "Usa o servidor MCP do Quorvane como conector personalizado.",
      blocker: {
        title: "Conector por chave ainda depende do plano do Claude",
        body: `Nem todo plano do Claude Desktop aceita conector remoto com cabeçalho de autorização. Se o seu não aceitar, use o endereço sem oferta de login (${tokenServer}) ou outro agente deste guia.`,
      },
      configPaths: [
        { system: "Windows", path: "%APPDATA%\\Claude\\claude_desktop_config.json", confidence: "nao-verificado" },
        { system: "macOS", path: "~/Library/Application Support/Claude/claude_desktop_config.json", confidence: "nao-verificado" },
      ],
      steps: [
        keyStep(),
        {
          title: "Adicione o conector",
          body: `Nas configurações do aplicativo, adicione um conector personalizado com o endereço ${server}.`,
          pitfall: {
            symptom: "O aplicativo abre uma página de login em vez de conectar.",
            cause: "O conector tentou o login do navegador em vez da chave.",
            fix: `Use o endereço ${tokenServer}, que não oferece login.`,
          },
        },
      ],
      verification: { title: "Confira", body: "Peça ao Claude para listar as ferramentas do Quorvane; a lista deve aparecer." },
    },
    {
      id: "codex",
      name: "Codex",
      tagline: "Agente de linha de comando da OpenAI",
      surface: "mcp",
      summary: "Lê o servidor do arquivo de configuração e a chave da variável de ambiente.",
      configPaths: [
        { system: "Windows", path: "%USERPROFILE%\\.codex\\config.toml", confidence: "nao-verificado" },
        { system: "macOS e Linux", path: "~/.codex/config.toml", confidence: "nao-verificado" },
      ],
      steps: [
        keyStep(),
        {
          title: "Edite o config.toml",
          body: "Cole as três linhas no fim de ~/.codex/config.toml (crie o arquivo se não existir).",
          command: { text: codexSnippet(server), copyLabel: "Copiar configuração do Codex" },
          pitfall: {
            symptom: "O Codex não encontra o servidor quorvane.",
            cause: "O bloco foi colado dentro de outra seção do arquivo.",
            fix: "Deixe [mcp_servers.quorvane] numa linha própria, fora de outro bloco.",
          },
        },
      ],
      verification: { title: "Confira", body: "O servidor quorvane aparece na lista.", command: { text: "codex mcp list", copyLabel: "Copiar comando de verificação" } },
    },
    {
      id: "chatgpt",
      name: "ChatGPT",
      tagline: "GPT privado, no navegador",
      surface: "gpt-actions",
      summary: "Um GPT privado lê o workspace pelas GPT Actions, com a chave do GPT privado (somente leitura).",
      configPaths: [],
      steps: [
        { title: "Emita a chave do GPT privado", body: "Na seção acima, um dono ou administrador emite a chave do workspace. Ela aparece uma única vez." },
        {
          title: "Importe as ações",
          body: `No editor do GPT, em Ações, importe o esquema de ${openApi}.`,
          pitfall: {
            symptom: "O editor diz que o esquema é inválido.",
            cause: "O endereço foi colado com espaço ou sem https.",
            fix: "Cole o endereço exatamente como aparece aqui.",
          },
        },
        { title: "Configure a autenticação", body: "Escolha chave de API, tipo Bearer, e cole a chave do GPT privado." },
      ],
      verification: { title: "Confira", body: "Pergunte ao GPT quais contas ele enxerga: a resposta deve listar as contas do workspace." },
    },
    {
      id: "generic",
      name: "Outro agente",
      tagline: "Qualquer cliente de MCP, por arquivo JSON",
      surface: "mcp",
      summary: "A maioria dos clientes de MCP lê um arquivo JSON com o servidor e o cabeçalho.",
      configPaths: [{ system: "Depende do cliente", path: "arquivo de configuração MCP do cliente", confidence: "nao-verificado" }],
      steps: [
        keyStep(),
        {
          title: "Adicione o servidor ao arquivo",
          body: "Junte o bloco abaixo ao arquivo de configuração do cliente.",
          command: { text: genericSnippet(server), copyLabel: "Copiar configuração genérica" },
          pitfall: {
            symptom: "O cliente envia a referência à variável como texto e recebe 401.",
            cause: "Esse cliente não expande ${...} no cabeçalho.",
            fix: "Veja na documentação do cliente como ele lê variáveis de ambiente.",
          },
        },
      ],
      verification: { title: "Confira", body: "O cliente lista as ferramentas do Quorvane." },
    },
  ];
}

export function findGuide(guides: readonly AgentGuide[], id: string): AgentGuide {
  const guide = guides.find((g) => g.id === id);
  if (!guide) throw new Error(`Guia de agente desconhecido: ${id}`);
  return guide;
}
