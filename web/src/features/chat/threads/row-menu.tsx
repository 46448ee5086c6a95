// The "⋮" menu of a thread row: placed where it fits inside the scrolling list, closed by a press
// outside, by Escape (focus back on the trigger) and by choosing an item.
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent } from "react";
import { cx } from "@/ui/widgets/class-names";
import { menuPlacement } from "./thread-rules";

export interface RowMenuItem {
  key: string;
  label: string;
  onSelect(): void;
  negative?: boolean;
}

// The list the menu must stay inside; without one, the window.
export const THREAD_LIST_ATTRIBUTE = "data-thread-list";

function boundaryOf(trigger: HTMLElement): { top: number; bottom: number } {
  const list = trigger.closest(`[${THREAD_LIST_ATTRIBUTE}]`);
  if (list) {
    const rect = list.getBoundingClientRect();
    return { top: rect.top, bottom: rect.bottom };
  }
  return { top: 0, bottom: window.innerHeight };
}

export function RowMenu({ items, disabled }: { items: readonly RowMenuItem[]; disabled: boolean }) {
  const [open, setOpen] = useState(false);
  const [style, setStyle] = useState<CSSProperties>({ visibility: "hidden" });
  const trigger = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const close = (refocus: boolean) => {
    setOpen(false);
    setStyle({ visibility: "hidden" });
    if (refocus) trigger.current?.focus();
  };

  useLayoutEffect(() => {
    if (!open || !trigger.current || !menu.current) return;
    const rect = trigger.current.getBoundingClientRect();
    const boundary = boundaryOf(trigger.current);
    const placed = menuPlacement({
      triggerTop: rect.top,
      triggerBottom: rect.bottom,
      menuHeight: menu.current.scrollHeight,
      boundaryTop: boundary.top,
      boundaryBottom: boundary.bottom,
    });
    setStyle(placed.side === "below" ? { top: "calc(100% + 4px)", maxHeight: placed.maxHeight } : { bottom: "calc(100% + 4px)", maxHeight: placed.maxHeight });
  }, [open]);

  // Once placed (and so visible), the first item takes the focus.
  const placed = style.visibility === undefined;
  useEffect(() => {
    if (open && placed) menu.current?.querySelector<HTMLButtonElement>("[role=menuitem]:not(:disabled)")?.focus();
  }, [open, placed]);

  useEffect(() => {
    if (!open) return;
    const onPress = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menu.current?.contains(target) && !trigger.current?.contains(target)) close(false);
    };
    // Escape closes it wherever the focus is, the trigger included.
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      close(true);
    };
    document.addEventListener("pointerdown", onPress);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("pointerdown", onPress);
      document.removeEventListener("keydown", onKey);
    };
  }, [open]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    const entries = [...(menu.current?.querySelectorAll<HTMLButtonElement>("[role=menuitem]:not(:disabled)") ?? [])];
    const at = entries.indexOf(document.activeElement as HTMLButtonElement);
    const next = entries[(at + (event.key === "ArrowDown" ? 1 : entries.length - 1)) % entries.length];
    next?.focus();
  };

  return (
    <div className="relative shrink-0">
      <button
        ref={trigger}
        type="button"
        aria-label="Mais ações da conversa"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => (open ? close(false) : setOpen(true))}
        className="grid size-8 place-items-center rounded-sm text-muted hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
      >
        <span aria-hidden="true">⋮</span>
      </button>
      {open && (
        <div
          ref={menu}
          role="menu"
          aria-label="Ações da conversa"
          onKeyDown={onKeyDown}
          style={style}
          className="absolute right-0 z-20 flex w-52 flex-col overflow-auto rounded-md border border-line bg-surface py-1 shadow-elevacao-1"
        >
          {items.map((item) => (
            <button
              key={item.key}
              type="button"
              role="menuitem"
              disabled={disabled}
              onClick={() => {
                close(false);
                item.onSelect();
              }}
              className={cx(
                "px-3 py-1.5 text-left text-body hover:bg-surface-2 focus-visible:bg-surface-2 focus-visible:outline-none disabled:opacity-50",
                item.negative ? "text-negative" : "text-ink",
              )}
            >
              {item.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
