import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it, vi } from "vitest";
import { lazyPart } from "./lazy-part";
import { retryFailedScreens } from "./screen-loader";

describe("a part of the page loaded when first drawn", () => {
  it("asks for its module once, again only after a failure and a redraw, and draws it with its props", async () => {
    const Greeting = ({ name }: { name: string }) => <p>{`Olá, ${name}`}</p>;
    const load = vi.fn().mockRejectedValueOnce(new TypeError("Failed to fetch dynamically imported module")).mockResolvedValue(Greeting);
    const Part = lazyPart<{ name: string }>(load);
    // On the server a part still on its way draws its empty fallback.
    expect(renderToStaticMarkup(<Part name="Ana" />)).toBe("");
    await vi.waitFor(() => expect(load).toHaveBeenCalledTimes(1));
    await new Promise((resolve) => setTimeout(resolve, 0));
    renderToStaticMarkup(<Part name="Ana" />);
    expect(load).toHaveBeenCalledTimes(1);

    retryFailedScreens();
    renderToStaticMarkup(<Part name="Ana" />);
    await vi.waitFor(() => expect(load).toHaveBeenCalledTimes(2));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(renderToStaticMarkup(<Part name="Bia" />)).toBe("<p>Olá, Bia</p>");
    expect(load).toHaveBeenCalledTimes(2);
  });
});
