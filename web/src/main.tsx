import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { startBackgroundWork } from "./app/background";
import { Root } from "./app/root";
import "./index.css";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}
startBackgroundWork();
