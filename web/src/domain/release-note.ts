// What a release note holds, and the note of this build.

export interface ReleaseHighlight {
  title: string;
  description: string;
  items: string[];
}

export interface ReleaseNote {
  version: string;
  title: string;
  introduction: string;
  highlights: ReleaseHighlight[];
}

export interface PublishedReleaseNote extends ReleaseNote {
  publishedAt?: string | null;
}

// Written with each release, for the version it ships as.
export const CURRENT_RELEASE_NOTE: ReleaseNote = {
  version: "5.10.1",
  title: "Configurações num só lugar e atualização com um clique",
  introduction:
    "A versão 5.10.1 reúne numa tela o que pertence a este computador e a você — aparência, sessões abertas, senha e verificação em duas etapas — e passa a instalar as próprias atualizações.",
  highlights: [
    {
      title: "Configurações deste computador",
      description: "Tema, zoom, conta e segurança ficam em Configurações.",
      items: [
        "Tema claro, escuro ou o do sistema, e sete níveis de zoom que ampliam gráficos e tabelas junto com o texto.",
        "A lista das sessões abertas da sua conta, com o aparelho de cada uma, para encerrar uma delas ou todas as outras.",
        "Troca da própria senha e ativação da verificação em duas etapas, com códigos de recuperação.",
      ],
    },
    {
      title: "Atualização do aplicativo",
      description: "O Quorvane Desktop procura uma versão nova ao abrir e avisa na barra superior.",
      items: [
        "As novidades da versão nova aparecem antes de instalar.",
        "A assinatura do pacote é validada antes de qualquer instalação, e o download mostra o progresso.",
        "Ao final, o aplicativo é reaberto sozinho.",
      ],
    },
    {
      title: "Novidades de cada versão",
      description: "Esta tela mostra o que mudou na versão instalada e, quando o servidor guarda, nas anteriores.",
      items: ["O histórico lista as versões da mais recente para a mais antiga, com a data de publicação."],
    },
  ],
};

const two = (n: number) => String(n).padStart(2, "0");

// The day a release was published, in UTC ("05/12/2026").
export function publishedDateText(publishedAt: string | null | undefined): string {
  if (typeof publishedAt !== "string" || publishedAt.trim() === "") return "sem data";
  const date = new Date(publishedAt);
  if (Number.isNaN(date.getTime())) return "sem data";
  return `${two(date.getUTCDate())}/${two(date.getUTCMonth() + 1)}/${date.getUTCFullYear()}`;
}

export interface ReleaseHistory {
  releases: PublishedReleaseNote[];
}

// The server's releases other than the one installed, in its order.
export function earlierReleases(history: ReleaseHistory | null | undefined, installedVersion: string): PublishedReleaseNote[] {
  const releases = Array.isArray(history?.releases) ? history.releases : [];
  return releases.filter((release) => release && release.version !== installedVersion);
}
