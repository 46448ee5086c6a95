// The shell's layout state kept across screens and restarts. Each screen mounts its own shell, so
// a value is read once when the shell is drawn and written whenever it changes.
import { useCallback, useState } from "react";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, removeKey, writeKey } from "@/core/storage";
import { initialCollapsedGroups, parseCollapsedGroups, toggleGroup } from "./collapsed-groups";

// "1" when set, absent otherwise.
function useStoredFlag(key: string): [boolean, (value: boolean) => void] {
  const [value, setValue] = useState(() => readKey(key) === "1");
  const set = useCallback(
    (next: boolean) => {
      setValue(next);
      if (next) writeKey(key, "1");
      else removeKey(key);
    },
    [key],
  );
  return [value, set];
}

export const useSidebarCollapsed = () => useStoredFlag(STORAGE_KEYS.sidebarCollapsed);
export const useAgentPanelOpen = () => useStoredFlag(STORAGE_KEYS.agentPanelOpen);

interface NavMemory {
  activeGroup: string | null;
  groupKeys: readonly string[];
  isCollapsible: (groupKey: string) => boolean;
}

const storeCollapsed = (collapsed: readonly string[]) => writeKey(STORAGE_KEYS.navCollapsedGroups, JSON.stringify(collapsed));

// The folded groups of this shell. Worked out once when it is first drawn, from the stored set
// and the group that was active before; the active group is then remembered for the next shell.
export function useCollapsedGroups({ activeGroup, groupKeys, isCollapsible }: NavMemory) {
  const [collapsed, setCollapsed] = useState(() => {
    const result = initialCollapsedGroups({
      stored: parseCollapsedGroups(readKey(STORAGE_KEYS.navCollapsedGroups)),
      activeGroup,
      lastActiveGroup: readKey(STORAGE_KEYS.navLastActiveGroup),
      groupKeys,
      isCollapsible,
    });
    if (result.changed) storeCollapsed(result.collapsed);
    if (activeGroup !== null) writeKey(STORAGE_KEYS.navLastActiveGroup, activeGroup);
    return result.collapsed;
  });
  const toggle = useCallback((groupKey: string) => {
    setCollapsed((current) => {
      const next = toggleGroup(current, groupKey);
      storeCollapsed(next);
      return next;
    });
  }, []);
  return { collapsed, toggle };
}
