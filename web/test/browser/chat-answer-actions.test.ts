// The actions under a chat answer in the built page against the stand-in panel: saving the answer
// as a note into a folder (an origin-private folder standing in for the picked one) or as a
// download, making a deliverable, turning it into a case, a task or a proposal, and copying it.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, type ScreenOptions } from "../support/fixture";

const it = base.extend("open", async ({ openScreen }) => (options: ScreenOptions = {}) => openScreen("/chat?threadId=thread-1", options));

const actions = (page: Page) => page.locator('[data-answer-actions="msg-2"]');
const panelOf = (page: Page, name: string) => actions(page).locator(`[data-answer-action="${name}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);
const ANSWER =
  "## Vendas estáveis na semana\n\nA Loja Centro vendeu 142 unidades, 3% acima da semana anterior. O fone Bluetooth perdeu o Buy Box; propus baixar o preço.";

async function ready(page: Page) {
  await actions(page).waitFor();
  return actions(page);
}

// The picked folder is the origin's private one; what the page wrote is read back from it.
const usePrivateFolder = (page: Page) =>
  page.evaluate(() => {
    (window as unknown as { showDirectoryPicker: () => Promise<FileSystemDirectoryHandle> }).showDirectoryPicker = () => navigator.storage.getDirectory();
  });
const noPicker = (page: Page) =>
  page.evaluate(() => {
    delete (Window.prototype as unknown as { showDirectoryPicker?: unknown }).showDirectoryPicker;
    delete (window as unknown as { showDirectoryPicker?: unknown }).showDirectoryPicker;
  });
const writtenNotes = (page: Page) =>
  page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const folder = await (await root.getDirectoryHandle("03-Relatorios")).getDirectoryHandle("Chat");
    const files: Record<string, string> = {};
    for await (const [name, handle] of (folder as unknown as { entries(): AsyncIterable<[string, FileSystemFileHandle]> }).entries()) {
      files[name] = await (await handle.getFile()).text();
    }
    return files;
  });

async function save(scope: Locator) {
  await scope.getByRole("button", { name: "Salvar no Brain" }).click();
}

describe("Salvar no Brain", () => {
  // 01:30 UTC on the 6th is still the 5th in São Paulo: the path takes the UTC day, the conflict
  // suffix the local one.
  it.for([
    ["America/Sao_Paulo", "2026-12-05"],
    ["UTC", "2026-12-06"],
  ] as const)("writes the note into the picked folder, and beside it the second time, in %s", async ([timezoneId, localDay], { open }) => {
    const page = await open({ timezoneId, clock: "2026-12-06T01:30:07Z" });
    const scope = await ready(page);
    await usePrivateFolder(page);
    await save(scope);
    const form = panelOf(page, "save");
    expect(await form.getByLabel("Título da nota").inputValue()).toBe("Vendas estáveis na semana");
    await form.getByText("Vai gravar um .md na pasta do vault que você escolher (03-Relatorios/Chat).").waitFor();
    await save(form);
    await form.getByText("Salvo no Brain").waitFor();
    const first = "03-Relatorios/Chat/2026-12-06-vendas-estaveis-na-semana-013007.md";
    expect(await form.locator("[data-saved-path]").innerText()).toBe(first);
    expect(await form.getByText("Gravado ao lado").count()).toBe(0);

    await form.getByRole("button", { name: "Salvar de novo" }).click();
    await save(scope);
    await save(panelOf(page, "save"));
    await panelOf(page, "save").getByText("Gravado ao lado").waitFor();
    const second = `2026-12-06-vendas-estaveis-na-semana-013007-conflito-${localDay}.md`;
    expect(await panelOf(page, "save").locator("[data-saved-path]").innerText()).toBe(`03-Relatorios/Chat/${second}`);
    await panelOf(page, "save").getByText("Já existia um arquivo nesse caminho; a nota foi gravada ao lado, com sufixo de conflito.").waitFor();

    const notes = await writtenNotes(page);
    expect(Object.keys(notes).sort()).toEqual(["2026-12-06-vendas-estaveis-na-semana-013007.md", second].sort());
    expect(notes[second]).toBe(
      [
        "---",
        "created: 2026-12-06T01:30:07.000Z",
        "source: quorvane-chat",
        'account: "Loja Centro"',
        "tags:",
        "  - quorvane",
        "  - chat",
        "  - relatorio",
        "---",
        "",
        "# Vendas estáveis na semana",
        "",
        ANSWER,
        "",
      ].join("\n"),
    );
  });

  it("goes back to the form when the folder choice is cancelled, and shows a failure in it", async ({ open }) => {
    const page = await open();
    const scope = await ready(page);
    await page.evaluate(() => {
      (window as unknown as { showDirectoryPicker: () => Promise<never> }).showDirectoryPicker = () => Promise.reject(new DOMException("cancelado", "AbortError"));
    });
    await save(scope);
    const form = panelOf(page, "save");
    await form.getByLabel("Título da nota").fill("");
    await save(form);
    await form.getByRole("button", { name: "Salvar no Brain" }).waitFor();
    expect(await form.getByRole("alert").count()).toBe(0);
    await page.evaluate(() => {
      (window as unknown as { showDirectoryPicker: () => Promise<unknown> }).showDirectoryPicker = async () => ({
        name: "vault",
        getDirectoryHandle: () => Promise.reject(new DOMException("Disco cheio.", "QuotaExceededError")),
      });
    });
    await save(form);
    await form.getByText("Não foi possível salvar.").waitFor();
    await form.getByText("Disco cheio.").waitFor();
  });

  it("downloads the note where the browser cannot write a folder", async ({ open }) => {
    const page = await open({ acceptDownloads: true, clock: "2026-12-05T13:00:00Z", timezoneId: "UTC" });
    const scope = await ready(page);
    await noPicker(page);
    await save(scope);
    const form = panelOf(page, "save");
    await form.getByText("Este navegador não grava direto numa pasta — a nota virá como um download.").waitFor();
    await form.getByLabel("Título da nota").fill("   ");
    const [download] = await Promise.all([page.waitForEvent("download"), save(form)]);
    const name = "03-Relatorios__Chat__2026-12-05-nota-do-chat-2026-12-05-13-00-130000.md";
    expect(download.suggestedFilename()).toBe(name);
    const chunks: Buffer[] = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk as Buffer);
    expect(Buffer.concat(chunks).toString("utf8")).toContain("\n# Nota do Chat 2026-12-05 13:00\n\n## Vendas estáveis");
    await form.getByText("Baixado", { exact: true }).waitFor();
    await form
      .getByText(`Este navegador não grava direto numa pasta. O arquivo foi baixado como ${name} — mova-o pro vault em 03-Relatorios/Chat/2026-12-05-nota-do-chat-2026-12-05-13-00-130000.md.`)
      .waitFor();
  });
});

describe("Criar entregável", () => {
  it("checks the title, creates the deliverable and links to it", async ({ open, panel }) => {
    const page = await open();
    const scope = await ready(page);
    await scope.getByRole("button", { name: "Criar entregável" }).click();
    const form = panelOf(page, "deliverable");
    expect(await form.getByLabel("Título do entregável").inputValue()).toBe("Vendas estáveis na semana");
    expect(await form.getByLabel("Tipo").inputValue()).toBe("report");
    await form.getByLabel("Título do entregável").fill(" ab ");
    await form.getByText("O título precisa ter de 3 a 180 caracteres.").waitFor();
    expect(await form.getByRole("button", { name: "Criar", exact: true }).isDisabled()).toBe(true);
    await form.getByLabel("Título do entregável").fill("Resumo semanal da Loja Centro");
    await form.getByLabel("Tipo").selectOption("analysis");
    await form.getByRole("button", { name: "Criar", exact: true }).click();
    await form.getByText("Entregável criado").waitFor();
    const artifact = (panel.state as unknown as { artifacts: { id: string; title: string; type: string; bodyMarkdown: string }[] }).artifacts[0];
    expect(artifact).toMatchObject({ title: "Resumo semanal da Loja Centro", type: "analysis", bodyMarkdown: ANSWER });
    expect(sent(panel, "POST", "/api/admin/ai/messages/msg-2/artifacts").map((r) => r.body)).toEqual([
      { title: "Resumo semanal da Loja Centro", type: "analysis", sourceView: null },
    ]);
    await form.getByText(artifact.id).waitFor();
    await form.getByRole("link", { name: "Ver em Documentos →" }).click();
    await page.waitForURL(`**/documentos/${artifact.id}`);
  });

  it("keeps the form with the server's message when it fails", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/ai/messages/msg-2/artifacts", { status: 500, body: { message: "Servidor indisponível." }, times: 1 });
    const page = await open();
    await (await ready(page)).getByRole("button", { name: "Criar entregável" }).click();
    const form = panelOf(page, "deliverable");
    await form.getByRole("button", { name: "Criar", exact: true }).click();
    await form.getByText("Não foi possível criar o entregável.").waitFor();
    await form.getByText("Servidor indisponível.").waitFor();
    expect(await form.getByLabel("Título do entregável").inputValue()).toBe("Vendas estáveis na semana");
    await form.getByRole("button", { name: "Criar", exact: true }).click();
    await form.getByText("Entregável criado").waitFor();
  });
});

describe("Criar ação", () => {
  it("opens a case with priority and due date", async ({ open, panel }) => {
    const page = await open();
    await (await ready(page)).getByRole("button", { name: "Criar ação" }).click();
    const form = panelOf(page, "action");
    await form.getByText("Abre um caso na fila de decisões da consultoria", { exact: false }).waitFor();
    await form.getByLabel("Prioridade").selectOption("high");
    await form.getByLabel("Prazo (opcional)").fill("2026-12-20");
    await form.getByRole("button", { name: "Criar", exact: true }).click();
    await form.getByText("Caso criado").waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/messages/msg-2/convert").map((r) => r.body)).toEqual([
      { kind: "case", title: "Vendas estáveis na semana", priority: "high", dueDate: "2026-12-20" },
    ]);
    const href = await form.getByRole("link", { name: "Abrir o caso →" }).getAttribute("href");
    expect(href).toMatch(/^\/decisoes\/case-\d+$/);
    await form.getByText(href!.slice("/decisoes/".length), { exact: true }).waitFor();
    await form.getByRole("button", { name: "Criar outra ação" }).click();
    expect(await form.getByLabel("Destino").inputValue()).toBe("case");
  });

  it("records a task without a priority", async ({ open, panel }) => {
    const page = await open();
    await (await ready(page)).getByRole("button", { name: "Criar ação" }).click();
    const form = panelOf(page, "action");
    await form.getByLabel("Destino").selectOption("task");
    expect(await form.getByLabel("Prioridade").count()).toBe(0);
    await form.getByRole("button", { name: "Criar", exact: true }).click();
    await form.getByText("Tarefa criada").waitFor();
    await form.getByText("A tarefa vive nas ondas de gestão da conta", { exact: false }).waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/messages/msg-2/convert").map((r) => r.body)).toEqual([{ kind: "task", title: "Vendas estáveis na semana" }]);
  });

  it("checks a proposal, confirms it, and puts it in the pending queue", async ({ open, panel }) => {
    const page = await open();
    await (await ready(page)).getByRole("button", { name: "Criar ação" }).click();
    const form = panelOf(page, "action");
    await form.getByLabel("Destino").selectOption("proposal");
    await form.getByLabel("Operação", { exact: true }).selectOption("listing.stock.update");
    await form.getByLabel("Anúncio (MLB)").fill("MLB 123");
    await form.getByLabel("Nova quantidade de estoque").fill("1000000");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    expect(await form.locator("[data-action-errors] li").allInnerTexts()).toEqual([
      "Informe o anúncio no formato MLB seguido de números (ex.: MLB1234567890).",
      "Informe a nova quantidade de estoque (inteiro de 0 a 999999).",
    ]);
    await form.getByLabel("Anúncio (MLB)").fill(" mlb123 ");
    await form.getByLabel("Nova quantidade de estoque").fill("0");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    await form.getByText("Confirmar proposta").waitFor();
    await form.getByText("Enquanto você não confirmar, nada é criado.").waitFor();
    expect(await form.locator("dl").innerText()).toMatch(/Operação\s*Atualizar estoque do anúncio\s*Anúncio\s*MLB123\s*Nova quantidade\s*0/);
    expect(sent(panel, "POST", "/api/admin/ai/messages/msg-2/convert")).toHaveLength(0);

    panel.failOn("POST", "/api/admin/ai/messages/msg-2/convert", { status: 503, body: { message: "Tente de novo em instantes." }, times: 1 });
    await form.getByRole("button", { name: "Confirmar criação da proposta" }).click();
    await form.getByText("Tente de novo em instantes.").waitFor();
    await form.getByRole("button", { name: "Confirmar criação da proposta" }).click();
    await form.getByText("Proposta criada").waitFor();
    const bodies = sent(panel, "POST", "/api/admin/ai/messages/msg-2/convert").map((r) => r.body);
    expect(bodies.at(-1)).toEqual({ kind: "proposal", title: "Vendas estáveis na semana", operationType: "listing.stock.update", itemId: "MLB123", value: 0 });
    const created = panel.state.proposals[0];
    expect(created).toMatchObject({ status: "pending", targetId: "MLB123", operationType: "listing.stock.update" });
    await form.getByText("Revise e aprove a proposta na tela de Aprovações.").waitFor();
    expect(await form.getByRole("link", { name: "Abrir a tela de Aprovações →" }).getAttribute("href")).toBe("/propostas");
    await form.locator(`[data-chat-proposal="actionable"] [data-proposal-card="${created.id}"]`).waitFor();
  });

  it("shows a failure in the form, which keeps what was typed", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/ai/messages/msg-2/convert", { status: 500, body: { message: "Falha ao criar." } });
    const page = await open();
    await (await ready(page)).getByRole("button", { name: "Criar ação" }).click();
    const form = panelOf(page, "action");
    await form.getByLabel("Título").fill("Revisar o preço do fone");
    await form.getByRole("button", { name: "Criar", exact: true }).click();
    await form.getByText("Não foi possível criar a ação.").waitFor();
    await form.getByText("Falha ao criar.").waitFor();
    expect(await form.getByLabel("Título").inputValue()).toBe("Revisar o preço do fone");
  });
});

describe("Copiar", () => {
  it("copies the answer's Markdown with the clipboard's permission", async ({ open }) => {
    const page = await open();
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin: new URL(page.url()).origin });
    const scope = await ready(page);
    await scope.getByRole("button", { name: "Copiar resposta" }).click();
    await scope.getByText("Copiado para a área de transferência.").waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(ANSWER);
  });

  it("says to copy by hand without a clipboard", async ({ open }) => {
    const page = await open();
    const scope = await ready(page);
    await page.evaluate(() => Object.defineProperty(navigator, "clipboard", { value: undefined, configurable: true }));
    await scope.getByRole("button", { name: "Copiar resposta" }).click();
    await scope.getByText("Não foi possível copiar — selecione o texto acima e copie manualmente.").waitFor();
  });
});
