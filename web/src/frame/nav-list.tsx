// The sidebar's groups and items.
import { ChevronRight } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useRef, type MouseEvent } from "react";
import { Link, useNavigate } from "react-router";
import { chevron, collapse } from "@/ui/motion";
import { cx } from "@/ui/widgets/class-names";
import { groupBadge, type Badge, type BadgesByItem } from "./badges";
import { navIcon } from "./nav-icons";
import { usePreloadScreen } from "./screen-preload";
import { AREAS_HEADING, newConversationPath, startsAreasRun, type NavGroup, type NavItem } from "./navigation";

interface NavListProps {
  groups: NavGroup[];
  activeKey: string;
  collapsedGroups: readonly string[];
  onToggleGroup: (groupKey: string) => void;
  badges: BadgesByItem;
  // The sidebar is folded to its icons.
  compact: boolean;
  onNavigate?: () => void;
}

function BadgeView({ badge, className }: { badge: Badge; className?: string }) {
  return (
    <span
      aria-label={badge.label}
      title={badge.label}
      data-badge=""
      className={cx("min-w-5 rounded-full bg-accent px-1.5 text-center font-mono text-[10px] leading-4 font-bold text-on-accent", className)}
    >
      {badge.text}
    </span>
  );
}

// A plain left click on the chat item opens a new conversation; with a modifier the browser
// handles the link as usual (new tab, new window).
function chatClick(navigate: (to: string) => void) {
  return (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    navigate(newConversationPath());
  };
}

interface ItemRowProps {
  item: NavItem;
  active: boolean;
  badge?: Badge | null;
  compact: boolean;
  onNavigate?: () => void;
}

function ItemRow({ item, active, badge, compact, onNavigate }: ItemRowProps) {
  const navigate = useNavigate();
  const preload = usePreloadScreen();
  const ref = useRef<HTMLAnchorElement>(null);
  useEffect(() => {
    if (active) ref.current?.scrollIntoView?.({ block: "nearest" });
  }, [active]);
  const Icon = navIcon(item.key);
  const body = (
    <>
      <Icon aria-hidden="true" className="size-4 shrink-0" />
      <span className={cx("min-w-0 flex-1 truncate", compact && "sr-only")}>{item.label}</span>
      {!item.ready && !compact ? <span className="font-mono text-[10px] uppercase tracking-[.14em] text-shell-muted">Em breve</span> : null}
      {badge ? <BadgeView badge={badge} className={compact ? "absolute top-0.5 right-0.5" : undefined} /> : null}
    </>
  );
  const row = cx(
    "relative flex h-8 items-center gap-2.5 rounded-sm px-2.5 text-body",
    compact && "justify-center px-0",
    active ? "bg-linear-to-r from-shell-active to-transparent font-semibold text-shell-ink" : "text-shell-muted",
  );
  const marker = active ? <span aria-hidden="true" className="absolute inset-y-1 left-0 w-0.5 rounded-full bg-shell-marker" data-active-marker="" /> : null;
  if (!item.ready || item.to === undefined) {
    return (
      <li>
        <span className={cx(row, "cursor-default opacity-70")} title={compact ? `${item.label} · Em breve` : undefined} data-nav-item={item.key}>
          {body}
        </span>
      </li>
    );
  }
  return (
    <li>
      <Link
        ref={ref}
        to={item.to}
        aria-current={active ? "page" : undefined}
        title={compact ? item.label : undefined}
        data-nav-item={item.key}
        onMouseEnter={() => preload(item.to ?? "")}
        onFocus={() => preload(item.to ?? "")}
        onClick={(event) => {
          if (item.key === "chat") chatClick(navigate)(event);
          onNavigate?.();
        }}
        className={cx(row, "hover:bg-surface-2/60 hover:text-shell-ink focus-visible:outline-2 focus-visible:outline-accent")}
      >
        {marker}
        {body}
      </Link>
    </li>
  );
}

export function NavList({ groups, activeKey, collapsedGroups, onToggleGroup, badges, compact, onNavigate }: NavListProps) {
  return (
    <nav aria-label="Navegação principal" className="flex flex-col">
      {groups.map((group, index) => {
        const folded = collapsedGroups.includes(group.key);
        const listId = `nav-group-${group.key}`;
        const sum = folded ? groupBadge(group, badges) : null;
        const turn = chevron(!folded);
        return (
          <div key={group.key} data-nav-group={group.key} className={cx(index > 0 && "mt-2 border-t border-shell-sidebar-edge/60 pt-2")}>
            {startsAreasRun(groups, index) ? (
              <p className={cx("px-2.5 pb-1 font-mono text-[10px] font-semibold tracking-[.14em] text-shell-muted", compact && "sr-only")}>
                {AREAS_HEADING}
              </p>
            ) : null}
            <button
              type="button"
              aria-expanded={!folded}
              aria-controls={listId}
              title={compact ? group.label : undefined}
              onClick={() => onToggleGroup(group.key)}
              className={cx(
                "flex h-7 w-full items-center gap-2 rounded-sm px-2.5 text-label uppercase text-shell-muted hover:text-shell-ink focus-visible:outline-2 focus-visible:outline-accent",
                compact && "justify-center px-0",
              )}
            >
              <span className={cx("min-w-0 flex-1 truncate text-left", compact && "sr-only")}>{group.label}</span>
              {sum ? <BadgeView badge={sum} /> : null}
              <motion.span aria-hidden="true" className="grid place-items-center" initial={turn.initial} animate={turn.animate} transition={turn.transition}>
                <ChevronRight className="size-3.5" />
              </motion.span>
            </button>
            <div id={listId}>
              <AnimatePresence initial={false}>
                {!folded && (
                  <motion.ul key="items" {...collapse()} className="flex flex-col gap-0.5 overflow-hidden">
                    {group.items.map((item) => (
                      <ItemRow
                        key={item.key}
                        item={item}
                        active={item.key === activeKey}
                        badge={badges[item.key]}
                        compact={compact}
                        onNavigate={onNavigate}
                      />
                    ))}
                  </motion.ul>
                )}
              </AnimatePresence>
            </div>
          </div>
        );
      })}
    </nav>
  );
}
