// The thread column's and the tab row's rules: which threads a search shows, in which day group,
// where the row menu opens, what a folder or tag may be called and what is selected after a tab
// goes away.

export type ThreadColor = "lime" | "blue" | "cyan" | "violet" | "rose" | "amber" | "orange" | "slate";

export const THREAD_COLORS: readonly { key: ThreadColor; label: string }[] = [
  { key: "lime", label: "Lima" },
  { key: "blue", label: "Azul" },
  { key: "cyan", label: "Ciano" },
  { key: "violet", label: "Violeta" },
  { key: "rose", label: "Rosa" },
  { key: "amber", label: "Âmbar" },
  { key: "orange", label: "Laranja" },
  { key: "slate", label: "Ardósia" },
];

export interface ChatThread {
  id: string;
  title: string;
  status: string;
  isPinned: boolean;
  updatedAt: string;
  accountName: string | null;
  comparisonAccountName: string | null;
  folderId: string | null;
  color: string | null;
}

// A folder or a tag.
export interface NamedEntry {
  id: string;
  name: string;
}

export interface OpenTab {
  threadId: string;
  title: string;
  status: string;
  position: number;
}

export const isArchived = (thread: Pick<ChatThread, "status">) => thread.status === "archived";

export function colorLabel(color: string | null | undefined): string | null {
  return THREAD_COLORS.find((entry) => entry.key === color)?.label ?? null;
}

// `all`, `none` (threads without a folder) or a folder id.
export type FolderFilter = string;
export const ALL_FOLDERS: FolderFilter = "all";
export const NO_FOLDER: FolderFilter = "none";

export function filterThreads(threads: readonly ChatThread[], query: string, folder: FolderFilter): ChatThread[] {
  const needle = query.trim().toLocaleLowerCase("pt-BR");
  const matches = (thread: ChatThread) =>
    needle === "" ||
    [thread.title, thread.accountName, thread.comparisonAccountName].some(
      (text) => typeof text === "string" && text.toLocaleLowerCase("pt-BR").includes(needle),
    );
  const inFolder = (thread: ChatThread) =>
    folder === ALL_FOLDERS ? true : folder === NO_FOLDER ? thread.folderId === null || thread.folderId === undefined : thread.folderId === folder;
  return threads.filter((thread) => matches(thread) && inFolder(thread));
}

export type ThreadGroupLabel = "Fixadas" | "Hoje" | "Ontem" | "Últimos 7 dias" | "Anteriores" | "Arquivadas";
export const GROUP_ORDER: readonly ThreadGroupLabel[] = ["Fixadas", "Hoje", "Ontem", "Últimos 7 dias", "Anteriores", "Arquivadas"];

const DAY_MS = 86_400_000;
const localMidnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();

// Calendar days from the local day of `updatedAt` to today's; null when the date is unreadable.
// Rounded, so a day of 23 or 25 hours across a clock change still counts as one.
export function daysAgo(updatedAt: string, now: Date): number | null {
  const at = new Date(updatedAt);
  if (typeof updatedAt !== "string" || Number.isNaN(at.getTime())) return null;
  return Math.round((localMidnight(now) - localMidnight(at)) / DAY_MS);
}

export function threadGroup(thread: ChatThread, now: Date): ThreadGroupLabel {
  if (isArchived(thread)) return "Arquivadas";
  if (thread.isPinned) return "Fixadas";
  const days = daysAgo(thread.updatedAt, now);
  if (days === null) return "Anteriores";
  if (days <= 0) return "Hoje";
  if (days === 1) return "Ontem";
  if (days <= 6) return "Últimos 7 dias";
  return "Anteriores";
}

// The non-empty groups in their fixed order, each keeping the server's order of its threads.
export function groupThreads(threads: readonly ChatThread[], now: Date): { label: ThreadGroupLabel; threads: ChatThread[] }[] {
  const byGroup = new Map<ThreadGroupLabel, ChatThread[]>();
  for (const thread of threads) {
    const label = threadGroup(thread, now);
    byGroup.set(label, [...(byGroup.get(label) ?? []), thread]);
  }
  return GROUP_ORDER.flatMap((label) => {
    const members = byGroup.get(label);
    return members ? [{ label, threads: members }] : [];
  });
}

const two = (n: number) => String(n).padStart(2, "0");

// "16/12/2026, 14:07" in local time, read through the Date's own getters so that the zone of the
// moment is the one used; "—" for an unreadable date.
export function rowDateText(updatedAt: string): string {
  const at = new Date(updatedAt);
  if (typeof updatedAt !== "string" || Number.isNaN(at.getTime())) return "—";
  return `${two(at.getDate())}/${two(at.getMonth() + 1)}/${at.getFullYear()}, ${two(at.getHours())}:${two(at.getMinutes())}`;
}

export interface MenuPlacementInput {
  triggerTop: number;
  triggerBottom: number;
  menuHeight: number;
  // The edges of what the menu must stay inside: the scrolling list, or else the window.
  boundaryTop: number;
  boundaryBottom: number;
}

export const MENU_GAP_PX = 4;

export function menuPlacement({ triggerTop, triggerBottom, menuHeight, boundaryTop, boundaryBottom }: MenuPlacementInput): {
  side: "below" | "above";
  maxHeight: number;
} {
  const below = Math.max(0, boundaryBottom - triggerBottom - MENU_GAP_PX);
  const above = Math.max(0, triggerTop - boundaryTop - MENU_GAP_PX);
  if (menuHeight <= below) return { side: "below", maxHeight: below };
  if (menuHeight <= above) return { side: "above", maxHeight: above };
  return below >= above ? { side: "below", maxHeight: below } : { side: "above", maxHeight: above };
}

export type NameKind = "folder" | "tag";

const NAME_TEXTS: Record<NameKind, { empty: string; taken: string }> = {
  folder: { empty: "Digite um nome para a pasta.", taken: "Já existe uma pasta com esse nome." },
  tag: { empty: "Digite um nome para a tag.", taken: "Já existe uma tag com esse nome." },
};

export type NameCheck = { kind: "ok"; name: string } | { kind: "unchanged" } | { kind: "invalid"; error: string };

// Creating (no `current`) or renaming: names differing only in case are different names.
export function checkName(kind: NameKind, input: string, existing: readonly NamedEntry[], current?: NamedEntry): NameCheck {
  const name = input.trim();
  if (name === "") return { kind: "invalid", error: NAME_TEXTS[kind].empty };
  if (current && name === current.name) return { kind: "unchanged" };
  if (existing.some((entry) => entry.name === name && entry.id !== current?.id)) return { kind: "invalid", error: NAME_TEXTS[kind].taken };
  return { kind: "ok", name };
}

// The thread's new title, or null when the rename just closes.
export function renamedTitle(input: string, current: string): string | null {
  const title = input.trim();
  return title === "" || title === current ? null : title;
}

// Ascending position; a thread listed twice counts where it first appears.
export function displayTabs(tabs: readonly OpenTab[]): OpenTab[] {
  const seen = new Set<string>();
  return [...tabs]
    .sort((a, b) => a.position - b.position)
    .filter((tab) => {
      if (seen.has(tab.threadId)) return false;
      seen.add(tab.threadId);
      return true;
    });
}

// The order after swapping a tab with its left (-1) or right (+1) neighbour; null when there is
// no such neighbour or the thread is not in the order.
export function movedTabOrder(order: readonly string[], threadId: string, direction: -1 | 1): string[] | null {
  const index = order.indexOf(threadId);
  const other = index + direction;
  if (index < 0 || other < 0 || other >= order.length) return null;
  const next = [...order];
  [next[index], next[other]] = [next[other] as string, next[index] as string];
  return next;
}

// What is selected once the selected thread's tab goes away: its right neighbour, the new last
// tab when it was last, the first tab when it was not in the row, nothing when no tab is left.
export function nextSelection(order: readonly string[], removed: string): string | null {
  const remaining = order.filter((id) => id !== removed);
  if (remaining.length === 0) return null;
  const index = order.indexOf(removed);
  if (index < 0) return remaining[0] as string;
  return remaining[Math.min(index, remaining.length - 1)] as string;
}

// Tab titles are cut so a row of several fits; the full title is the tooltip.
export const TAB_TITLE_MAX = 28;

export function shortTitle(title: string, max = TAB_TITLE_MAX): string {
  const chars = [...title];
  return chars.length <= max ? title : `${chars.slice(0, max - 1).join("").trimEnd()}…`;
}
