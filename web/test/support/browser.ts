// Debian's Chromium driven by playwright-core: headless, no downloads, a fresh profile per launch.
// Its headless shell (package chromium-headless-shell) is the same engine without the browser's
// window machinery, and needs about a third less of the processor per page; the full browser
// stands in where the shell is not installed.
import { existsSync } from "node:fs";
import { chromium, type Browser } from "playwright-core";
import { pinWorker } from "./core-share";

const HEADLESS_SHELL = "/usr/bin/chromium-headless-shell";

export const CHROMIUM_PATH = process.env.QUORVANE_CHROMIUM ?? (existsSync(HEADLESS_SHELL) ? HEADLESS_SHELL : "/usr/bin/chromium");

export function launchBrowser(): Promise<Browser> {
  pinWorker();
  // Playwright gives every launch a fresh temporary --user-data-dir of its own.
  return chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

let shared: Promise<Browser> | undefined;

// The worker's one Chromium, launched on first use: the files a worker runs share their modules,
// so every file of the worker, with the shared fixture or without it, drives this one.
export async function workerBrowser(): Promise<Browser> {
  const running = await shared?.catch(() => undefined);
  if (running?.isConnected()) return running;
  shared = launchBrowser();
  return shared;
}
