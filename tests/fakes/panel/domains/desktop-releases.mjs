// The history of desktop releases, for the release notes.

export const ROUTES = [
  // Asked through the transport's request, not by a client method.
  ["desktopReleaseHistory", "GET", "/api/admin/desktop-releases/history"],
];

export const FIXTURES = {
  // The installed build's own version comes first, as the server lists every release.
  desktopReleaseHistory: {
    releases: [
      { version: "5.10.1", title: "Esta versão", introduction: "", highlights: [], publishedAt: "2026-12-10T12:00:00Z" },
      {
        version: "5.10.0",
        title: "Importador local mais rápido",
        introduction: "Referências grandes entram no pacote sem travar a janela.",
        highlights: [{ title: "Importador", description: "Leitura em partes.", items: ["Arquivos de até 200 MB", "Progresso por arquivo"] }],
        publishedAt: "2026-11-30T23:30:00-03:00",
      },
      { version: "5.9.2", title: "Correções do Brain", introduction: "Status do Brain sem atraso.", highlights: [] },
    ],
  },
};
