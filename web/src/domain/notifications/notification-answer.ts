// A notification as the bell and the screen read it from the panel's answer.
import { id, object, rowsOf, v } from "@/api/answer";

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

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const optional = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

function readNotification(n: Record<string, unknown> & { id: string }): AppNotification {
  return {
    id: n.id,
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
  };
}

// The answer must hold its `notifications` as a list, or the request fails (the bell then shows it
// cannot tell). A notification without an id cannot be marked or dismissed: it is left out.
export const NotificationsShape = v.pipe(
  object({
    notifications: rowsOf(
      v.pipe(v.looseObject({ id: v.union([id(), v.pipe(v.number(), v.transform(String))]) }), v.transform((n) => readNotification(n))),
    ),
  }),
  v.transform(({ notifications }) => ({ notifications: notifications.rows, leftOut: notifications.leftOut })),
);

