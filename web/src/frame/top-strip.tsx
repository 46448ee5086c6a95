// The strip above every screen: the drawer button on narrow windows and the status indicators.
import { Menu } from "lucide-react";
import { isDesktopShell } from "@/api/transport";
import { useAppParts } from "./parts";
import { ExecutionRunIndicator } from "./execution-run-indicator";
import { NotificationBell } from "./notification-bell";
import { ThemeButton } from "./theme-button";

export function TopStrip({ narrow, onOpenDrawer }: { narrow: boolean; onOpenDrawer: () => void }) {
  const { UpdatePill } = useAppParts();
  return (
    <div className="flex h-12 shrink-0 items-center gap-3 border-b border-shell-edge px-4" data-top-strip="">
      {narrow ? (
        <button
          type="button"
          aria-label="Abrir menu"
          title="Abrir menu"
          onClick={onOpenDrawer}
          className="grid size-8 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
        >
          <Menu aria-hidden="true" className="size-4" />
        </button>
      ) : null}
      <span className="flex items-center gap-2 font-mono text-caption text-muted">
        <span aria-hidden="true" className="size-1.5 rounded-full bg-positive" />
        conectado ao workspace
      </span>
      <div className="ml-auto flex items-center gap-2">
        <ExecutionRunIndicator />
        <NotificationBell />
        {UpdatePill ? <UpdatePill /> : null}
        {isDesktopShell() ? null : <ThemeButton />}
      </div>
    </div>
  );
}
