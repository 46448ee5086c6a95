import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Image, transformImage } from "./image";
import { currentWindow } from "./window";

describe("images across the bridge", () => {
  const calls: [string, Record<string, unknown> | undefined][] = [];
  beforeEach(() => {
    calls.length = 0;
    vi.stubGlobal("window", {
      __QUORVANE_SHELL__: { windowLabel: "main", webviewLabel: "main" },
      __QUORVANE_BRIDGE__: {
        invoke: async (cmd: string, args?: Record<string, unknown>) => {
          calls.push([cmd, args]);
          return cmd === "plugin:image|rgba" ? [1, 2, 3, 4] : 7;
        },
        channel: () => ({ id: 1 }),
      },
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ["a handle", "image", 7],
    ["bytes", new Uint8Array([137, 80]), [137, 80]],
    ["a buffer", new Uint8Array([1, 2]).buffer, [1, 2]],
    ["a list", [3, 4], [3, 4]],
    ["a path", "/ícones/q.png", "/ícones/q.png"],
    ["nothing", null, null],
  ] as const)("hands %s over as the command expects", async (_name, source, expected) => {
    const image = source === "image" ? await Image.fromPath("/q.png") : source;
    expect(transformImage(image as never)).toEqual(expected);
  });

  it("makes, reads and releases an image by its handle; the window takes it as its icon", async () => {
    const image = await Image.fromBytes(new Uint8Array([137, 80, 78, 71]));
    expect(image.rid).toBe(7);
    expect(await image.rgba()).toEqual(new Uint8Array([1, 2, 3, 4]));
    await currentWindow.setIcon(image);
    await image.close();
    expect(calls).toEqual([
      ["plugin:image|from_bytes", { bytes: [137, 80, 78, 71] }],
      ["plugin:image|rgba", { rid: 7 }],
      ["plugin:window|set_icon", { label: "main", value: 7 }],
      ["plugin:resources|close", { rid: 7 }],
    ]);
  });
});
