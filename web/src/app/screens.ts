// The built screens, one list per domain; each domain's routes.ts names its screens by loader.
import type { ScreenRoute } from "@/frame/screen-route";
import { routes as ads } from "@/features/ads/routes";
import { routes as agent } from "@/features/agent/routes";
import { routes as approvals } from "@/features/approvals/routes";
import { routes as automations } from "@/features/automations/routes";
import { routes as billing } from "@/features/billing/routes";
import { routes as brainShare } from "@/features/brain-share/routes";
import { routes as brainVault } from "@/features/brain-vault/routes";
import { routes as capabilities } from "@/features/capabilities/routes";
import { routes as chat } from "@/features/chat/routes";
import { routes as clientDetail } from "@/features/client-detail/routes";
import { routes as clients } from "@/features/clients/routes";
import { routes as decisionCase } from "@/features/decision-case/routes";
import { routes as documents } from "@/features/documents/routes";
import { routes as erp } from "@/features/erp/routes";
import { routes as executions } from "@/features/executions/routes";
import { routes as financial } from "@/features/financial/routes";
import { routes as findings } from "@/features/findings/routes";
import { routes as help } from "@/features/help/routes";
import { routes as history } from "@/features/history/routes";
import { routes as importer } from "@/features/importer/routes";
import { routes as listings } from "@/features/listings/routes";
import { routes as notifications } from "@/features/notifications/routes";
import { routes as orders } from "@/features/orders/routes";
import { routes as overview } from "@/features/overview/routes";
import { routes as promotions } from "@/features/promotions/routes";
import { routes as releaseNotes } from "@/features/release-notes/routes";
import { routes as reports } from "@/features/reports/routes";
import { routes as sales } from "@/features/sales/routes";
import { routes as service } from "@/features/service/routes";
import { routes as settings } from "@/features/settings/routes";
import { routes as shipping } from "@/features/shipping/routes";
import { routes as signIn } from "@/features/sign-in/routes";
import { routes as signals } from "@/features/signals/routes";
import { routes as stock } from "@/features/stock/routes";
import { routes as studio } from "@/features/studio/routes";
import { routes as users } from "@/features/users/routes";
import { routes as whatsapp } from "@/features/whatsapp/routes";

export const SCREEN_ROUTES: readonly ScreenRoute[] = [
  ...signIn,
  ...settings,
  ...releaseNotes,
  ...importer,
  ...executions,
  ...signals,
  ...decisionCase,
  ...clients,
  ...overview,
  ...sales,
  ...orders,
  ...service,
  ...shipping,
  ...ads,
  ...clientDetail,
  ...help,
  ...brainVault,
  ...approvals,
  ...notifications,
  ...documents,
  ...automations,
  ...findings,
  ...erp,
  ...whatsapp,
  ...financial,
  ...reports,
  ...stock,
  ...users,
  ...billing,
  ...capabilities,
  ...agent,
  ...chat,
  ...brainShare,
  ...listings,
  ...studio,
  ...history,
  ...promotions,
];
