// In-app notifications and their states: read and dismissed ones are kept in the state, so the
// list and the bell see what an action changed.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["appNotifications", "GET", "/api/admin/app-notifications"],
  ["setAppNotificationState", "PATCH", "/api/admin/app-notifications/:notificationId/state"],
];

const HOUR = 3_600_000;

// Destinations of every kind the page must handle: its own screens, an empty path, another
// origin written as a path, and none at all.
function notificationFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const notification = (fields) => ({
    severity: "info",
    accountName: null,
    occurrenceCount: 1,
    lastObservedAt: at(-1 * HOUR),
    readAt: null,
    dismissedAt: null,
    destinationType: "route",
    destinationPath: "",
    destinationReason: null,
    ...fields,
  });
  return [
    notification({
      id: "not-approvals",
      notificationKey: "promotion_renewal_paused",
      title: "Renovação automática pausada",
      message: "A política de renovação da Loja Centro parou: 3 propostas esperam aprovação.",
      severity: "critical",
      accountName: "Loja Centro",
      occurrenceCount: 3,
      destinationPath: "/propostas",
    }),
    notification({
      id: "not-service",
      notificationKey: "service_case_deadline_48h",
      title: "Reclamação perto do prazo",
      message: "Uma reclamação da Casa & Jardim vence em 6 horas.",
      severity: "warning",
      accountName: "Casa & Jardim",
      destinationPath: "/atendimento",
    }),
    notification({
      id: "not-empty-path",
      notificationKey: "syncFailed-orders",
      title: "Sincronização de pedidos atrasada",
      message: "Os pedidos não são lidos há 2 horas.",
      destinationPath: "",
      destinationReason: "A sincronização volta sozinha; não há tela para resolver isto.",
    }),
    notification({
      id: "not-other-origin",
      notificationKey: "external_notice",
      title: "Aviso de outro endereço",
      message: "Este aviso aponta para fora do painel.",
      destinationPath: "//outro.example/caminho",
      lastObservedAt: null,
    }),
    notification({
      id: "not-read",
      notificationKey: "weekly_digest",
      title: "Resumo semanal pronto",
      message: "O resumo da semana foi gerado.",
      destinationType: "none",
      destinationPath: null,
      readAt: at(-3 * HOUR),
    }),
  ];
}

export function initialState() {
  return { appNotifications: notificationFixtures(Date.now()) };
}

const view = ({ dismissedAt: _dismissed, ...rest }) => rest;

export const HANDLERS = {
  appNotifications: ({ state, query }) => {
    const unreadOnly = query.get("unreadOnly") === "true";
    const limit = Number(query.get("limit"));
    const list = state.appNotifications
      .filter((n) => n.dismissedAt === null && (!unreadOnly || n.readAt === null))
      .slice(0, Number.isInteger(limit) && limit > 0 ? limit : 100)
      .map(view);
    return json(200, { notifications: list });
  },
  setAppNotificationState: ({ state, params, body }) => {
    const found = state.appNotifications.find((n) => n.id === params.notificationId && n.dismissedAt === null);
    if (!found) return error(404, "Notificação não encontrada.", "app_notification_not_found");
    if (body?.action === "read") found.readAt ??= new Date().toISOString();
    else if (body?.action === "dismiss") found.dismissedAt = new Date().toISOString();
    else return error(400, "Ação desconhecida.", "app_notification_invalid_action");
    return json(200, { notification: view(found) });
  },
};
