import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { startBackgroundWork } from "@/app/background";
import { PAGE_PARTS } from "@/app/page-parts";
import { AppPartsProvider } from "@/frame/parts";
import { Root } from "@/app/root";
import { afterPaint } from "@/ui/after-paint";
import "./index.css";

// For the start-up bench: the entry and its imports are evaluated.
performance.mark("quorvane:entry-evaluated");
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
