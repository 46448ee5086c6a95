// The notifications screen's words: the list as the panel answers it, the count line, the
// repeated-occurrence badge and the empty texts of each filter.
import { formatCount } from "@/ui/format/numbers";

export interface AppNotification {
  id: string;
  notificationKey: string;
  title: string;
  message: string;
  severity: string;
  accountName: string | null;
  occurrenceCount: number;
  lastObservedAt: string | null;
  readAt: string | null;
  destinationType: string | null;
  destinationPath: string | null;
  destinationReason: string | null;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const optional = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

// The answer's `notifications`, each read defensively; a record without an id is left out. No list
// at all is no answer, so it stays null.
export function readNotifications(answer: unknown): AppNotification[] | null {
  const list = isRecord(answer) ? answer.notifications : undefined;
  if (!Array.isArray(list)) return null;
  return list
    .filter(isRecord)
    .map((n) => ({
      id: typeof n.id === "number" ? String(n.id) : text(n.id),
      notificationKey: text(n.notificationKey),
      title: text(n.title),
      message: text(n.message),
      severity: text(n.severity),
      accountName: optional(n.accountName),
      occurrenceCount: typeof n.occurrenceCount === "number" && Number.isFinite(n.occurrenceCount) ? n.occurrenceCount : 1,
      lastObservedAt: optional(n.lastObservedAt),
      readAt: optional(n.readAt),
      destinationType: optional(n.destinationType),
      destinationPath: typeof n.destinationPath === "string" ? n.destinationPath : null,
      destinationReason: optional(n.destinationReason),
    }))
    .filter((n) => n.id !== "");
}

// Under the filter, only with every notification shown and at least one of them.
export function notificationsCountLine(list: readonly Pick<AppNotification, "readAt">[], unreadOnly: boolean): string | null {
  if (unreadOnly || list.length === 0) return null;
  const n = list.length;
  const unread = list.filter((item) => item.readAt === null).length;
  if (unread > 0) return `${formatCount(unread)} não lida(s) de ${formatCount(n)}`;
  return `${formatCount(n)} notificação(ões), todas lidas`;
}

export const occurrenceBadge = (count: number): string | null => (count > 1 ? `${formatCount(count)}ª ocorrência` : null);

export const filterLabel = (unreadOnly: boolean) => (unreadOnly ? "Mostrando só não lidas" : "Mostrar só não lidas");

export function emptyTexts(unreadOnly: boolean): { title: string; description: string } {
  return unreadOnly
    ? { title: "Nenhuma notificação não lida", description: "Tudo que o sistema tinha para avisar já foi lido." }
    : {
        title: "Nenhuma notificação",
        description: "Quando o Quorvane precisar da sua atenção sobre algo que ele mesmo fez ou deixou de fazer, aparece aqui.",
      };
}
