// What assistive technology reads beside an element's name: the texts its aria-describedby names,
// in order. Names are checked with getByRole's exact name; this is the description half.
import type { Locator } from "playwright-core";

export const describedBy = (target: Locator): Promise<string> =>
  target.evaluate((element) =>
    (element.getAttribute("aria-describedby") ?? "")
      .split(/\s+/)
      .filter(Boolean)
      .map((id) => document.getElementById(id)?.textContent?.trim() ?? "")
      .join(" "),
  );
