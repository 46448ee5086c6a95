// The sidebar: logo, collapse (or, in the drawer, close) button, navigation and the user menu.
import { PanelLeftClose, PanelLeftOpen, X } from "lucide-react";
import type { ReactNode } from "react";
import { BrandWordmark } from "@/ui/brand";
import { cx } from "@/ui/widgets/class-names";

interface SidebarProps {
  collapsed: boolean;
  narrow: boolean;
  onToggleCollapsed: () => void;
  onCloseDrawer: () => void;
  navigation: ReactNode;
  userMenu: ReactNode;
}

const BUTTON = "grid size-7 shrink-0 place-items-center rounded-sm text-shell-muted hover:bg-surface-2/60 hover:text-shell-ink focus-visible:outline-2 focus-visible:outline-accent";

export function SidebarContent({ collapsed, narrow, onToggleCollapsed, onCloseDrawer, navigation, userMenu }: SidebarProps) {
  const collapseLabel = collapsed ? "Expandir barra lateral" : "Recolher barra lateral";
  return (
    <div className="flex h-full min-h-0 flex-col bg-linear-175 from-shell-sidebar-top to-shell-sidebar-bottom">
      <div className={cx("flex h-12 shrink-0 items-center gap-2 px-3", collapsed ? "justify-center" : "justify-between")}>
        {collapsed ? null : <BrandWordmark className="h-[22px] w-[66px] object-contain" />}
        {narrow ? (
          <button type="button" aria-label="Fechar menu" title="Fechar menu" onClick={onCloseDrawer} className={BUTTON}>
            <X aria-hidden="true" className="size-4" />
          </button>
        ) : (
          <button type="button" aria-label={collapseLabel} title={`${collapseLabel} (Ctrl+B)`} onClick={onToggleCollapsed} className={BUTTON}>
            {collapsed ? <PanelLeftOpen aria-hidden="true" className="size-4" /> : <PanelLeftClose aria-hidden="true" className="size-4" />}
          </button>
        )}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-2">{navigation}</div>
      <div className="shrink-0 border-t border-shell-sidebar-edge p-2">{userMenu}</div>
    </div>
  );
}
