// Size text, reservation lines, Base64 chunks, the download name and the download limit.
import { describe, expect, it } from "vitest";
import { agentKindLabel, kindLabel, reservationLines, sizeText } from "./attachment-texts";
import { BASE64_CHUNK_BYTES, bytesToBase64 } from "./base64";
import { downloadFileName } from "./download-name";
import { createLimiter } from "./fifo-limiter";

describe("size text", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1535, "1 KB"],
    [1536, "2 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1,0 MB"],
    [1_572_864, "1,5 MB"],
    [20_971_520, "20,0 MB"],
  ])("%i bytes read %s", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });
});

describe("kind labels", () => {
  it.each([
    ["application/pdf", "PDF", "Arquivo"],
    ["text/csv", "CSV", "CSV"],
    ["text/markdown", "Markdown", "Markdown"],
    ["image/png", "Imagem", "Arquivo"],
    ["application/zip", "Imagem", "Arquivo"],
  ])("%s is %s from the consultant and %s from the agent", (mime, consultant, agent) => {
    expect(kindLabel(mime)).toBe(consultant);
    expect(agentKindLabel(mime)).toBe(agent);
  });
});

describe("reservation lines", () => {
  it("names the extra part only when there is one, and the shortfall only when the balance does not cover", () => {
    expect(reservationLines({ credits: 1500, extra: 300, balance: 1200 }, "anexo")).toEqual({
      summary:
        "Reserva de 1.500 créditos para começar esta mensagem — 300 a mais que sem anexo, e mais uma reserva desse tamanho a cada consulta que o agente fizer. Saldo do workspace: 1.200.",
      note: "É reserva, não cobrança: o que o modelo não usar volta para o saldo, e a resposta para sozinha se o saldo acabar.",
      shortfall: "O saldo de 1.200 créditos não cobre a reserva de 1.500. O envio vai ser recusado por saldo insuficiente.",
    });
    const plain = reservationLines({ credits: 40, extra: 0, balance: 40 }, "a pasta");
    expect(plain.summary).toBe(
      "Reserva de 40 créditos para começar esta mensagem, e mais uma reserva desse tamanho a cada consulta que o agente fizer. Saldo do workspace: 40.",
    );
    expect(plain.shortfall).toBeNull();
  });
});

describe("Base64 in chunks", () => {
  const bytes = (n: number) => Uint8Array.from({ length: n }, (_, i) => (i * 7 + 3) % 256);
  it.each([0, 1, 2, 3, BASE64_CHUNK_BYTES - 1, BASE64_CHUNK_BYTES, BASE64_CHUNK_BYTES + 1, 3 * BASE64_CHUNK_BYTES + 2])(
    "encodes %i bytes as one standard Base64 text",
    (n) => {
      const data = bytes(n);
      expect(bytesToBase64(data)).toBe(Buffer.from(data).toString("base64"));
    },
  );
});

describe("download file name", () => {
  it.each([
    { name: "dots, a slash, a colon and a question mark", filename: "../relatorio:vendas?", mime: "text/csv", saved: "relatorio vendas.csv" },
    { name: "control characters and runs of blanks", filename: "a\u0001\u007f  b\tc", mime: "application/pdf", saved: "a b c" },
    { name: "the extension already there, in another case", filename: "Notas.MD", mime: "text/markdown", saved: "Notas.MD" },
    { name: "a name that ends in a dot", filename: "resumo.", mime: "text/markdown", saved: "resumo.md" },
    { name: "Windows' refused characters", filename: 'a<b>c"d|e*f', mime: "image/png", saved: "a b c d e f" },
    { name: "nothing left, with an extension", filename: " ./.. ", mime: "text/csv", saved: "arquivo-gerado.csv" },
    { name: "nothing left, without one", filename: "***", mime: "image/png", saved: "arquivo-gerado" },
  ])("$name", ({ filename, mime, saved }) => {
    expect(downloadFileName(filename, mime)).toBe(saved);
  });
});

describe("first-in, first-out limiter", () => {
  function deferred() {
    let resolve!: () => void;
    let reject!: (e: unknown) => void;
    const promise = new Promise<void>((res, rej) => {
      resolve = res;
      reject = rej;
    });
    return { promise, resolve, reject };
  }
  const tick = () => new Promise((r) => setTimeout(r, 0));

  it("runs three at once and wakes the waiters in order, after a failure too", async () => {
    const limiter = createLimiter(3);
    const gates = Array.from({ length: 5 }, deferred);
    const started: number[] = [];
    const runs = gates.map((gate, i) =>
      limiter
        .run(() => {
          started.push(i);
          return gate.promise;
        })
        .catch(() => "failed"),
    );
    await tick();
    expect(started).toEqual([0, 1, 2]);
    expect([limiter.running, limiter.waiting]).toEqual([3, 2]);
    gates[1].reject(new Error("x"));
    await tick();
    expect(started).toEqual([0, 1, 2, 3]);
    gates[0].resolve();
    await tick();
    expect(started).toEqual([0, 1, 2, 3, 4]);
    for (const gate of gates) gate.resolve();
    expect(await Promise.all(runs)).toEqual([undefined, "failed", undefined, undefined, undefined]);
    expect([limiter.running, limiter.waiting]).toEqual([0, 0]);
  });
});
