import { describe, expect, it } from "vitest";
import { ApiError } from "./errors";
import { readEventStream } from "./sse";

// A body that hands out the given byte chunks one read at a time, then optionally fails.
function bodyOf(parts: Uint8Array[], failWith?: unknown) {
  let i = 0;
  return new ReadableStream<Uint8Array>({
    pull(controller) {
      if (i < parts.length) controller.enqueue(parts[i++]);
      else if (failWith !== undefined) controller.error(failWith);
      else controller.close();
    },
  });
}

// Cuts the UTF-8 bytes of text at the given byte offsets.
function splitBytes(text: string, offsets: number[]) {
  const bytes = new TextEncoder().encode(text);
  const parts: Uint8Array[] = [];
  let start = 0;
  for (const end of [...offsets, bytes.length]) {
    parts.push(bytes.slice(start, end));
    start = end;
  }
  return parts;
}

async function collect(parts: Uint8Array[]) {
  const events: unknown[] = [];
  await readEventStream(bodyOf(parts), (value) => events.push(value));
  return events;
}

describe("readEventStream", () => {
  const stream =
    'event: message\ndata: {"type":"text_delta","text":"Olá, ação"}\n\n' +
    'data: {"type":"tool_call_started","name":"vendas"}\r\n\r\n' +
    "data: não é json\n\n" +
    ': comentário\n\n' +
    'data: {"type":"done"}\ndata: {"type":"ignored"}\n\n' +
    'data: {"type":"cut-off"}';

  const expected = [
    { type: "text_delta", text: "Olá, ação" },
    { type: "tool_call_started", name: "vendas" },
    { type: "done" },
  ];

  it("passes the first data line of each block, skipping blocks that do not parse", async () => {
    expect(await collect(splitBytes(stream, []))).toEqual(expected);
  });

  it("gives the same events however the bytes are split across reads", async () => {
    const total = new TextEncoder().encode(stream).length;
    // Every single split point, including inside multi-byte characters and between \r and \n.
    for (let at = 1; at < total; at++) {
      expect(await collect(splitBytes(stream, [at]))).toEqual(expected);
    }
    // One byte per read.
    const oneByOne = Array.from({ length: total - 1 }, (_, i) => i + 1);
    expect(await collect(splitBytes(stream, oneByOne))).toEqual(expected);
  });

  it("rejects a read failure as an ApiError and releases the reader", async () => {
    const body = bodyOf(splitBytes('data: {"n":1}\n\n', []), new TypeError("network error"));
    const events: unknown[] = [];
    const failure = await readEventStream(body, (v) => events.push(v)).catch((e) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure.message).toBe("network error");
    expect(events).toEqual([{ n: 1 }]);
    expect(body.locked).toBe(false);
  });

  it("releases the reader after a complete stream", async () => {
    const body = bodyOf(splitBytes('data: {"n":1}\n\n', []));
    await readEventStream(body, () => {});
    expect(body.locked).toBe(false);
  });
});
