import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/documentos", load: () => import("./documents-screen").then((m) => m.DocumentsScreen) },
  { path: "/documentos/:artifactId", title: "Documento", load: () => import("./document-screen").then((m) => m.DocumentScreen) },
];
