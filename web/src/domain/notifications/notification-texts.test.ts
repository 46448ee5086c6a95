import { describe, expect, it } from "vitest";
import { NO_DESTINATION_REASON, notificationDestination } from "./notification-texts";

// Only a path of this page goes through the router; anything a browser would take to another host
// shows the reason instead.
describe("a notification's destination", () => {
  it.each([
    ["the approvals screen", "/propostas", "Ir para a aprovação →"],
    ["customer service with a query", "/atendimento?caso=9", "Ir para o atendimento →"],
    ["another screen", "/decisoes/case-1", "Abrir →"],
  ])("%s is a button", (_name, path, linkText) => {
    expect(notificationDestination({ destinationType: "route", destinationPath: path })).toEqual({ kind: "route", path, linkText });
  });

  it.each([
    ["empty", ""],
    ["another origin without a scheme", "//outro.example/propostas"],
    ["a backslash the parser reads as a slash", "/\\outro.example"],
    ["a tab the parser drops", "/\t/outro.example"],
    ["a scheme", "javascript:alert(1)"],
    ["a full address", "https://outro.example/propostas"],
    ["a relative path", "propostas"],
  ])("%s shows the reason", (_name, path) => {
    expect(notificationDestination({ destinationType: "route", destinationPath: path, destinationReason: "Sem tela." })).toEqual({
      kind: "none",
      reason: "Sem tela.",
    });
    expect(notificationDestination({ destinationType: "route", destinationPath: path })).toEqual({ kind: "none", reason: NO_DESTINATION_REASON });
  });
});
