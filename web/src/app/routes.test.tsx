import type { ReactElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it, vi } from "vitest";
import { ADDRESSES } from "@/frame/navigation";
import { preloaderOf, resolveRoutes, SCREEN_ROUTES } from "./routes";
import { screenLoader } from "./screen-loader";

describe("the route table", () => {
  it("lists every address once, with the address's guard, and has every built screen, loaded or in the entry", async () => {
    const routes = resolveRoutes(SCREEN_ROUTES);
    expect(routes.map((r) => r.path).sort()).toEqual(ADDRESSES.map((a) => a.path).sort());
    for (const address of ADDRESSES) {
      const route = routes.find((r) => r.path === address.path);
      expect(route?.guard, address.path).toBe(address.guard);
    }
    for (const row of SCREEN_ROUTES) {
      expect(ADDRESSES.some((a) => a.path === row.path), `${row.path} is in the navigation table`).toBe(true);
      const Screen = row.Screen ?? (await row.load?.());
      expect(typeof Screen, row.path).toBe("function");
    }
    // Every screen's module is transformed on first import: fifty of them take a while.
  }, 120_000);

  it("takes navigation key and title from the navigation table", () => {
    const routes = resolveRoutes(SCREEN_ROUTES);
    const frame = (path: string) => routes.find((r) => r.path === path)?.frame;
    expect(frame("/importador-local")).toEqual({ navKey: "importador-local", title: "Importador Local" });
    expect(frame("/execucoes")).toEqual({ navKey: "propostas", title: "Execuções" });
    expect(frame("/usuarios")).toEqual({ navKey: "usuarios", title: "Usuários" });
    // The screen's own title where it is longer than its entry's label.
    expect(frame("/achados")).toEqual({ navKey: "achados", title: "Achados e classificação fiscal" });
  });

  it("refuses a row that weakens its address's guard, or names no screen", () => {
    const Screen = () => null;
    expect(() => resolveRoutes([{ path: "/usuarios", guard: "signed-in", Screen }])).toThrow("the address's guard is owner-or-admin");
    expect(() => resolveRoutes([{ path: "/teste", Screen }])).toThrow("without a guard");
    expect(() => resolveRoutes([{ path: "/vendas" }])).toThrow("needs load or Screen");
  });

  it("preloads the screen an address names, parameters and query included, once", async () => {
    const load = vi.fn(async () => () => null);
    const rows = [{ path: "/clientes/:accountId", load }];
    const preload = preloaderOf(resolveRoutes(rows));
    preload("/clientes/42?aba=vendas");
    preload("/clientes/43");
    preload("/nao-existe");
    // The route table built again (a new root) keeps the row's loader.
    preloaderOf(resolveRoutes(rows))("/clientes/44");
    await Promise.resolve();
    expect(load).toHaveBeenCalledTimes(1);
  });
});

describe("a screen's loader", () => {
  it("draws one component before and after its module arrives, and at once when it was preloaded", async () => {
    const Screen = () => <p>tela</p>;
    const early = screenLoader(() => Promise.resolve(Screen));
    const drawn = () => (early.Component as (props: object) => ReactElement)({}).type;
    const before = drawn();
    early.preload();
    await new Promise((resolve) => setTimeout(resolve, 0));
    // A change of type would make React draw the screen anew, its state and fields lost.
    expect(drawn()).toBe(before);

    const preloaded = screenLoader(() => Promise.resolve(Screen));
    preloaded.preload();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(renderToStaticMarkup(<preloaded.Component />)).toBe("<p>tela</p>");
  });

  it("asks for the module once, and again after a failure", async () => {
    const Screen = () => null;
    const load = vi.fn().mockRejectedValueOnce(new TypeError("Failed to fetch dynamically imported module")).mockResolvedValue(Screen);
    const loader = screenLoader(load);
    loader.preload();
    loader.preload();
    await vi.waitFor(() => expect(load).toHaveBeenCalledTimes(1));
    await new Promise((resolve) => setTimeout(resolve, 0));
    loader.preload();
    loader.preload();
    await vi.waitFor(() => expect(load).toHaveBeenCalledTimes(2));
  });
});
