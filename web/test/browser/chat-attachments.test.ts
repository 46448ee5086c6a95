// The attachments of the chat's composer and of sent messages in the built page at /chat, in
// Chromium against the stand-in panel: the limits of the queue, uploads at most three at a time,
// failures and retry, removal, files left on the server coming back after a reload, the credit
// estimate, the image preview, downloads and the page-wide limit of three downloads.
import type { Page } from "playwright-core";
import { SENT_ATTACHMENTS, type ChatAttachmentRecord, type ChatAttachmentsState } from "../../../tests/fakes/panel/domains/chat-attachments.mjs";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base } from "../support/fixture";
import { describedBy } from "./accessible-text";

const THREAD = "thread-1";
const ATTACHMENTS = `/api/admin/ai/chat/threads/${THREAD}/attachments`;
const ESTIMATE = `${ATTACHMENTS}/estimate`;
const content = (id: string) => `${ATTACHMENTS}/${id}/content`;

interface ChatState extends ChatAttachmentsState {
  chatMessages: Record<string, { id: string; role: string; content: string; attachments?: unknown[] }[]>;
  chatStatus: { balance: number };
}
const chatState = (panel: PanelServer) => panel.state as unknown as ChatState;
// What the server keeps of the thread's pending files, as they arrived.
const stored = (panel: PanelServer) =>
  chatState(panel).chatAttachmentsPending[THREAD].map((r) => ({ filename: r.filename, mimeType: r.mimeType, dataBase64: chatState(panel).chatAttachmentFiles[r.id].dataBase64 }));
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

interface OpenOptions {
  storage?: Record<string, string>;
  acceptDownloads?: boolean;
}

const it = base.extend("open", async ({ openScreen }) => async (options: OpenOptions = {}): Promise<Page> => {
  const page = await openScreen(`/chat?threadId=${THREAD}`, options);
  await page.locator("[data-attachment-block]").waitFor();
  return page;
});

const block = (page: Page) => page.locator("[data-attachment-block]");
const items = (page: Page) => block(page).locator("[data-attachment-item]");
const item = (page: Page, name: string) => items(page).filter({ hasText: name });
const sendButton = (page: Page) => page.locator("[data-composer]").getByRole("button", { name: "Enviar mensagem" });
const states = (page: Page) => items(page).evaluateAll((list) => list.map((li) => li.getAttribute("data-attachment-item")));

// A file of `size` bytes whose bytes vary, so a fault in the encoding shows.
const file = (name: string, size = 1024, mimeType = "application/pdf") => ({
  name,
  mimeType,
  buffer: Buffer.from(Array.from({ length: size }, (_, i) => (i * 31 + name.charCodeAt(0)) % 256)),
});
const attach = (page: Page, files: ReturnType<typeof file>[]) => page.locator("[data-attachment-input]").setInputFiles(files);

async function plusMenuItem(page: Page, label: string) {
  await page.getByRole("button", { name: "Anexar arquivo ou incluir pasta" }).click();
  return page.locator("[data-plus-menu] li").getByRole("button", { name: new RegExp(`^${label}`) });
}

function pending(panel: PanelServer, records: ChatAttachmentRecord[]) {
  const state = chatState(panel);
  state.chatAttachmentsPending[THREAD] = records;
  for (const record of records) state.chatAttachmentFiles[record.id] = { threadId: THREAD, record, dataBase64: "JVBERg==" };
}
const record = (id: string, filename = `${id}.pdf`): ChatAttachmentRecord => ({ id, filename, mimeType: "application/pdf", sizeBytes: 2048, origin: "consultant" });

describe("the attachment queue", () => {
  it("queues five of six files, uploads three at a time and holds the send until all are up", async ({ open, panel }) => {
    const page = await open();
    await block(page).getByText('Arraste um arquivo aqui, ou use o "+" para anexar.').waitFor();
    const release = panel.holdOn("POST", ATTACHMENTS);
    const files = ["a", "b", "c", "d", "e", "f"].map((n) => file(`${n}.pdf`));
    await attach(page, files);

    await block(page).getByText("1 arquivo(s) não coube(ram): limite de 5 por mensagem.").waitFor();
    await expect.poll(() => sent(panel, "POST", ATTACHMENTS).length).toBe(3);
    expect(await states(page)).toEqual(["uploading", "uploading", "uploading", "queued", "queued"]);
    await block(page).getByText("2 arquivo(s) esperando vaga para subir…").waitFor();
    await block(page).getByText("5 KB de 20,0 MB usados nesta mensagem.").waitFor();

    await page.getByRole("textbox", { name: "Mensagem" }).fill("Veja os anexos");
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.locator("[data-block-reason]").getByText("Aguarde o(s) anexo(s) terminar(em) de subir para enviar.").waitFor();
    const attachItem = await plusMenuItem(page, "Anexar arquivo");
    expect(await attachItem.isDisabled()).toBe(true);
    expect(await describedBy(attachItem)).toBe("Teto de 5 anexos por mensagem atingido — remova algum para anexar outro.");
    await page.keyboard.press("Escape");

    release();
    await expect.poll(() => states(page)).toEqual(["uploaded", "uploaded", "uploaded", "uploaded", "uploaded"]);
    expect(stored(panel).sort((a, b) => a.filename.localeCompare(b.filename))).toEqual(
      files.slice(0, 5).map((f) => ({ filename: f.name, mimeType: "application/pdf", dataBase64: f.buffer.toString("base64") })),
    );
    await item(page, "a.pdf").getByText("Enviado").waitFor();
    await item(page, "a.pdf").getByText("PDF", { exact: true }).waitFor();
    expect(await sendButton(page).isDisabled()).toBe(false);
  });

  it("takes files from the chooser of the + menu", async ({ open, panel }) => {
    const page = await open();
    const attachItem = await plusMenuItem(page, "Anexar arquivo");
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), attachItem.click()]);
    expect(chooser.isMultiple()).toBe(true);
    await chooser.setFiles([file("vitrine.png", 300, "image/png")]);
    await item(page, "vitrine.png").getByText("Enviado").waitFor();
    await item(page, "vitrine.png").getByText("Imagem", { exact: true }).waitFor();
    expect(sent(panel, "POST", ATTACHMENTS)).toHaveLength(1);
  });

  it.for([
    { status: 429, retryable: true },
    { status: 503, retryable: true },
    { status: 400, retryable: false },
  ])("an upload refused with $status offers a retry: $retryable", async ({ status, retryable }, { open, panel }) => {
    const page = await open();
    panel.script("POST", ATTACHMENTS, [{ status, body: { message: "Tente mais tarde." } }]);
    // Larger than the 32 KiB the encoding works in, so what arrives shows it whole.
    const big = file("relatorio.pdf", 70_001);
    await attach(page, [big]);
    const line = item(page, "relatorio.pdf");
    await line.getByText("Tente mais tarde.").waitFor();
    const buttons = await line.getByRole("button").allTextContents();
    if (!retryable) {
      expect(buttons).toEqual(["Remover"]);
      await line.getByRole("button", { name: "Remover relatorio.pdf" }).click();
      await block(page).getByText('Arraste um arquivo aqui, ou use o "+" para anexar.').waitFor();
      expect(panel.requests.filter((r) => r.method === "DELETE")).toHaveLength(0);
      return;
    }
    expect(buttons).toEqual(["Tentar de novo", "Remover"]);
    await line.getByRole("button", { name: "Tentar de novo relatorio.pdf" }).click();
    await line.getByText("Enviado").waitFor();
    expect(sent(panel, "POST", ATTACHMENTS)).toHaveLength(2);
    expect(stored(panel)).toEqual([{ filename: "relatorio.pdf", mimeType: "application/pdf", dataBase64: big.buffer.toString("base64") }]);
  });

  it("removes uploaded files on the server, offers another try after a failure and takes a file already gone as removed", async ({ open, panel }) => {
    const page = await open();
    await attach(page, [file("a.pdf"), file("b.pdf"), file("c.pdf")]);
    await expect.poll(() => states(page)).toEqual(["uploaded", "uploaded", "uploaded"]);
    // By name: the three uploads run at once, and reach the server in any order.
    const ids = ["a.pdf", "b.pdf", "c.pdf"].map((name) => chatState(panel).chatAttachmentsPending[THREAD].find((r) => r.filename === name)!.id);
    const probes = () => sent(panel, "GET", ATTACHMENTS).length;

    const before = probes();
    await item(page, "a.pdf").getByRole("button", { name: "Remover a.pdf" }).click();
    await item(page, "a.pdf").waitFor({ state: "detached" });
    // The item leaves the list as the removal goes out, before the server has it.
    await expect.poll(() => sent(panel, "DELETE", `${ATTACHMENTS}/${ids[0]}`).length).toBe(1);
    await expect.poll(probes).toBeGreaterThan(before);

    panel.failOn("DELETE", `${ATTACHMENTS}/${ids[1]}`, { times: 1 });
    await item(page, "b.pdf").getByRole("button", { name: "Remover b.pdf" }).click();
    const failed = item(page, "b.pdf");
    await failed.getByText('Não foi possível remover "b.pdf": Falha simulada do servidor.').waitFor();
    expect(await failed.getByRole("button").allTextContents()).toEqual(["Tentar remover de novo"]);
    await failed.getByRole("button", { name: "Tentar remover de novo b.pdf" }).click();
    await failed.waitFor({ state: "detached" });

    // The server lost the third file meanwhile: its 404 counts as done, with no error item.
    chatState(panel).chatAttachmentsPending[THREAD] = chatState(panel).chatAttachmentsPending[THREAD].filter((r) => r.id !== ids[2]);
    await item(page, "c.pdf").getByRole("button", { name: "Remover c.pdf" }).click();
    await item(page, "c.pdf").waitFor({ state: "detached" });
    await expect.poll(() => panel.requests.some((r) => r.method === "DELETE" && r.path === `${ATTACHMENTS}/${ids[2]}`)).toBe(true);
    await block(page).getByText('Arraste um arquivo aqui, ou use o "+" para anexar.').waitFor();
    expect(await items(page).count()).toBe(0);
  });

  it("brings files left on the server back after a reload, as far as five fit", async ({ open, panel }) => {
    let page = await open();
    await attach(page, [file("a.pdf", 3000), file("b.pdf")]);
    await expect.poll(() => states(page)).toEqual(["uploaded", "uploaded"]);
    await page.reload();
    await expect.poll(() => states(page)).toEqual(["uploaded", "uploaded"]);
    await item(page, "a.pdf").getByText("3 KB").waitFor();
    await item(page, "b.pdf").getByText("Enviado").waitFor();

    pending(panel, ["p1", "p2", "p3", "p4", "p5", "p6"].map((id) => record(id)));
    page = await open();
    await expect.poll(() => items(page).allInnerTexts().then((texts) => texts.map((t) => t.split("\n")[0]))).toEqual(["p1.pdf", "p2.pdf", "p3.pdf", "p4.pdf", "p5.pdf"]);
    await block(page)
      .getByText("1 anexo(s) pendente(s) de uma sessão anterior não coube(ram) junto com o que você já anexou agora: limite de 5 por mensagem.")
      .waitFor();
  });

  it("clears the queue after the message goes out, and the files do not come back", async ({ open, panel }) => {
    const page = await open();
    await attach(page, [file("a.pdf")]);
    await item(page, "a.pdf").getByText("Enviado").waitFor();
    const probes = () => sent(panel, "GET", ATTACHMENTS).length;
    const before = probes();
    await page.getByRole("textbox", { name: "Mensagem" }).fill("Analise o anexo");
    await sendButton(page).click();
    await block(page).getByText('Arraste um arquivo aqui, ou use o "+" para anexar.').waitFor();
    expect(sent(panel, "POST", `/api/admin/ai/chat/threads/${THREAD}/messages/stream`)).toHaveLength(1);
    // The server still lists the file until it files it with the message; the pane knows it went.
    await expect.poll(probes).toBeGreaterThan(before);
    await page.getByText(/Olá! Sou o assistente/).last().waitFor();
    expect(await items(page).count()).toBe(0);
  });
});

describe("dropping files and what the composer makes of the queue", () => {
  it("takes files dropped on the block, highlighted while they are dragged over it", async ({ open }) => {
    const page = await open();
    const transfer = await page.evaluateHandle(() => {
      const data = new DataTransfer();
      data.items.add(new File(["linha 1\nlinha 2\n"], "notas.txt", { type: "text/plain" }));
      return data;
    });
    await block(page).dispatchEvent("dragenter", { dataTransfer: transfer });
    await block(page).getByText("Solte para anexar").waitFor();
    expect(await block(page).getAttribute("data-dragging")).toBe("");
    await block(page).dispatchEvent("drop", { dataTransfer: transfer });
    await item(page, "notas.txt").getByText("Enviado").waitFor();
    expect(await block(page).getAttribute("data-dragging")).toBeNull();
  });

  it("without the agent shows the files left on the server, refuses new ones with the reason and blocks the send until they are removed", async ({ open, panel }) => {
    (chatState(panel).chatStatus as { agentEnabled?: boolean }).agentEnabled = false;
    pending(panel, [record("antigo")]);
    const page = await open();
    await item(page, "antigo.pdf").getByText("Enviado").waitFor();
    await block(page)
      .getByText("Este workspace está sem os modos com anexo disponíveis agora. Remova o(s) anexo(s) pendente(s) acima para poder enviar esta mensagem.")
      .waitFor();
    await page.getByRole("textbox", { name: "Mensagem" }).fill("Pergunta simples");
    expect(await sendButton(page).isDisabled()).toBe(true);
    // Attaching stays in the menu, refused with its reason, named by its label alone.
    const attachItem = page.locator("[data-plus-menu] li").getByRole("button", { name: "Anexar arquivo", exact: true });
    await page.getByRole("button", { name: "Anexar arquivo ou incluir pasta" }).click();
    expect(await attachItem.isDisabled()).toBe(true);
    expect(await describedBy(attachItem)).toBe(
      "Este workspace está sem os modos com anexo agora — não dá para anexar arquivo novo. O que já está na lista continua podendo ser removido.",
    );
    await page.keyboard.press("Escape");

    await item(page, "antigo.pdf").getByRole("button", { name: "Remover antigo.pdf" }).click();
    await block(page).waitFor({ state: "detached" });
    expect(await sendButton(page).isDisabled()).toBe(false);
    expect(chatState(panel).chatAttachmentsPending[THREAD]).toEqual([]);
  });

  it("says when the server could not be asked for pending files, and asks again on request", async ({ open, panel }) => {
    panel.failOn("GET", ATTACHMENTS, { status: 400, times: 1 });
    const page = await open();
    const warning = block(page).locator("[data-attachment-warning]");
    await warning
      .getByText(
        "Não foi possível verificar se esta conversa tem anexo(s) pendente(s). Se houver algum, ele não aparece na lista acima e vai acompanhar a próxima mensagem que você mandar.",
      )
      .waitFor();
    pending(panel, [record("esquecido")]);
    await warning.getByRole("button", { name: "Verificar de novo" }).click();
    await warning.waitFor({ state: "detached" });
    await item(page, "esquecido.pdf").getByText("Enviado").waitFor();
  });
});

describe("the credit estimate", () => {
  it("asks with the chosen mode and effort, names the attachments' part and a balance that does not cover", async ({ open, panel }) => {
    chatState(panel).chatStatus.balance = 10;
    const page = await open({ storage: { "quorvane-chat-preference-mode": "pro", "quorvane-chat-preference-effort": "high" } });
    await attach(page, [file("a.pdf")]);
    const estimate = block(page).locator("[data-attachment-estimate]");
    // Pro at high effort is 8 × 3 credits; each pending file adds 5.
    await estimate
      .getByText(
        "Reserva de 29 créditos para começar esta mensagem — 5 a mais que sem anexo, e mais uma reserva desse tamanho a cada consulta que o agente fizer. Saldo do workspace: 10.",
      )
      .waitFor();
    await estimate.getByText("É reserva, não cobrança: o que o modelo não usar volta para o saldo, e a resposta para sozinha se o saldo acabar.").waitFor();
    await estimate.getByText("O saldo de 10 créditos não cobre a reserva de 29. O envio vai ser recusado por saldo insuficiente.").waitFor();
    expect(sent(panel, "POST", ESTIMATE).map((r) => r.body)).toEqual([{ characters: 0, mode: "pro", effort: "high" }]);
  });

  it("says when the estimate failed, and sending still works", async ({ open, panel }) => {
    panel.failOn("POST", ESTIMATE, { status: 400, body: { message: "Estimativa indisponível." } });
    const page = await open();
    await attach(page, [file("a.pdf")]);
    await block(page)
      .getByText("Não foi possível calcular o custo do anexo agora — o envio ainda funciona, mas você não vai ver a reserva antes de mandar.")
      .waitFor();
    await page.getByRole("textbox", { name: "Mensagem" }).fill("Mesmo assim");
    expect(await sendButton(page).isDisabled()).toBe(false);
  });
});

describe("attachments of sent messages", () => {
  function sentMessage(panel: PanelServer, attachments: ChatAttachmentRecord[], role = "user") {
    chatState(panel).chatMessages[THREAD].push({ id: `msg-${role}-files`, role, content: "Segue o material.", attachments });
  }

  it("previews the consultant's image, downloads the other files under a safe name and marks the agent's", async ({ open, panel }) => {
    sentMessage(panel, [SENT_ATTACHMENTS.agentMarkdown, SENT_ATTACHMENTS.png, SENT_ATTACHMENTS.csv]);
    panel.failOn("GET", content(SENT_ATTACHMENTS.png.id), { times: 1 });
    const page = await open({ acceptDownloads: true });
    const list = page.getByRole("list", { name: "Anexos da mensagem" });
    // The consultant's first, then the agent's.
    expect(await list.locator("[data-attachment-id]").evaluateAll((li) => li.map((e) => e.getAttribute("data-attachment-id")))).toEqual([
      "att-sent-png",
      "att-sent-csv",
      "att-agent-md",
    ]);

    await list.getByText("Não foi possível carregar esta imagem.").waitFor();
    await list.getByRole("button", { name: "Tentar de novo" }).click();
    const image = list.getByRole("img", { name: "Anexo enviado na conversa" });
    expect(await image.getAttribute("src")).toMatch(/^data:image\/png;base64,iVBORw0KGgo/);

    const csv = list.locator('[data-attachment-id="att-sent-csv"]');
    await csv.getByText("CSV", { exact: true }).waitFor();
    const [download] = await Promise.all([page.waitForEvent("download"), csv.getByRole("button", { name: "Baixar ../vendas:semana?" }).click()]);
    expect(download.suggestedFilename()).toBe("vendas semana.csv");

    const agent = list.locator('[data-attachment-id="att-agent-md"]');
    await agent.getByText("Gerado pelo agente").waitFor();
    await agent.getByText("Markdown", { exact: true }).waitFor();
    const [markdown] = await Promise.all([page.waitForEvent("download"), agent.getByRole("button", { name: "Baixar resumo" }).click()]);
    expect(markdown.suggestedFilename()).toBe("resumo.md");
    const chunks: Buffer[] = [];
    for await (const chunk of (await markdown.createReadStream())!) chunks.push(chunk as Buffer);
    expect(Buffer.concat(chunks).toString("utf8")).toBe("# Resumo\n\nVendas estáveis.\n");

    panel.failOn("GET", content(SENT_ATTACHMENTS.csv.id), { times: 1, body: { message: "Arquivo indisponível." } });
    await csv.getByRole("button", { name: "Baixar ../vendas:semana?" }).click();
    await csv.getByRole("alert").getByText("Arquivo indisponível.").waitFor();
  });

  it("downloads at most three files at once in the page; the others wait their turn", async ({ open, panel }) => {
    const files = ["d1", "d2", "d3", "d4", "d5"].map((id) => ({ ...record(id, `${id}.csv`), mimeType: "text/csv" }));
    for (const f of files) chatState(panel).chatAttachmentFiles[f.id] = { threadId: THREAD, record: f, dataBase64: "YSxi" };
    sentMessage(panel, files);
    const releases = files.map((f) => panel.holdOn("GET", content(f.id)));
    const page = await open({ acceptDownloads: true });
    const list = page.getByRole("list", { name: "Anexos da mensagem" });
    for (const f of files) await list.getByRole("button", { name: `Baixar ${f.filename}` }).click();
    const asked = () => panel.requests.filter((r) => r.method === "GET" && r.path.endsWith("/content")).map((r) => r.path.split("/").at(-2));
    await expect.poll(asked).toEqual(["d1", "d2", "d3"]);
    await list.getByRole("button", { name: "Baixando… d5.csv" }).waitFor();

    releases[1]();
    await expect.poll(asked).toEqual(["d1", "d2", "d3", "d4"]);
    for (const release of releases) release();
    await expect.poll(asked).toEqual(["d1", "d2", "d3", "d4", "d5"]);
    for (const f of files) await list.getByRole("button", { name: `Baixar ${f.filename}` }).waitFor();
  });
});
