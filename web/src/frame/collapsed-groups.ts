// Which navigation groups are folded when a shell is first drawn.

// The stored set: a JSON array of group keys. Absent means no set was ever stored; any other
// value reads as an empty set.
export function parseCollapsedGroups(raw: string | null): string[] | null {
  if (raw === null) return null;
  try {
    const value: unknown = JSON.parse(raw);
    return Array.isArray(value) ? value.filter((key): key is string => typeof key === "string") : [];
  } catch {
    return [];
  }
}

export interface CollapsedGroupsInput {
  stored: string[] | null;
  activeGroup: string | null;
  lastActiveGroup: string | null;
  // The groups on screen, in order.
  groupKeys: readonly string[];
  isCollapsible: (groupKey: string) => boolean;
}

export interface CollapsedGroupsResult {
  collapsed: string[];
  // Whether the result must be written back.
  changed: boolean;
}

const sameSet = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((key) => b.includes(key));

export function initialCollapsedGroups({
  stored,
  activeGroup,
  lastActiveGroup,
  groupKeys,
  isCollapsible,
}: CollapsedGroupsInput): CollapsedGroupsResult {
  if (stored === null) {
    const collapsed = activeGroup === null ? [] : groupKeys.filter((key) => key !== activeGroup && isCollapsible(key));
    return { collapsed, changed: true };
  }
  let collapsed = [...new Set(stored)];
  // The group just left folds away, unless the user had folded it already.
  if (
    activeGroup !== null &&
    lastActiveGroup !== null &&
    lastActiveGroup !== activeGroup &&
    isCollapsible(lastActiveGroup) &&
    !collapsed.includes(lastActiveGroup)
  ) {
    collapsed.push(lastActiveGroup);
  }
  // The group being entered always opens.
  if (activeGroup !== null) collapsed = collapsed.filter((key) => key !== activeGroup);
  return { collapsed, changed: !sameSet(collapsed, stored) || collapsed.length !== stored.length };
}

export function toggleGroup(collapsed: readonly string[], groupKey: string): string[] {
  return collapsed.includes(groupKey) ? collapsed.filter((key) => key !== groupKey) : [...collapsed, groupKey];
}
