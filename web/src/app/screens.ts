// The built screens, one list per domain; each domain's routes.ts names its screens by loader.
import type { ScreenRoute } from "@/frame/screen-route";
import { routes as executions } from "@/features/executions/routes";
import { routes as importer } from "@/features/importer/routes";
import { routes as releaseNotes } from "@/features/release-notes/routes";
import { routes as settings } from "@/features/settings/routes";
import { routes as signIn } from "@/features/sign-in/routes";

export const SCREEN_ROUTES: readonly ScreenRoute[] = [...signIn, ...settings, ...releaseNotes, ...importer, ...executions];
