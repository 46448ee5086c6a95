// Exposes the page's transport and helpers to the browser tests, built with the page's own
// build settings so lazy modules load as they do in the real page.
import { ApiError, toApiError } from "@/api/errors";
import { openExternalUrl } from "@/api/external";
import { offerDownload, readFileAsBase64, saveBase64, saveBytes, saveText } from "@/api/files";
import { panelApi } from "@/api/panel";
import { getTransport, isDesktopShell } from "@/api/transport";
import { appHarness } from "./app-harness";
import { companionsHarness } from "./companions-harness";
import { proposalsHarness } from "./proposals-harness";
import { settingsHarness } from "./settings-harness";
import { shellHarness } from "./shell-harness";
import { signInHarness } from "./sign-in-harness";

// An ApiError crosses into the test as a plain record of its fields.
function plainError(error: unknown) {
  const e = toApiError(error);
  return {
    name: e.name,
    isApiError: e instanceof ApiError,
    message: e.message,
    ...(e.status !== undefined ? { status: e.status } : {}),
    ...(e.code !== undefined ? { code: e.code } : {}),
    ...("details" in e ? { details: e.details } : {}),
  };
}

async function settle(promise: Promise<unknown>) {
  try {
    return { ok: await promise };
  } catch (error) {
    return { err: plainError(error) };
  }
}

const harness = {
  panelApi,
  getTransport,
  isDesktopShell,
  toApiError,
  plainError,
  settle,
  openExternalUrl,
  saveBytes,
  saveText,
  saveBase64,
  offerDownload,
  readFileAsBase64,
  app: appHarness,
  companions: companionsHarness,
  proposals: proposalsHarness,
  settings: settingsHarness,
  shell: shellHarness,
  signIn: signInHarness,
};

declare global {
  interface Window {
    qv: typeof harness;
  }
}

window.qv = harness;
document.documentElement.dataset.harnessReady = "1";
