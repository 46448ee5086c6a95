import { describe, expect, it } from "vitest";
import {
  canAcceptShareLink,
  canRevokeDevice,
  canRevokeShareLink,
  canRevokeSharedFolder,
  deviceCountText,
  hasDevice,
  noDeviceText,
  shownText,
  NO_ELIGIBLE_FILE,
  preflight,
  queueEntry,
  recipientGroups,
  receiveProgressText,
  sendingDevice,
  sendProgressText,
  sendSummary,
  sizeText,
  deviceLabel,
  consultancySlug,
  downloadName,
  type Recipient,
  type ShareDevice,
} from "./share-rules";

const files = (...sizes: number[]) => sizes.map((sizeBytes, i) => ({ path: `img/${i}.png`, sizeBytes }));

describe("preflight", () => {
  it.each([
    ["nothing kept", [], NO_ELIGIBLE_FILE],
    ["a file whose estimate is exactly the per-file limit", files(14_999_972), null],
    [
      "a file one byte over it",
      files(1, 14_999_973),
      'O arquivo "img/1.png" ficaria com cerca de 20.000.004 caracteres cifrados, acima do limite de 20.000.000 por arquivo.',
    ],
    ["501 files", files(...Array<number>(501).fill(1)), "A pasta tem 501 arquivos elegíveis; o limite por envio é 500. Divida em subpastas menores."],
    ["500 files", files(...Array<number>(500).fill(1)), null],
    // Five files at the per-file limit are exactly the folder's limit; a sixth byte more is over.
    ["a folder whose estimates add up to exactly 100,000,000", files(...Array<number>(5).fill(14_999_972)), null],
    [
      "a folder over 100,000,000 in sum, every file within its own limit",
      files(...Array<number>(5).fill(14_999_972), 1),
      "A pasta ficaria com cerca de 100.000.040 caracteres cifrados no total, acima do limite de 100.000.000 por envio. Divida em subpastas menores.",
    ],
  ])("%s", (_name, kept, expected) => {
    expect(preflight(kept)).toBe(expected);
  });
});

describe("queueEntry", () => {
  const pick = (relativePath: string, sizeBytes = 10) => ({ relativePath, sizeBytes, source: relativePath });

  it("names the folder by the first segment, strips it from the paths and keeps only notes and images", () => {
    const entry = queueEntry(2, [pick("Clientes/a.md", 100), pick("Clientes/fotos/B.JPEG", 2000), pick("Clientes/logo.svg"), pick("Clientes/notas.md.bak"), pick("Clientes/LEIAME")]);
    expect(entry).toMatchObject({
      id: "pasta-2",
      folderName: "Clientes",
      keptBytes: 2100,
      discarded: ["logo.svg", "notas.md.bak", "LEIAME"],
      error: null,
    });
    expect(entry.kept.map((f) => [f.path, f.source])).toEqual([
      ["a.md", "Clientes/a.md"],
      ["fotos/B.JPEG", "Clientes/fotos/B.JPEG"],
    ]);
  });

  it("a folder of only an .svg and a .pdf has nothing eligible", () => {
    const entry = queueEntry(1, [pick("Marca/logo.svg"), pick("Marca/manual.pdf")]);
    expect(entry.kept).toEqual([]);
    expect(entry.discarded).toEqual(["logo.svg", "manual.pdf"]);
    expect(entry.error).toBe(NO_ELIGIBLE_FILE);
  });
});

describe("sizeText", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [99.94 * 1024, "99.9 KB"],
    [100 * 1024, "100 KB"],
    [1023.6 * 1024, "1024 KB"],
    [1024 * 1024, "1.0 MB"],
    [250 * 1024 ** 3, "250 GB"],
    [5 * 1024 ** 5, "5120 TB"],
  ])("%d bytes read %s", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });
});

describe("the form checks", () => {
  it.each([
    ["  ab  ", null],
    [" abc ", "abc"],
    ["x".repeat(100), "x".repeat(100)],
    ["x".repeat(101), null],
  ])("label %j", (input, expected) => {
    expect(deviceLabel(input)).toBe(expected);
  });

  it.each([
    ["   ", null],
    [" parceira ", "parceira"],
    ["s".repeat(101), null],
  ])("slug %j", (input, expected) => {
    expect(consultancySlug(input)).toBe(expected);
  });
});

describe("sendingDevice", () => {
  const device = (id: string, status: string): ShareDevice => ({ id, status, deviceLabel: id, fingerprint: "" });

  it("is the first active device of the list whose key is kept here", () => {
    const list = [device("d1", "active"), device("d2", "revoked"), device("d3", "active"), device("d4", "active")];
    expect(sendingDevice(list, new Set(["d2", "d4", "d3"]))?.id).toBe("d3");
    expect(sendingDevice(list, new Set(["d2"]))).toBeNull();
  });
});

describe("recipientGroups", () => {
  const r = (userId: string, consultancyId: string, consultancyName: string, sameConsultancy = false): Recipient => ({
    userId,
    displayName: userId,
    consultancyId,
    consultancyName,
    sameConsultancy,
    deviceCount: 1,
  });

  it("puts the own consultancy first, then the others in order of first appearance", () => {
    const groups = recipientGroups([r("d", "c2", "Boreal"), r("e", "c3", "Cerrado"), r("b", "c1", "Aurora", true), r("f", "c2", "Boreal")]);
    expect(groups.map((g) => [g.title, g.recipients.map((x) => x.userId)])).toEqual([
      ["Minha consultoria", ["b"]],
      ["Boreal", ["d", "f"]],
      ["Cerrado", ["e"]],
    ]);
    expect(recipientGroups([r("d", "c2", "Boreal")]).map((g) => g.title)).toEqual(["Boreal"]);
  });
});

describe("a row the server sent with fields missing", () => {
  it.each([
    ["a recipient without a device count has no device to encrypt for", hasDevice({ deviceCount: undefined }), false],
    ["nor does one with none or a negative count", [hasDevice({ deviceCount: 0 }), hasDevice({ deviceCount: -1 })], [false, false]],
    ["one with a device may be chosen", hasDevice({ deviceCount: 2 }), true],
    ["an absent count is a dash, never a number", deviceCountText(undefined), "— dispositivo(s)"],
    ["a name absent or blank is a dash", [shownText(undefined), shownText("  "), shownText("Ana")], ["—", "—", "Ana"]],
    ["the closed choice still says why, for a nameless recipient too", noDeviceText(shownText(undefined)), noDeviceText("—")],
    ["a device without its status offers no revocation", [canRevokeDevice({}), canRevokeDevice({ status: "active" }), canRevokeDevice({ status: "revoked" })], [false, true, false]],
    [
      "a link without its direction or status offers no action",
      [canAcceptShareLink({ status: "proposto" }), canAcceptShareLink({ direction: "proposed_to_me" }), canRevokeShareLink({}), canAcceptShareLink({ direction: "proposed_to_me", status: "proposto" })],
      [false, false, false, true],
    ],
    [
      "a folder without its direction or status cannot be revoked",
      [canRevokeSharedFolder({ status: "active" }), canRevokeSharedFolder({ direction: "sent" }), canRevokeSharedFolder({ direction: "sent", status: "active" })],
      [false, false, true],
    ],
    [
      "a recipient without its consultancy goes to a group of its own under a dash",
      recipientGroups([{ userId: "a", sameConsultancy: true }, { userId: "b" }, { userId: "c", consultancyId: "c1", consultancyName: "Boreal" }]).map((g) => [g.key, g.title]),
      [
        ["minha-consultoria", "Minha consultoria"],
        ["", "—"],
        ["c1", "Boreal"],
      ],
    ],
    ["a device without its status is not the sending one", sendingDevice([{ id: "d1" }, { id: "d2", status: "active" }], new Set(["d1", "d2"]))?.id, "d2"],
  ])("%s", (_name, actual, expected) => {
    expect(actual).toEqual(expected);
  });
});

describe("progress and results", () => {
  it("reads the send steps", () => {
    const at = { index: 2, count: 3, folderName: "Notas", encrypted: 0, total: 4 } as const;
    expect(sendProgressText({ ...at, step: "criar-pasta" })).toBe("Pasta 2 de 3 (Notas): criar a pasta compartilhada…");
    expect(sendProgressText({ ...at, step: "buscar-dispositivos", folderName: null })).toBe("Pasta 2 de 3 (—): buscar os dispositivos do destinatário…");
    expect(sendProgressText({ ...at, step: "cifrar", encrypted: 0 })).toBe("Pasta 2 de 3 (Notas): cifrando 1 de 4…");
    expect(sendProgressText({ ...at, step: "cifrar", encrypted: 4 })).toBe("Pasta 2 de 3 (Notas): cifrando 4 de 4…");
    expect(sendProgressText({ ...at, step: "enviar" })).toBe("Pasta 2 de 3 (Notas): enviar…");
  });

  it("reads the receive stages", () => {
    expect(receiveProgressText("Baixando e decifrando", 0, 3)).toBe("Baixando e decifrando: 1 de 3…");
    expect(receiveProgressText("Salvando no disco", 3, 3)).toBe("Salvando no disco: 3 de 3…");
    expect(receiveProgressText("Confirmando recebimento", 0, 0)).toBe("Confirmando recebimento…");
  });

  it("sums up a batch", () => {
    const sent = { kind: "sent", entryId: "pasta-1", folderName: "A", files: 2 } as const;
    const failed = { kind: "failed", entryId: "pasta-2", folderName: "B", message: "x", planLimit: false } as const;
    expect(sendSummary([sent, sent], "Carla Dias")).toBe("2 de 2 pasta(s) enviada(s) para Carla Dias.");
    expect(sendSummary([sent, failed, failed], "Carla Dias")).toBe("1 de 3 pasta(s) enviada(s) para Carla Dias, 2 com erro.");
  });

  it("names a download by its full path", () => {
    expect(downloadName("Notas", "clientes/loja/a.md")).toBe("Notas__clientes__loja__a.md");
  });
});
