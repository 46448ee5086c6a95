// A row of tabs over one panel; the arrow keys move between tabs as in any tab list.
import { useId, type KeyboardEvent, type ReactNode } from "react";
import { cx } from "@/ui/widgets/class-names";

export interface TabItem<Code extends string> {
  code: Code;
  label: ReactNode;
}

export interface SectionTabsProps<Code extends string> {
  label: string;
  tabs: readonly TabItem<Code>[];
  value: Code;
  onChange: (code: Code) => void;
  children: ReactNode;
}

export function SectionTabs<Code extends string>({ label, tabs, value, onChange, children }: SectionTabsProps<Code>) {
  const id = useId();
  const move = (event: KeyboardEvent, index: number) => {
    const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const next = tabs[(index + step + tabs.length) % tabs.length];
    onChange(next.code);
    document.getElementById(`${id}-tab-${next.code}`)?.focus();
  };
  return (
    <div className="flex flex-col gap-4">
      <div role="tablist" aria-label={label} className="flex flex-wrap gap-1 border-b border-line">
        {tabs.map((tab, index) => {
          const selected = tab.code === value;
          return (
            <button
              key={tab.code}
              id={`${id}-tab-${tab.code}`}
              type="button"
              role="tab"
              aria-selected={selected}
              aria-controls={`${id}-panel`}
              tabIndex={selected ? 0 : -1}
              data-tab={tab.code}
              onClick={() => onChange(tab.code)}
              onKeyDown={(event) => move(event, index)}
              className={cx(
                "-mb-px border-b-2 px-3 py-2 text-body focus-visible:outline-2 focus-visible:outline-accent",
                selected ? "border-accent font-semibold text-ink" : "border-transparent text-muted hover:text-ink",
              )}
            >
              {tab.label}
            </button>
          );
        })}
      </div>
      <div role="tabpanel" id={`${id}-panel`} aria-labelledby={`${id}-tab-${value}`}>
        {children}
      </div>
    </div>
  );
}
