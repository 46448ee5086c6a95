// The agent panel's question field: Enter sends, Shift+Enter breaks the line.
import { SendHorizontal } from "lucide-react";
import { useState } from "react";
import { Button } from "./button";

export const AGENT_PANEL_THREAD_KEY = "quorvane.agent-panel.thread-id";

export function readAgentPanelThreadId(storage: Storage = localStorage): string | null {
  try {
    return storage.getItem(AGENT_PANEL_THREAD_KEY);
  } catch {
    return null;
  }
}

// A null id clears the stored conversation.
export function storeAgentPanelThreadId(threadId: string | null, storage: Storage = localStorage): void {
  try {
    if (threadId === null) storage.removeItem(AGENT_PANEL_THREAD_KEY);
    else storage.setItem(AGENT_PANEL_THREAD_KEY, threadId);
  } catch {
    // Storage refused (private mode, quota): the conversation is simply not remembered.
  }
}

export function AgentPanelComposer({ onSend, disabled = false }: { onSend: (text: string) => void; disabled?: boolean }) {
  const [text, setText] = useState("");

  const send = () => {
    const trimmed = text.trim();
    if (disabled || trimmed === "") return;
    onSend(trimmed);
    setText("");
  };

  return (
    <form
      className="flex items-end gap-2"
      onSubmit={(event) => {
        event.preventDefault();
        send();
      }}
    >
      <textarea
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
            event.preventDefault();
            send();
          }
        }}
        placeholder="Pergunte sobre o que você está vendo… (Enter envia)"
        rows={1}
        className="max-h-32 min-h-10 w-full resize-none rounded-sm border border-line bg-surface px-3 py-2 text-body text-ink [field-sizing:content] placeholder:text-muted focus-visible:outline-2 focus-visible:outline-accent"
      />
      <Button type="submit" size="md" aria-label="Enviar pergunta" title="Enviar (Enter)" disabled={disabled || text.trim() === ""}>
        <SendHorizontal aria-hidden="true" className="size-4" />
      </Button>
    </form>
  );
}
