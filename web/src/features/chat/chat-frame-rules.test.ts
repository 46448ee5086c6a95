import { describe, expect, it } from "vitest";
import { isCollapseShortcut } from "./chat-frame-rules";

const key = (fields: Partial<Parameters<typeof isCollapseShortcut>[0]>) => ({ key: "B", ctrlKey: true, metaKey: false, shiftKey: true, altKey: false, ...fields });

describe("isCollapseShortcut", () => {
  it.each([
    ["Ctrl+Shift+B", key({}), { tagName: "BODY" }, true],
    ["⌘+Shift+B", key({ ctrlKey: false, metaKey: true, key: "b" }), { tagName: "DIV" }, true],
    ["with Alt", key({ altKey: true }), { tagName: "BODY" }, false],
    ["without Shift", key({ shiftKey: false, key: "b" }), { tagName: "BODY" }, false],
    ["without Ctrl or ⌘", key({ ctrlKey: false }), { tagName: "BODY" }, false],
    ["another key", key({ key: "N" }), { tagName: "BODY" }, false],
    ["typing in a field", key({}), { tagName: "input" }, false],
    ["typing in a text area", key({}), { tagName: "TEXTAREA" }, false],
    ["in a select", key({}), { tagName: "SELECT" }, false],
    ["in an editable element", key({}), { tagName: "DIV", isContentEditable: true }, false],
  ])("%s", (_name, event, target, expected) => {
    expect(isCollapseShortcut(event, target)).toBe(expected);
  });
});
