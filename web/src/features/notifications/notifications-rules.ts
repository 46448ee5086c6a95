// The notifications screen's words: the count line, the
// repeated-occurrence badge and the empty texts of each filter.
import { formatCount } from "@/ui/format/numbers";

export type { AppNotification } from "@/domain/notifications/notification-answer";
import type { AppNotification } from "@/domain/notifications/notification-answer";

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
