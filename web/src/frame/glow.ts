// The background glows settle again when the user enters another group. The group of the shell
// last on screen is kept on the root element, since each screen mounts a shell of its own.
const MARKER = "shellActiveGroup";

const root = () => globalThis.document?.documentElement;

// Read when a shell is first drawn (before it marks its own group).
export function groupChanged(activeGroup: string | null): boolean {
  const previous = root()?.dataset[MARKER];
  return previous !== undefined && previous !== (activeGroup ?? "");
}

export function markActiveGroup(activeGroup: string | null): void {
  const element = root();
  if (element) element.dataset[MARKER] = activeGroup ?? "";
}
