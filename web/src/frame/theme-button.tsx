import { Monitor, Moon, Sun } from "lucide-react";
import { applyTheme, THEME_LABELS, useThemeChoice, type ThemeChoice } from "@/core/theme";
import { cx } from "@/ui/widgets/class-names";

const NEXT: Record<ThemeChoice, ThemeChoice> = { light: "dark", dark: "system", system: "light" };
const ICONS = { light: Sun, dark: Moon, system: Monitor } as const;

export const nextTheme = (choice: ThemeChoice) => NEXT[choice];

export function ThemeButton({ className }: { className?: string }) {
  const choice = useThemeChoice();
  const next = NEXT[choice];
  const Icon = ICONS[choice];
  return (
    <button
      type="button"
      aria-label={`Tema: ${THEME_LABELS[choice]}`}
      title={`Mudar para tema ${THEME_LABELS[next].toLocaleLowerCase("pt-BR")}`}
      data-theme-button={choice}
      onClick={() => applyTheme(next)}
      className={cx(
        "grid size-8 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent",
        className,
      )}
    >
      <Icon aria-hidden="true" className="size-4" />
    </button>
  );
}
