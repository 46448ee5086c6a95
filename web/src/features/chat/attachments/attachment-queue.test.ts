import { describe, expect, it } from "vitest";
import {
  addFiles,
  attachMenuItem,
  attachmentIntake,
  composerAttachmentState,
  itemActions,
  markUploading,
  rehydrate,
  removalFailed,
  removalResolved,
  retryUpload,
  travellingIds,
  unknownOnServer,
  uploadFailed,
  uploadSucceeded,
  uploadsToStart,
  type AttachmentQueueItem,
  type ChatAttachment,
  type QueueFile,
} from "./attachment-queue";

const KB = 1024;
const MB = 1024 * 1024;
const file = (name: string, sizeBytes: number): QueueFile => ({ name, sizeBytes, blob: null });
const record = (id: string, sizeBytes = KB): ChatAttachment => ({ id, filename: `${id}.png`, mimeType: "image/png", sizeBytes });
const uploaded = (id: string, sizeBytes = KB): AttachmentQueueItem => ({ state: "uploaded", clientId: `c-${id}`, attachment: record(id, sizeBytes) });
const open = attachmentIntake(true, false);

function counter() {
  let next = 0;
  return () => `c${++next}`;
}

describe("adding files", () => {
  const cases: { name: string; before: AttachmentQueueItem[]; files: QueueFile[]; states: string[]; notice: string | null }[] = [
    {
      name: "six 1 KB files queue five",
      before: [],
      files: ["a", "b", "c", "d", "e", "f"].map((n) => file(n, KB)),
      states: ["queued", "queued", "queued", "queued", "queued"],
      notice: "1 arquivo(s) não coube(ram): limite de 5 por mensagem.",
    },
    {
      name: "a 25 MB file is an error item and takes no slot nor bytes",
      before: [],
      files: [file("grande.pdf", 25 * MB), file("a", 19 * MB)],
      states: ["error", "queued"],
      notice: null,
    },
    {
      name: "two 15 MB files: the second overflows the bytes",
      before: [],
      files: [file("a", 15 * MB), file("b", 15 * MB)],
      states: ["queued"],
      notice:
        "1 arquivo(s) não coube(ram): os anexos desta mensagem já somam perto do teto de 20,0 MB. Remova algum anexo ou envie um arquivo menor.",
    },
    {
      name: "error items count in neither limit",
      before: [
        { state: "error", clientId: "x", file: file("x", 19 * MB), message: "falhou", retryable: true },
        uploaded("u1"),
        uploaded("u2"),
        uploaded("u3"),
        uploaded("u4"),
      ],
      files: [file("a", 19 * MB), file("b", KB)],
      states: ["error", "uploaded", "uploaded", "uploaded", "uploaded", "queued"],
      notice: "1 arquivo(s) não coube(ram): limite de 5 por mensagem.",
    },
    {
      name: "both overflows are reported, joined by a blank",
      before: [uploaded("u1", 10 * MB), uploaded("u2"), uploaded("u3"), uploaded("u4")],
      files: [file("a", KB), file("b", 11 * MB), file("c", KB)],
      states: ["uploaded", "uploaded", "uploaded", "uploaded", "queued"],
      notice:
        "1 arquivo(s) não coube(ram): limite de 5 por mensagem. 1 arquivo(s) não coube(ram): os anexos desta mensagem já somam perto do teto de 20,0 MB. Remova algum anexo ou envie um arquivo menor.",
    },
  ];
  it.each(cases)("$name", ({ before, files, states, notice }) => {
    const change = addFiles(before, files, open, counter());
    expect(change.items.map((i) => i.state)).toEqual(states);
    expect(change.notice).toBe(notice);
  });

  it("names the oversized file in its error", () => {
    const [item] = addFiles([], [file("grande.pdf", 25 * MB)], open, counter()).items;
    expect(item).toMatchObject({ state: "error", retryable: false, message: '"grande.pdf" tem mais de 20 MB e não vai ser aceito. Envie um arquivo menor.' });
  });

  it("adds nothing and gives the intake's reason when intake is refused", () => {
    for (const [agent, sending, reason] of [
      [false, false, "Este workspace está sem os modos com anexo agora — não dá para anexar arquivo novo. O que já está na lista continua podendo ser removido."],
      [true, true, "Espere esta mensagem terminar de enviar para anexar outro arquivo."],
    ] as const) {
      const change = addFiles([], [file("a", KB)], attachmentIntake(agent, sending), counter());
      expect(change).toEqual({ items: [], notice: reason });
      expect(attachMenuItem(attachmentIntake(agent, sending), [])).toEqual({ enabled: false, reason });
    }
  });

  it("disables the menu item at five live items only", () => {
    const four = [uploaded("1"), uploaded("2"), uploaded("3"), uploaded("4")];
    expect(attachMenuItem(open, four)).toEqual({ enabled: true });
    expect(attachMenuItem(open, [...four, { state: "error", clientId: "e", file: file("e", 1), message: "x", retryable: false }])).toEqual({ enabled: true });
    expect(attachMenuItem(open, [...four, uploaded("5")])).toEqual({
      enabled: false,
      reason: "Teto de 5 anexos por mensagem atingido — remova algum para anexar outro.",
    });
  });
});

describe("upload scheduling", () => {
  const queued = (id: string): AttachmentQueueItem => ({ state: "queued", clientId: id, file: file(id, KB) });

  it("starts the first queued items while fewer than three upload", () => {
    const items = [queued("a"), queued("b"), queued("c"), queued("d")];
    expect(uploadsToStart(items, open)).toEqual(["a", "b", "c"]);
    const running = markUploading(items, ["a", "b"]);
    expect(uploadsToStart(running, open)).toEqual(["c"]);
    expect(uploadsToStart(markUploading(running, ["c"]), open)).toEqual([]);
    expect(uploadsToStart(items, attachmentIntake(true, true))).toEqual([]);
  });

  it("keeps an uploaded item when a late failure comes, and makes 429 and 503 retryable", () => {
    const items = markUploading([queued("a"), queued("b"), queued("c")], ["a", "b", "c"]);
    const done = uploadSucceeded(items, "a", record("srv-a"));
    expect(uploadFailed(done, "a", { message: "x", status: 500 })[0]).toEqual(done[0]);
    const failed = [503, 429, 400].reduce((list, status, i) => uploadFailed(list, ["a", "b", "c"][i], { message: `falha ${status}`, status }), items);
    expect(failed.map((i) => (i.state === "error" ? i.retryable : null))).toEqual([true, true, false]);
  });

  it("keeps one item when the probe took the record in before the upload's answer came", () => {
    const items = [...markUploading([queued("a")], ["a"]), uploaded("srv-a")];
    expect(uploadSucceeded(items, "a", record("srv-a"))).toEqual([uploaded("srv-a")]);
  });

  it("ignores answers for an item removed meanwhile", () => {
    const items = markUploading([queued("a")], ["a"]);
    expect(uploadSucceeded([], "a", record("srv-a"))).toEqual([]);
    expect(uploadFailed([], "a", { message: "x" })).toEqual([]);
    expect(items).toHaveLength(1);
  });

  it("requeues a retryable error on retry, unless intake is refused", () => {
    const failed = uploadFailed(markUploading([queued("a")], ["a"]), "a", { message: "Muitas", status: 429 });
    expect(retryUpload(failed, "a", open).items[0].state).toBe("queued");
    expect(retryUpload(failed, "a", attachmentIntake(true, true))).toEqual({ items: failed, notice: "Espere esta mensagem terminar de enviar para anexar outro arquivo." });
  });
});

describe("item actions", () => {
  const failedRemoval: AttachmentQueueItem = removalFailed([], "c-x", record("x"), "Falha simulada.")[0];
  const cases: { name: string; item: AttachmentQueueItem; intakeOpen: boolean; actions: string[] }[] = [
    { name: "a failed removal offers only another removal", item: failedRemoval, intakeOpen: true, actions: ["retry-removal"] },
    { name: "a retryable error with intake", item: { state: "error", clientId: "e", file: file("e", 1), message: "x", retryable: true }, intakeOpen: true, actions: ["retry", "remove"] },
    { name: "a retryable error without intake", item: { state: "error", clientId: "e", file: file("e", 1), message: "x", retryable: true }, intakeOpen: false, actions: ["remove"] },
    { name: "an uploaded item", item: uploaded("u"), intakeOpen: true, actions: ["remove"] },
  ];
  it.each(cases)("$name", ({ item, intakeOpen, actions }) => {
    expect(itemActions(item, intakeOpen ? open : attachmentIntake(false, false))).toEqual(actions);
  });

  it("puts a failed removal back once, with the message and the record", () => {
    expect(failedRemoval).toMatchObject({
      state: "error",
      clientId: "c-x",
      message: 'Não foi possível remover "x.png": Falha simulada.',
      retryable: true,
      failedRemoval: record("x"),
    });
    expect(removalFailed([failedRemoval], "c-x", record("x"), "De novo.")).toEqual([failedRemoval]);
  });

  it("counts only a 404 with the attachment's code as already removed", () => {
    expect(removalResolved({ status: 404, code: "ai_chat_attachment_not_found" })).toBe(true);
    expect(removalResolved({ status: 404, code: "not_found" })).toBe(false);
    expect(removalResolved({ status: 500, code: "ai_chat_attachment_not_found" })).toBe(false);
  });
});

describe("attachments left on the server", () => {
  const failedRemoval = removalFailed([], "c-f", record("f"), "x");

  it("leaves out what the queue knows, what was resolved and what is being removed", () => {
    const probe = ["u", "f", "resolved", "removing", "new"].map((id) => record(id));
    const unknown = unknownOnServer(probe, [uploaded("u"), ...failedRemoval], new Set(["resolved"]), new Set(["removing"]));
    expect(unknown.map((a) => a.id)).toEqual(["new"]);
    expect(travellingIds([uploaded("u"), ...failedRemoval], unknown)).toEqual(["u", "f", "new"]);
  });

  it("takes them in as uploaded items as far as slots allow", () => {
    const change = rehydrate([uploaded("1"), uploaded("2"), uploaded("3")], ["a", "b", "c"].map((id) => record(id)));
    expect(change.items.map((i) => i.clientId)).toEqual(["c-1", "c-2", "c-3", "rehydrated-a", "rehydrated-b"]);
    expect(change.notice).toBe(
      "1 anexo(s) pendente(s) de uma sessão anterior não coube(ram) junto com o que você já anexou agora: limite de 5 por mensagem.",
    );
    expect(rehydrate([], [record("a")]).notice).toBeNull();
  });
});

describe("the composer's attachment state", () => {
  const idle = { failed: false, fetching: false };
  const uploading: AttachmentQueueItem = { state: "uploading", clientId: "up", file: file("a", KB) };
  const probeFailed = "Não foi possível verificar se esta conversa tem anexo(s) pendente(s). Se houver algum, ele não aparece na lista acima e vai acompanhar a próxima mensagem que você mandar.";
  const cases: { name: string; agent: boolean; items: AttachmentQueueItem[]; unknown: number; probe: typeof idle; want: ReturnType<typeof composerAttachmentState> }[] = [
    { name: "agent, uploads running", agent: true, items: [uploading], unknown: 0, probe: idle, want: { showBlock: true, blocksSending: true, warning: null, offerRecheck: false } },
    { name: "agent, all uploaded", agent: true, items: [uploaded("a")], unknown: 0, probe: idle, want: { showBlock: true, blocksSending: false, warning: null, offerRecheck: false } },
    {
      name: "agent, probe failed",
      agent: true,
      items: [],
      unknown: 0,
      probe: { failed: true, fetching: false },
      want: { showBlock: true, blocksSending: false, warning: probeFailed, offerRecheck: true },
    },
    {
      name: "agent, probe failed and fetching again",
      agent: true,
      items: [],
      unknown: 0,
      probe: { failed: true, fetching: true },
      want: { showBlock: true, blocksSending: false, warning: probeFailed, offerRecheck: false },
    },
    {
      name: "no agent, items left in the queue",
      agent: false,
      items: [uploaded("a")],
      unknown: 0,
      probe: idle,
      want: {
        showBlock: true,
        blocksSending: true,
        warning: "Este workspace está sem os modos com anexo disponíveis agora. Remova o(s) anexo(s) pendente(s) acima para poder enviar esta mensagem.",
        offerRecheck: true,
      },
    },
    {
      name: "no agent, files on the server only",
      agent: false,
      items: [],
      unknown: 2,
      probe: idle,
      want: {
        showBlock: true,
        blocksSending: true,
        warning: "Esta conversa tem 2 anexo(s) pendente(s) no servidor que ainda não apareceram na lista acima. Verifique de novo para poder removê-los e enviar esta mensagem.",
        offerRecheck: true,
      },
    },
    { name: "no agent, nothing pending", agent: false, items: [], unknown: 0, probe: idle, want: { showBlock: false, blocksSending: false, warning: null, offerRecheck: false } },
  ];
  it.each(cases)("$name", ({ agent, items, unknown, probe, want }) => {
    expect(composerAttachmentState(agent, items, unknown, probe)).toEqual(want);
  });
});
