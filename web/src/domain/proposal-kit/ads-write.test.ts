import { describe, expect, it } from "vitest";
import { adsWriteBlockMessage } from "./ads-write";

const answer = (...capabilities: unknown[]) => ({ capabilities });

describe("the ads write block", () => {
  it("names the registered limits, or says there is no detail", () => {
    expect(adsWriteBlockMessage(answer({ key: "ads.write", classification: "not_available", knownLimits: ["Sem Product Ads", "Bloqueio"] }))).toBe(
      "O Mercado Livre não libera esta alteração de anúncios para esta conta agora (motivo registrado: Sem Product Ads · Bloqueio). " +
        "Enquanto isso, faça essa mudança pelo Gerenciador de Anúncios do próprio Mercado Livre.",
    );
    expect(adsWriteBlockMessage(answer({ key: "ads.write", classification: "not_available", knownLimits: [] }))).toContain(
      "(motivo registrado: sem detalhe registrado no momento).",
    );
  });

  it.each([
    ["another classification", answer({ key: "ads.write", classification: "limited", knownLimits: ["x"] })],
    ["another key not available", answer({ key: "promotions.write", classification: "not_available" })],
    ["no capabilities", answer()],
    ["an answer without a list", {}],
    ["no answer yet", undefined],
  ])("blocks nothing with %s", (_name, value) => {
    expect(adsWriteBlockMessage(value)).toBeNull();
  });
});
