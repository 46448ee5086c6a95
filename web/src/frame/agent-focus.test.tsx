import { renderToString } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { AgentFocusProvider, buildScreenContext, useAgentFocus, useSetAgentFocus } from "./agent-focus";

describe("screen context", () => {
  it.each([
    ["no account, no focus", "vendas", null, null, { screen: "Vendas · Desempenho", accountId: null, accountName: null, focus: null }],
    ["blank focus and name read as null", "ajuda", { id: "acc-1", label: "   " }, "  \n ", { screen: "Ajuda", accountId: "acc-1", accountName: null, focus: null }],
    [
      "trimmed texts",
      "anuncios",
      { id: "acc-2", label: " Loja Centro (LOJACENTRO) " },
      " Anúncio aberto: Caneca (MLB1) ",
      { screen: "Anúncios", accountId: "acc-2", accountName: "Loja Centro (LOJACENTRO)", focus: "Anúncio aberto: Caneca (MLB1)" },
    ],
    ["a key without an item", "dev", null, null, { screen: "Quorvane", accountId: null, accountName: null, focus: null }],
  ])("%s", (_name, navKey, account, focus, expected) => {
    expect(buildScreenContext(navKey, account, focus)).toEqual(expected);
  });
});

describe("agent focus hooks", () => {
  const message = "useAgentFocus/useSetAgentFocus precisam de <AgentFocusProvider> (montado em AppShell).";

  it.each([
    ["useAgentFocus", () => <>{useAgentFocus()}</>],
    ["useSetAgentFocus", () => (useSetAgentFocus("x"), null)],
  ])("%s outside the provider fails with the developer message", (_name, Probe) => {
    expect(() => renderToString(<Probe />)).toThrow(message);
  });

  it("inside the provider the focus starts empty", () => {
    const Probe = () => <span>{useAgentFocus() ?? "nenhum"}</span>;
    expect(renderToString(
      <AgentFocusProvider>
        <Probe />
      </AgentFocusProvider>,
    )).toBe("<span>nenhum</span>");
  });
});
