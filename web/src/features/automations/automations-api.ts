// The screen's own calls, outside the main client: the automations list, the signal rules switch
// for all clients, and one account's stock-autopilot switch.
import { patch, get } from "@/api/panel/request";
import { seg } from "@/api/panel/query";

const A = "/api/admin";

export const automationsApi = {
  automations: (accountId?: string) => get(`${A}/automations${accountId ? `?accountId=${encodeURIComponent(accountId)}` : ""}`),
  setSignalRules: (enabled: boolean) => patch(`${A}/automations/signal-rules`, { enabled }),
  setStockAutopilot: (accountId: string, enabled: boolean) => patch(`${A}/accounts/${seg(accountId)}/stock-autopilot`, { enabled }),
};
