// The message field of a conversation: Enter sends, Shift+Enter breaks the line; the "+" menu,
// the model and effort choice, the reason sending waits, and what others draw around the field.
import { Check, Loader2, Plus, SendHorizontal } from "lucide-react";
import { useEffect, useId, useRef, useState, type ReactNode } from "react";
import { Button } from "@/ui/widgets/button";
import { cx } from "@/ui/widgets/class-names";
import { EFFORT_OPTIONS, modelTriggerText, type ChatEffort, type ChatMode, type ChatModel } from "./chat-preferences";

export const COMPOSER_PLACEHOLDER = "Escreva sua pergunta… (Enter envia, Shift+Enter quebra linha)";

export interface ComposerMenuItem {
  label: string;
  onSelect(): void;
  disabled?: boolean;
  reason?: string;
}

// A small panel under its trigger that closes on Escape or a click elsewhere.
function usePopover() {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onPointer = (event: PointerEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") setOpen(false);
    };
    document.addEventListener("pointerdown", onPointer);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("pointerdown", onPointer);
      document.removeEventListener("keydown", onKey);
    };
  }, [open]);
  return { open, setOpen, root };
}

function PlusMenu({ items }: { items: readonly ComposerMenuItem[] }) {
  const { open, setOpen, root } = usePopover();
  const id = useId();
  return (
    <div ref={root} className="relative" data-plus-menu="">
      <Button
        variant="ghost"
        size="sm"
        aria-label="Anexar arquivo ou incluir pasta"
        title="Anexar arquivo ou incluir pasta"
        aria-expanded={open}
        aria-controls={id}
        onClick={() => setOpen(!open)}
      >
        <Plus aria-hidden="true" className="size-4" />
      </Button>
      {open && (
        <ul id={id} className="absolute bottom-full left-0 z-20 mb-1 w-72 space-y-1 rounded-md border border-line bg-surface p-2 shadow-elevacao-2">
          {items.map((item, index) => {
            // The reason under a disabled item describes it; the item's name stays its label.
            const reasonId = item.disabled && item.reason ? `${id}-reason-${index}` : undefined;
            return (
              <li key={item.label}>
                <button
                  type="button"
                  disabled={item.disabled}
                  aria-describedby={reasonId}
                  onClick={() => {
                    setOpen(false);
                    item.onSelect();
                  }}
                  className="w-full rounded-sm px-2 py-1 text-left text-body text-ink hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent disabled:cursor-not-allowed disabled:opacity-60"
                >
                  {item.label}
                </button>
                {reasonId && (
                  <span id={reasonId} className="block px-2 pb-1 text-caption text-muted">
                    {item.reason}
                  </span>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

export interface ModelChoiceProps {
  models: readonly ChatModel[];
  mode: ChatMode;
  effort: ChatEffort;
  disabled: boolean;
  onMode(mode: ChatMode): void;
  onEffort(effort: ChatEffort): void;
}

const optionClass =
  "flex w-full items-start gap-2 rounded-sm px-2 py-1 text-left hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent disabled:cursor-not-allowed disabled:opacity-60";

export function ModelChoice({ models, mode, effort, disabled, onMode, onEffort }: ModelChoiceProps) {
  const { open, setOpen, root } = usePopover();
  const id = useId();
  return (
    <div ref={root} className="relative" data-model-choice="">
      <Button variant="ghost" size="sm" disabled={disabled} aria-expanded={open} aria-controls={id} onClick={() => setOpen(!open)}>
        {modelTriggerText(models, mode, effort)}
      </Button>
      {open && !disabled && (
        <div id={id} className="absolute bottom-full left-0 z-20 mb-1 w-80 space-y-3 rounded-md border border-line bg-surface p-3 shadow-elevacao-2">
          <section>
            <h3 className="text-label text-muted uppercase">Modelo</h3>
            <ul>
              {models.map((model) => (
                <li key={model.id}>
                  <button
                    type="button"
                    aria-pressed={model.id === mode}
                    disabled={!model.available}
                    title={model.available ? undefined : "Este modelo não está incluído no plano deste workspace."}
                    onClick={() => onMode(model.id as ChatMode)}
                    className={optionClass}
                  >
                    <Check aria-hidden="true" className={cx("mt-0.5 size-4 shrink-0", model.id === mode ? "text-accent" : "invisible")} />
                    <span className="min-w-0">
                      <span className="block text-body text-ink">{model.name}</span>
                      <span className="block font-mono text-caption text-muted">{`${model.creditsPerResponse} créditos`}</span>
                      <span className="block text-caption text-muted">{model.description}</span>
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
          <section>
            <h3 className="text-label text-muted uppercase">Esforço</h3>
            <ul>
              {EFFORT_OPTIONS.map((option) => (
                <li key={option.value}>
                  <button type="button" aria-pressed={option.value === effort} onClick={() => onEffort(option.value)} className={optionClass}>
                    <Check aria-hidden="true" className={cx("mt-0.5 size-4 shrink-0", option.value === effort ? "text-accent" : "invisible")} />
                    <span className="min-w-0">
                      <span className="block text-body text-ink">{option.label}</span>
                      <span className="block text-caption text-muted">{option.hint}</span>
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
          <p className="text-caption text-muted">O crédito mostrado é o teto reservado; o que sobra é devolvido depois que a resposta termina.</p>
        </div>
      )}
    </div>
  );
}

export interface ChatComposerProps {
  text: string;
  onText(text: string): void;
  // Enter and the button; the caller decides what a blank text does.
  onSend(): void;
  // The text area waits while a send runs.
  sending: boolean;
  sendDisabled: boolean;
  sendLabel: string;
  sendTitle: string;
  // Why sending waits, under the field; the button points at it.
  reason?: string | null;
  notice?: string | null;
  menuItems?: readonly ComposerMenuItem[];
  modelChoice?: ModelChoiceProps | null;
  above?: ReactNode;
  below?: ReactNode;
}

export function ChatComposer({
  text,
  onText,
  onSend,
  sending,
  sendDisabled,
  sendLabel,
  sendTitle,
  reason,
  notice,
  menuItems = [],
  modelChoice,
  above,
  below,
}: ChatComposerProps) {
  const reasonId = useId();
  return (
    <form
      data-composer=""
      className="space-y-2"
      onSubmit={(event) => {
        event.preventDefault();
        onSend();
      }}
    >
      {above}
      <div className="flex items-end gap-2">
        <textarea
          aria-label="Mensagem"
          value={text}
          disabled={sending}
          onChange={(event) => onText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
              event.preventDefault();
              if (!sendDisabled) onSend();
              else if (text.trim() === "") onSend();
            }
          }}
          placeholder={COMPOSER_PLACEHOLDER}
          rows={1}
          className="max-h-[10rem] min-h-10 w-full resize-none rounded-sm border border-line bg-surface px-3 py-2 text-body text-ink [field-sizing:content] placeholder:text-muted focus-visible:outline-2 focus-visible:outline-accent disabled:opacity-60"
        />
        <Button
          type="submit"
          size="md"
          aria-label={sendLabel}
          title={reason ?? sendTitle}
          aria-describedby={reason ? reasonId : undefined}
          disabled={sendDisabled}
        >
          {sending ? <Loader2 aria-hidden="true" className="size-4 animate-spin" /> : <SendHorizontal aria-hidden="true" className="size-4" />}
        </Button>
      </div>
      {(menuItems.length > 0 || modelChoice) && (
        <div className="flex flex-wrap items-center gap-2">
          {menuItems.length > 0 && <PlusMenu items={menuItems} />}
          {modelChoice && <ModelChoice {...modelChoice} />}
        </div>
      )}
      {reason && (
        <p id={reasonId} data-block-reason="" className="text-caption text-muted">
          {reason}
        </p>
      )}
      {notice && (
        <p role="alert" className="text-caption text-negative">
          {notice}
        </p>
      )}
      {below}
    </form>
  );
}
