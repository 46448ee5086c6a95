import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { startBackgroundWork } from "@/app/background";
import { PAGE_PARTS } from "@/app/page-parts";
import { identityQuery } from "@/core/identity-queries";
import { queryClient } from "@/core/query-client";
import { waitsOnIdentity } from "@/frame/navigation";
import { AppPartsProvider } from "@/frame/parts";
import { Root } from "@/app/root";
import { afterPaint } from "@/ui/after-paint";
import "./index.css";

// For the start-up bench: the entry and its imports are evaluated.
performance.mark("quorvane:entry-evaluated");
// A guarded address shows nothing of its own before the identity answers: ask for it now rather
// than once the first render has been committed.
if (waitsOnIdentity(location.pathname)) void queryClient.prefetchQuery(identityQuery());
const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={PAGE_PARTS}>
        <Root />
      </AppPartsProvider>
    </StrictMode>,
  );
}
afterPaint(() => void startBackgroundWork());
