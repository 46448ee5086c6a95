// The signed-in person at the foot of the sidebar, with the way out.
import { useQuery } from "@tanstack/react-query";
import { LogOut } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useRef, useState } from "react";
import { Link, useNavigate } from "react-router";
import { identityQuery } from "@/core/identity-queries";
import { signOut } from "@/core/session";
import { pop, rise } from "@/ui/motion";
import { cx } from "@/ui/widgets/class-names";
import { initialsOf } from "./initials";

const LINKS = [
  { to: "/configuracoes", label: "Configurações" },
  { to: "/ajuda", label: "Ajuda" },
  { to: "/novidades", label: "Novidades da versão" },
] as const;

const MENU_ITEM = "flex h-8 w-full items-center gap-2 rounded-sm px-2 text-left text-body text-ink hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent";

export function UserMenu({ collapsed }: { collapsed: boolean }) {
  const identity = useQuery(identityQuery());
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [leaving, setLeaving] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  const displayName = identity.data?.user?.displayName?.trim() || null;
  const consultancy = identity.data?.consultancy?.name ?? null;

  const close = () => {
    setOpen(false);
    setConfirming(false);
  };

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") close();
    };
    const onPress = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) close();
    };
    document.addEventListener("keydown", onKey);
    document.addEventListener("mousedown", onPress);
    return () => {
      document.removeEventListener("keydown", onKey);
      document.removeEventListener("mousedown", onPress);
    };
  }, [open]);

  const onSignOut = () => {
    if (leaving) return;
    if (!confirming) {
      setConfirming(true);
      return;
    }
    setLeaving(true);
    void signOut(() => navigate("/login"));
  };

  const signOutText = leaving ? "Saindo…" : confirming ? "Confirmar saída?" : "Sair";
  const popped = confirming ? pop() : null;
  const menuMotion = rise();

  return (
    <div ref={root} className="relative" data-user-menu="">
      <AnimatePresence>
        {open && (
          <motion.div
            role="menu"
            aria-label="Menu do usuário"
            {...menuMotion}
            className={cx(
              "absolute bottom-full z-30 mb-2 flex w-56 flex-col gap-0.5 rounded-lg border border-line bg-surface p-1 shadow-elevacao-2",
              collapsed ? "left-0" : "inset-x-0 w-auto",
            )}
          >
            {LINKS.map((link) => (
              <Link key={link.to} role="menuitem" to={link.to} className={MENU_ITEM} onClick={close}>
                {link.label}
              </Link>
            ))}
            <div role="separator" className="my-1 h-px bg-line" />
            <motion.button
              key={confirming ? "confirmar" : "sair"}
              type="button"
              role="menuitem"
              disabled={leaving}
              onClick={onSignOut}
              {...(popped ? { initial: popped.initial, animate: popped.animate, transition: popped.transition } : {})}
              className={cx(MENU_ITEM, confirming && "font-semibold text-negative", "disabled:opacity-60")}
            >
              <LogOut aria-hidden="true" className="size-4" />
              {signOutText}
            </motion.button>
          </motion.div>
        )}
      </AnimatePresence>
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        {...(displayName === null ? { "aria-label": "Menu do usuário" } : {})}
        title={collapsed && displayName ? displayName : undefined}
        onClick={() => (open ? close() : setOpen(true))}
        className={cx(
          "flex w-full items-center gap-2 rounded-sm p-1.5 text-left hover:bg-surface-2/60 focus-visible:outline-2 focus-visible:outline-accent",
          collapsed && "justify-center",
        )}
      >
        <span
          aria-hidden="true"
          className="grid size-8 shrink-0 place-items-center rounded-full bg-accent font-mono text-caption font-bold text-on-accent"
          data-initials=""
        >
          {initialsOf(displayName)}
        </span>
        <span className={cx("min-w-0 flex-1", collapsed && "sr-only")}>
          {displayName === null ? (
            <span aria-hidden="true" className="flex flex-col gap-1.5" data-placeholder="">
              <span className="h-3 w-24 rounded-sm bg-line" />
              <span className="h-2.5 w-16 rounded-sm bg-line" />
            </span>
          ) : (
            <>
              <span className="block truncate text-body font-semibold text-shell-ink">{displayName}</span>
              {consultancy ? <span className="block truncate text-caption text-shell-muted">{consultancy}</span> : null}
            </>
          )}
        </span>
      </button>
    </div>
  );
}
