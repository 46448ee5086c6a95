// Reads a server-sent event stream: each event block's first "data:" line is one JSON value.
import { toApiError } from "./errors";

const EMPTY_LINE = /\r?\n\r?\n/;

function dataOfBlock(block: string): string | null {
  for (const line of block.split(/\r?\n/)) {
    if (line.startsWith("data:")) return line.slice("data:".length).trim();
  }
  return null;
}

export async function readEventStream(
  body: ReadableStream<Uint8Array>,
  onEvent: (value: unknown) => void,
): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let buffer = "";
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      buffer += decoder.decode(value, { stream: true });
      for (let match = EMPTY_LINE.exec(buffer); match; match = EMPTY_LINE.exec(buffer)) {
        const block = buffer.slice(0, match.index);
        buffer = buffer.slice(match.index + match[0].length);
        const data = dataOfBlock(block);
        if (!data) continue;
        let parsed: unknown;
        try {
          parsed = JSON.parse(data);
        } catch {
          continue;
        }
        onEvent(parsed);
      }
    }
    // Text after the last empty line is an unfinished event: dropped.
  } catch (error) {
    throw toApiError(error);
  } finally {
    reader.releaseLock();
  }
}
