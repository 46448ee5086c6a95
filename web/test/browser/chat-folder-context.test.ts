// A local folder as the context of the next chat message, in the built page at /chat in the fake
// desktop window: the folder dialog (cancelled, failed), the preview and its cost, a failed cost
// and its new calculation, confirmation and the read, a model or effort change after it, and
// answers that arrive after the user pressed "Remover".
import type { Page } from "playwright-core";
import type { FakeAnswer, FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base } from "../support/fixture";
import { describedBy } from "./accessible-text";

const THREAD = "thread-1";
const ESTIMATE = "/api/admin/ai/chat/context-estimate";
const FOLDER = "C:\\Clientes\\Aurora\\";

const SUMMARY = {
  includedFiles: 3,
  includedCharacters: 3000,
  truncatedFiles: 1,
  skippedTotal: 1,
  skipped: [{ reason: "tipo_nao_suportado", label: "tipo não suportado (só .txt, .md, .csv e PDF)", count: 1 }],
  limitFiles: 50,
  limitTotalCharacters: 200_000,
  limitFileCharacters: 100_000,
};
const READ = { text: "=== notas.md ===\nVendas estáveis.", preview: SUMMARY };
const STREAM: FakeAnswer = { ok: null, events: [{ type: "text_delta", text: "Li a pasta." }, { type: "done" }] };

function bridge(answers: Record<string, FakeAnswer | FakeAnswer[]>): FakeBridgeScript {
  return {
    relayApi: true,
    answers: { companion_status: { ok: [] }, "plugin:dialog|open": { ok: FOLDER }, chat_folder_scan: { ok: SUMMARY }, chat_folder_read: { ok: READ }, desktop_chat_stream: STREAM, ...answers },
  };
}

const it = base.extend("open", async ({ openScreen }) => async (answers: Record<string, FakeAnswer | FakeAnswer[]> = {}): Promise<Page> => {
  const page = await openScreen(`/chat?threadId=${THREAD}`, { bridge: bridge(answers) });
  await page.locator("[data-composer]").waitFor();
  return page;
});

const panelOf = (page: Page) => page.locator("[data-folder-context]");
const calls = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: Record<string, unknown> }[] }).__fakeBridgeCalls.filter((c) => c.cmd === name), cmd);
const release = (page: Page, key: string) => page.evaluate((k) => (window as unknown as { __fakeBridgeRelease: (key: string) => number }).__fakeBridgeRelease(k), key);
const estimates = (panel: { requests: { method: string; path: string; body: unknown }[] }) => panel.requests.filter((r) => r.method === "POST" && r.path === ESTIMATE).map((r) => r.body);
const sendButton = (page: Page) => page.locator("[data-composer]").getByRole("button", { name: "Enviar mensagem" });

async function menuItem(page: Page, label: string) {
  await page.getByRole("button", { name: "Anexar arquivo ou incluir pasta" }).click();
  return page.locator("[data-plus-menu] li").getByRole("button", { name: new RegExp(`^${label}`) });
}

async function includeFolder(page: Page) {
  await (await menuItem(page, "Incluir pasta")).click();
}

async function send(page: Page, text: string) {
  await page.getByRole("textbox", { name: "Mensagem" }).fill(text);
  await sendButton(page).click();
}

// The folder text the last stream carried, or undefined.
async function lastFolderContext(page: Page) {
  const streams = await calls(page, "desktop_chat_stream");
  return streams.at(-1)?.args.folderContext;
}

describe("picking a folder", () => {
  it("asks for one folder; a cancelled dialog changes nothing, a failed dialog or scan shows its message until Remover", async ({ open, panel }) => {
    const page = await open({
      "plugin:dialog|open": [{ ok: null }, { err: "Diálogo de pastas indisponível." }, { ok: FOLDER }],
      chat_folder_scan: { err: { message: "A pasta escolhida não existe ou não pode ser acessada." } },
    });
    await includeFolder(page);
    await expect.poll(async () => (await calls(page, "plugin:dialog|open")).map((c) => c.args)).toEqual([{ options: { directory: true, multiple: false } }]);
    expect(await panelOf(page).count()).toBe(0);
    expect(await calls(page, "chat_folder_scan")).toEqual([]);

    await includeFolder(page);
    await panelOf(page).getByRole("heading", { name: "Pasta: não selecionada" }).waitFor();
    await panelOf(page).getByRole("alert").getByText("Diálogo de pastas indisponível.").waitFor();
    const chosen = await menuItem(page, "Incluir pasta");
    expect(await chosen.isDisabled()).toBe(true);
    expect(await describedBy(chosen)).toBe("Você já incluiu uma pasta nesta mensagem — remova-a para escolher outra.");
    await page.keyboard.press("Escape");
    await panelOf(page).getByRole("button", { name: "Remover" }).click();
    await panelOf(page).waitFor({ state: "detached" });

    await includeFolder(page);
    await panelOf(page).getByRole("heading", { name: "Pasta: Aurora" }).waitFor();
    await panelOf(page).getByRole("alert").getByText("A pasta escolhida não existe ou não pode ser acessada.").waitFor();
    expect((await calls(page, "chat_folder_scan")).map((c) => c.args)).toEqual([{ path: FOLDER }]);
    expect(estimates(panel)).toEqual([]);
  });

  it("is not offered in a browser", async ({ openScreen }) => {
    const page = await openScreen(`/chat?threadId=${THREAD}`);
    await page.getByRole("button", { name: "Anexar arquivo ou incluir pasta" }).click();
    expect(await page.locator("[data-plus-menu] li").getByRole("button").allTextContents()).toEqual(["Anexar arquivo"]);
  });
});

describe("the preview, its cost and the confirmation", () => {
  it("shows what the folder gives and costs, reads it on confirmation, and its text rides on the next message only", async ({ open, panel }) => {
    // The first read finds the folder changed: one more file skipped, so it must be confirmed again.
    const changed = { ...READ, preview: { ...SUMMARY, skippedTotal: 2 } };
    const page = await open({ chat_folder_read: [{ ok: changed }, { ok: changed }] });
    await includeFolder(page);
    const folder = panelOf(page);
    await folder.getByRole("heading", { name: "Pasta: Aurora" }).waitFor();
    await folder.getByText("3 arquivos entram, 3.000 caracteres (~2 páginas de texto).").waitFor();
    await folder.getByText("1 ignorado: tipo não suportado (só .txt, .md, .csv e PDF)").waitFor();
    await folder.getByText("1 arquivo entrou cortado no teto de 100.000 caracteres por arquivo.").waitFor();
    // Speed at medium effort is 2 × 2 credits; the folder adds one per 1,000 characters.
    await folder
      .getByText(
        "Reserva de 7 créditos para começar esta mensagem — 3 a mais que sem a pasta, e mais uma reserva desse tamanho a cada consulta que o agente fizer. Saldo do workspace: 1.200.",
      )
      .waitFor();
    await folder.getByText("Nada sobe até você confirmar.").waitFor();
    expect(estimates(panel)).toEqual([{ threadId: THREAD, characters: 3000, mode: "speed", effort: "medium" }]);

    const confirm = folder.getByRole("button", { name: "Incluir esta pasta na próxima mensagem" });
    await confirm.click();
    await expect.poll(() => estimates(panel).length).toBe(2);
    await folder.getByText("Nada sobe até você confirmar.").waitFor();
    expect(await folder.getByText(/^Pronto/).count()).toBe(0);
    await confirm.click();
    await folder.getByText("Pronto — esta pasta acompanha a PRÓXIMA mensagem que você enviar, e só ela.").waitFor();
    expect((await calls(page, "chat_folder_read")).map((c) => c.args)).toEqual([{ path: FOLDER }, { path: FOLDER }]);

    await send(page, "Resuma a pasta");
    await panelOf(page).waitFor({ state: "detached" });
    expect(await lastFolderContext(page)).toBe(READ.text);
    await send(page, "E agora?");
    await expect.poll(async () => (await calls(page, "desktop_chat_stream")).length).toBe(2);
    expect(await lastFolderContext(page)).toBeUndefined();
  });

  it("holds the send while the cost is asked; a failed cost offers a new calculation and confirmation waits for it", async ({ open, panel }) => {
    const hold = panel.holdOn("POST", ESTIMATE);
    panel.failOn("POST", ESTIMATE, { times: 1, body: { message: "Servidor ocupado." } });
    const page = await open();
    await includeFolder(page);
    const folder = panelOf(page);
    await folder.getByText("Calculando quanto esta pasta deve reservar em créditos…").waitFor();
    await folder.getByText("Confirmar libera quando o custo em créditos aparecer.").waitFor();
    await page.getByRole("textbox", { name: "Mensagem" }).fill("Pergunta");
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.locator("[data-block-reason]").getByText("A pasta selecionada ainda está sendo preparada — aguarde para enviar.").waitFor();

    hold();
    await folder.getByText("Não foi possível calcular quanto crédito esta pasta deve reservar: Servidor ocupado.").waitFor();
    await folder.getByText("Sem o custo em créditos não dá para confirmar.").waitFor();
    const confirm = folder.getByRole("button", { name: "Incluir esta pasta na próxima mensagem" });
    expect(await confirm.isDisabled()).toBe(true);
    expect(await sendButton(page).isDisabled()).toBe(false);

    await folder.getByRole("button", { name: "Calcular o custo de novo" }).click();
    await folder.getByText("Nada sobe até você confirmar.").waitFor();
    expect(await confirm.isDisabled()).toBe(false);
    expect(estimates(panel)).toHaveLength(2);
  });

  it("a new effort drops the confirmation and asks the cost again; a send meanwhile carries no folder", async ({ open, panel }) => {
    const page = await open();
    await includeFolder(page);
    const folder = panelOf(page);
    await folder.getByText("Nada sobe até você confirmar.").waitFor();
    await folder.getByRole("button", { name: "Incluir esta pasta na próxima mensagem" }).click();
    await folder.getByText(/^Pronto — esta pasta/).waitFor();

    const hold = panel.holdOn("POST", ESTIMATE);
    await page.getByRole("button", { name: "Quorvane Speed · esforço médio" }).click();
    await page.locator("[data-model-choice]").getByRole("button", { name: /^Alto/ }).click();
    await folder.getByText("Calculando quanto esta pasta deve reservar em créditos…").waitFor();
    expect(await folder.getByText(/^Pronto/).count()).toBe(0);
    await page.getByRole("textbox", { name: "Mensagem" }).fill("Pergunta");
    expect(await sendButton(page).isDisabled()).toBe(true);

    hold();
    // Speed at high effort: 2 × 3, and 3 for the folder.
    await folder.getByText(/^Reserva de 9 créditos/).waitFor();
    expect(estimates(panel).at(-1)).toEqual({ threadId: THREAD, characters: 3000, mode: "speed", effort: "high" });
    await sendButton(page).click();
    await expect.poll(async () => (await calls(page, "desktop_chat_stream")).length).toBe(1);
    expect(await lastFolderContext(page)).toBeUndefined();
    // A message that went out ends the folder's turn, confirmed or not.
    await folder.waitFor({ state: "detached" });
  });
});

describe("answers that arrive after Remover", () => {
  it("drops a late scan and a late read", async ({ open, panel }) => {
    const page = await open({ chat_folder_scan: [{ ok: SUMMARY, hold: true }, { ok: SUMMARY }], chat_folder_read: { ok: READ, hold: true } });
    await includeFolder(page);
    const folder = panelOf(page);
    await folder.getByText("Lendo a pasta para montar a prévia…").waitFor();
    await page.getByRole("textbox", { name: "Mensagem" }).fill("Pergunta");
    expect(await sendButton(page).isDisabled()).toBe(true);
    await folder.getByRole("button", { name: "Remover" }).click();
    await folder.waitFor({ state: "detached" });
    expect(await release(page, "chat_folder_scan")).toBe(1);
    // Nothing comes back, and no cost is asked for the dropped scan.
    await page.getByRole("button", { name: "Anexar arquivo ou incluir pasta" }).click();
    await page.keyboard.press("Escape");
    expect(await folder.count()).toBe(0);
    expect(estimates(panel)).toEqual([]);

    await includeFolder(page);
    await folder.getByText("Nada sobe até você confirmar.").waitFor();
    // Had the late scan been taken, it would have asked a cost of its own.
    expect(estimates(panel)).toHaveLength(1);
    await folder.getByRole("button", { name: "Incluir esta pasta na próxima mensagem" }).click();
    await folder.getByText("Preparando o texto que vai subir…").waitFor();
    await folder.getByRole("button", { name: "Remover" }).click();
    await folder.waitFor({ state: "detached" });
    expect(await release(page, "chat_folder_read")).toBe(1);
    await send(page, "Sem pasta");
    await expect.poll(async () => (await calls(page, "desktop_chat_stream")).length).toBe(1);
    expect(await lastFolderContext(page)).toBeUndefined();
    expect(await folder.count()).toBe(0);
  });
});
