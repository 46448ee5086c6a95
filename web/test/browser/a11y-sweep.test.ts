// Every address of the built page, opened in each role that can open it, checked with axe by the
// fixture: owner, admin and consultant in the frame, and the screens drawn signed out. The
// screens' own tests check the states they reach; this makes sure no screen is left unchecked in
// a role whatever those tests open. Within one page each address is reached as the sidebar would,
// through the router, so the page loads once per role.
import type { Page } from "playwright-core";
import { describe, it as base, type FixtureUser } from "../support/fixture";
import { settleChecks } from "../support/a11y";
import { ADDRESSES, type Address } from "@/frame/navigation";

// An entry of the stand-in panel for each path parameter.
const PARAMETERS: Record<string, string> = {
  accountId: "acc-1",
  campaignId: "camp-1",
  promotionId: "SELLER-1001",
  caseId: "case-loaded",
  artifactId: "art-analysis",
};

const concrete = (address: Address) => address.path.replace(/:(\w+)/g, (_, name: string) => encodeURIComponent(PARAMETERS[name] ?? name));

const it = base.extend("open", async ({ openScreen }) => (user: FixtureUser | null) => openScreen("/", { user }));

// Moves the page's router to `path` as a link would, and waits until the screen there has
// replaced its placeholder and its checks are done.
async function visit(page: Page, path: string): Promise<void> {
  await page.evaluate(async (to) => {
    history.pushState(null, "", to);
    dispatchEvent(new PopStateEvent("popstate"));
    for (let frame = 0; frame < 2; frame++) await new Promise((resolve) => requestAnimationFrame(resolve));
  }, path);
  await page.waitForFunction(() => !document.querySelector("[data-screen-placeholder]"));
  await settleChecks(page);
}

// A few addresses a test, so that a test stays well inside its time limit however many checks
// its addresses need.
const PER_TEST = 6;
const inFrame = ADDRESSES.filter((a) => a.guard !== "none").map(concrete);
const runs = (["ana", "bruno", "carla"] as const).flatMap((user) =>
  Array.from({ length: Math.ceil(inFrame.length / PER_TEST) }, (_, i) => ({ user, paths: inFrame.slice(i * PER_TEST, (i + 1) * PER_TEST) })),
);

describe("every address in every role", () => {
  it.for(runs.map((run) => ({ ...run, first: run.paths[0] })))("signed in as $user, from $first", async ({ user, paths }, { open }) => {
    const page = await open(user);
    await page.locator("[data-shell]").waitFor();
    for (const path of paths) await visit(page, path);
  });

  // Addresses drawn without the frame, and those whose frame asks nobody who is signed in.
  it("signed out", async ({ open }) => {
    const page = await open(null);
    for (const address of ADDRESSES.filter((a) => a.guard === "none" || a.guard === "shell")) await visit(page, concrete(address));
  });
});
