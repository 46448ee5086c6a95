// The frame around every signed-in screen: sidebar, top strip, main area, the agent panel's column
// and the command palette, with the page-wide shortcuts.
import { useQuery } from "@tanstack/react-query";
import { MessageCircle } from "lucide-react";
import { motion } from "motion/react";
import { lazy, Suspense, useCallback, useEffect, useMemo, useState, type CSSProperties } from "react";
import { useLocation, useNavigate } from "react-router";
import { useAppParts, type ShellProps } from "./parts";
import { identityQuery } from "@/core/identity-queries";
import { AccountProvider } from "@/core/selected-account";
import { DURATION_MS, EASE, prefersReducedMotion, rise } from "@/ui/motion";
import { NARROW_WINDOW_QUERY, useMediaQuery } from "@/ui/table/use-media-query";
import { cx } from "@/ui/widgets/class-names";
import { AgentFocusProvider } from "./agent-focus";
import { pendingProposalRowsQuery } from "@/domain/proposals/proposal-queries";
import { pendingProposalsBadge } from "./badges";
import { groupChanged, markActiveGroup } from "./glow";
import { useAgentPanelOpen, useCollapsedGroups, useSidebarCollapsed } from "./layout-state";
import { NavList } from "./nav-list";
import { destinationOf, groupOfNavKey, isCollapsibleGroup, navigableItems, visibleNavGroups } from "./navigation";
import { shortcutFor } from "./shortcuts";
import { SidebarContent } from "./sidebar";
import { TopStrip } from "./top-strip";
import { UserMenu } from "./user-menu";

// The palette and its dialog library load the first time it opens, not with the page.
const CommandPalette = lazy(() => import("./command-palette").then((m) => ({ default: m.CommandPalette })));

export const SIDEBAR_WIDTH = 256;
export const SIDEBAR_COLLAPSED_WIDTH = 64;
export const AGENT_PANEL_WIDTH = 360;
const DRAWER_MS = 220;

// The closed assistant: drawn by the shell, so the panel's module loads only when it opens.
function OpenAgentPanelButton({ onOpen }: { onOpen: () => void }) {
  return (
    <button
      type="button"
      aria-label="Abrir assistente Quorvane"
      title="Abrir assistente Quorvane"
      onClick={onOpen}
      className="fixed right-5 bottom-5 z-20 grid size-12 place-items-center rounded-full bg-accent text-on-accent shadow-elevacao-2 hover:bg-accent-strong focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent"
    >
      <MessageCircle aria-hidden="true" className="size-5" />
    </button>
  );
}

// Entering another group makes the glows start dimmer and larger and settle.
function Glow({ className, style, from }: { className: string; style: CSSProperties; from: { opacity: number; scale: number } | null }) {
  return (
    <motion.div
      aria-hidden="true"
      className={cx("pointer-events-none absolute -z-10", className)}
      style={style}
      initial={from ?? false}
      animate={{ opacity: 1, scale: 1 }}
      transition={{ duration: DURATION_MS.base / 1000, ease: EASE.out }}
    />
  );
}

function ShellLayout({ navKey, children }: ShellProps) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const identity = useQuery(identityQuery());
  const pending = useQuery(pendingProposalRowsQuery());
  const narrow = useMediaQuery(NARROW_WINDOW_QUERY);

  const groups = useMemo(() => visibleNavGroups(identity.data?.user?.role), [identity.data?.user?.role]);
  const items = useMemo(() => navigableItems(groups), [groups]);
  const activeGroup = groupOfNavKey(navKey);
  const groupKeys = useMemo(() => groups.map((g) => g.key), [groups]);
  const { collapsed: collapsedGroups, toggle: toggleGroup } = useCollapsedGroups({
    activeGroup,
    groupKeys,
    isCollapsible: (key) => isCollapsibleGroup(key),
  });
  const badges = useMemo(() => ({ propostas: pendingProposalsBadge(pending.isError ? undefined : pending.data) }), [pending.data, pending.isError]);

  const [sidebarCollapsed, setSidebarCollapsed] = useSidebarCollapsed();
  const [panelOpen, setPanelOpen] = useAgentPanelOpen();
  const { AgentPanel } = useAppParts();
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [paletteUsed, setPaletteUsed] = useState(false);
  useEffect(() => {
    if (paletteOpen) setPaletteUsed(true);
  }, [paletteOpen]);
  const [settleGlow] = useState(() => groupChanged(activeGroup) && !prefersReducedMotion());
  useEffect(() => markActiveGroup(activeGroup), [activeGroup]);

  // The drawer belongs to narrow windows only.
  useEffect(() => {
    if (!narrow) setDrawerOpen(false);
  }, [narrow]);

  const toggleSidebar = useCallback(() => {
    if (narrow) setDrawerOpen((open) => !open);
    else setSidebarCollapsed(!sidebarCollapsed);
  }, [narrow, sidebarCollapsed, setSidebarCollapsed]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = shortcutFor(event);
      if (action === null) return;
      if (action.kind === "go") {
        const item = items[action.index];
        const to = item && destinationOf(item);
        if (!to) return;
        event.preventDefault();
        setPaletteOpen(false);
        navigate(to);
        return;
      }
      event.preventDefault();
      if (action.kind === "palette") setPaletteOpen((open) => !open);
      else if (action.kind === "sidebar") toggleSidebar();
      else setPanelOpen(!panelOpen);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [items, navigate, toggleSidebar, panelOpen, setPanelOpen]);

  const compact = sidebarCollapsed && !narrow;
  const sidebarWidth = narrow ? 0 : compact ? SIDEBAR_COLLAPSED_WIDTH : SIDEBAR_WIDTH;
  const columns = `${sidebarWidth}px minmax(0,1fr)${panelOpen ? ` ${AGENT_PANEL_WIDTH}px` : ""}`;
  const reduced = prefersReducedMotion();

  const sidebar = (
    <SidebarContent
      collapsed={compact}
      narrow={narrow}
      onToggleCollapsed={toggleSidebar}
      onCloseDrawer={() => setDrawerOpen(false)}
      navigation={
        <NavList
          groups={groups}
          activeKey={navKey}
          collapsedGroups={collapsedGroups}
          onToggleGroup={toggleGroup}
          badges={badges}
          compact={compact}
          onNavigate={() => setDrawerOpen(false)}
        />
      }
      userMenu={<UserMenu collapsed={compact} />}
    />
  );

  const content = rise();
  return (
    <div
      className="relative isolate grid h-full min-h-0 flex-1 overflow-hidden"
      style={{ gridTemplateColumns: columns }}
      data-shell=""
      data-nav-key={navKey}
      data-active-group={activeGroup ?? ""}
      data-sidebar={narrow ? "drawer" : compact ? "collapsed" : "expanded"}
    >
      <Glow
        className="top-0 left-0 h-2/3 w-[28rem] origin-top-left"
        style={{ background: "radial-gradient(closest-side, var(--shell-glow-near), transparent)" }}
        from={settleGlow ? { opacity: 0.35, scale: 1.05 } : null}
      />
      <Glow
        className="top-0 right-0 h-3/4 w-2/3 origin-top-right"
        style={{ background: "radial-gradient(closest-side, var(--shell-glow-far), transparent)" }}
        from={settleGlow ? { opacity: 0.45, scale: 1.06 } : null}
      />
      {narrow ? (
        <>
          {drawerOpen ? (
            <button type="button" aria-label="Fechar menu" className="fixed inset-0 z-30 bg-ink/30" onClick={() => setDrawerOpen(false)} data-drawer-backdrop="" />
          ) : null}
          <aside
            aria-label="Barra lateral"
            inert={!drawerOpen}
            data-drawer={drawerOpen ? "open" : "closed"}
            className={cx("fixed inset-y-0 left-0 z-40 w-64 ease-out", drawerOpen ? "translate-x-0 shadow-elevacao-2" : "-translate-x-full")}
            style={{ transitionProperty: "transform", transitionDuration: `${reduced ? 0 : DRAWER_MS}ms` }}
          >
            {sidebar}
          </aside>
        </>
      ) : (
        <aside aria-label="Barra lateral" className="col-start-1 row-start-1 min-h-0 overflow-hidden border-r border-shell-sidebar-edge">
          {sidebar}
        </aside>
      )}
      {/* Placed by column: the drawer of a narrow window is out of the grid's flow. */}
      <div className="col-start-2 row-start-1 flex min-h-0 min-w-0 flex-col">
        <TopStrip narrow={narrow} onOpenDrawer={() => setDrawerOpen(true)} />
        <main className="min-h-0 flex-1 overflow-y-auto p-6">
          <motion.div key={pathname} className="mx-auto w-full max-w-[1600px]" initial={content.initial} animate={content.animate} transition={content.transition}>
            {children}
          </motion.div>
        </main>
      </div>
      {panelOpen ? (
        <aside aria-label="Assistente" data-agent-panel="" className="col-start-3 row-start-1 min-h-0 border-l border-shell-edge bg-surface">
          {AgentPanel ? <AgentPanel active={navKey} open onOpenChange={setPanelOpen} /> : null}
        </aside>
      ) : AgentPanel ? (
        <OpenAgentPanelButton onOpen={() => setPanelOpen(true)} />
      ) : null}
      {paletteOpen || paletteUsed ? (
        <Suspense fallback={null}>
          <CommandPalette open={paletteOpen} onOpenChange={setPaletteOpen} items={items} />
        </Suspense>
      ) : null}
    </div>
  );
}

// Each screen gets a shell of its own: the router keeps one instance across routes, so the key
// makes a new screen draw a new shell, which takes its state from storage.
export function AppShell({ navKey, children }: ShellProps) {
  return (
    <AccountProvider>
      <AgentFocusProvider>
        <ShellLayout key={navKey} navKey={navKey}>
          {children}
        </ShellLayout>
      </AgentFocusProvider>
    </AccountProvider>
  );
}

