// The page's toasts: an ordered list of at most four, each success or info toast dismissing itself
// after its delay, error toasts staying until dismissed.

export type ToastTone = "success" | "error" | "info";

export interface Toast {
  id: string;
  tone: ToastTone;
  message: string;
  detail?: string;
}

export const MAX_TOASTS = 4;
export const TOAST_DISMISS_MS: Record<ToastTone, number | null> = { success: 4000, info: 5000, error: null };

type Listener = (toasts: readonly Toast[]) => void;

let toasts: readonly Toast[] = [];
let counter = 0;
const timers = new Map<string, ReturnType<typeof setTimeout>>();
const listeners = new Set<Listener>();

function publish(next: readonly Toast[]) {
  toasts = next;
  for (const listener of [...listeners]) listener(toasts);
}

function cancelTimer(id: string) {
  const timer = timers.get(id);
  if (timer !== undefined) clearTimeout(timer);
  timers.delete(id);
}

function add(tone: ToastTone, message: string, detail?: string): string {
  counter += 1;
  const id = `toast-${counter}`;
  const toast: Toast = detail === undefined ? { id, tone, message } : { id, tone, message, detail };
  let next = [...toasts, toast];
  while (next.length > MAX_TOASTS) {
    cancelTimer(next[0].id);
    next = next.slice(1);
  }
  const delay = TOAST_DISMISS_MS[tone];
  if (delay !== null) timers.set(id, setTimeout(() => dismissToast(id), delay));
  publish(next);
  return id;
}

export const success = (message: string, detail?: string) => add("success", message, detail);
export const error = (message: string, detail?: string) => add("error", message, detail);
export const info = (message: string, detail?: string) => add("info", message, detail);

export const toast = { success, error, info };

export function dismissToast(id: string): void {
  cancelTimer(id);
  const next = toasts.filter((t) => t.id !== id);
  if (next.length !== toasts.length) publish(next);
}

export function dismissAllToasts(): void {
  if (toasts.length === 0) return;
  for (const t of toasts) cancelTimer(t.id);
  publish([]);
}

export function subscribeToasts(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export const getToasts = (): readonly Toast[] => toasts;
