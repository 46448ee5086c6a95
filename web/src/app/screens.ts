// The built screens, one list per domain; each domain's routes.ts names its screens by loader.
import type { ScreenRoute } from "@/frame/screen-route";
import { routes as ads } from "@/features/ads/routes";
import { routes as brainVault } from "@/features/brain-vault/routes";
import { routes as clientDetail } from "@/features/client-detail/routes";
import { routes as clients } from "@/features/clients/routes";
import { routes as decisionCase } from "@/features/decision-case/routes";
import { routes as executions } from "@/features/executions/routes";
import { routes as help } from "@/features/help/routes";
import { routes as importer } from "@/features/importer/routes";
import { routes as orders } from "@/features/orders/routes";
import { routes as overview } from "@/features/overview/routes";
import { routes as releaseNotes } from "@/features/release-notes/routes";
import { routes as sales } from "@/features/sales/routes";
import { routes as service } from "@/features/service/routes";
import { routes as settings } from "@/features/settings/routes";
import { routes as shipping } from "@/features/shipping/routes";
import { routes as signIn } from "@/features/sign-in/routes";
import { routes as signals } from "@/features/signals/routes";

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
];
