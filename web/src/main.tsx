import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { startBackgroundWork } from "@/app/background";
import { PAGE_PARTS } from "@/app/page-parts";
import { identityQuery } from "@/core/identity-queries";
import { queryClient } from "@/core/query-client";
import { signedOutStartPath, waitsOnIdentity } from "@/frame/navigation";
import { AppPartsProvider } from "@/frame/parts";
import { Root } from "@/app/root";
import { afterPaint } from "@/ui/after-paint";
import "./index.css";

// For the start-up bench: the entry and its imports are evaluated.
performance.mark("quorvane:entry-evaluated");

function render(container: HTMLElement) {
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={PAGE_PARTS}>
        <Root />
      </AppPartsProvider>
    </StrictMode>,
  );
  afterPaint(() => void startBackgroundWork());
}

// A guarded address shows nothing of its own before the identity answers, and without a session it
// goes on to the sign-in screen. So the identity is asked for at once, and the first render waits
// for its answer, a moment at most: the window then draws the screen it lands on, without first
// drawing a placeholder and the way to it. A start already known to be signed out opens at the
// sign-in screen, rather than drawing the guard's redirect to it first.
const FIRST_RENDER_WAIT_MS = 200;
const container = document.getElementById("root");
if (container) {
  const identity = waitsOnIdentity(location.pathname) ? queryClient.prefetchQuery(identityQuery()) : Promise.resolve();
  const moment = new Promise((resolve) => setTimeout(resolve, FIRST_RENDER_WAIT_MS));
  void Promise.race([identity, moment]).then(() => {
    if (queryClient.getQueryState(identityQuery().queryKey)?.status === "error") {
      const start = signedOutStartPath(location.pathname);
      if (start !== location.pathname) history.replaceState(null, "", start);
    }
    render(container);
  });
}
