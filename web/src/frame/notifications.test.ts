import { describe, expect, it } from "vitest";
import { bellState } from "./notification-bell";
import {
  notificationActions,
  notificationDestination,
  notificationReadState,
  notificationSeverity,
  notificationTypeTitle,
} from "@/domain/notifications/notification-texts";

const list = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `n${i}` }));

describe("notification bell", () => {
  const cases: [string, boolean, unknown, { kind: string; label: string }][] = [
    ["loading", true, undefined, { kind: "loading", label: "Carregando notificações…" }],
    ["no list", false, undefined, { kind: "unmeasured", label: "Não foi possível verificar as notificações agora" }],
    ["a list that is not one", false, { notifications: 3 }, { kind: "unmeasured", label: "Não foi possível verificar as notificações agora" }],
    ["zero", false, [], { kind: "zero", label: "Nenhuma notificação pede sua atenção" }],
    ["one", false, list(1), { kind: "count", label: "1 notificação pede sua atenção" }],
    ["several", false, list(7), { kind: "count", label: "7 notificações pedem sua atenção" }],
    ["a full list", false, list(100), { kind: "count", label: "pelo menos 100 notificações pedem sua atenção" }],
  ];
  it.each(cases)("%s", (_name, loading, notifications, expected) => {
    expect(bellState(loading, notifications)).toMatchObject(expected);
  });
});

describe("notification texts", () => {
  it.each([
    ["promotion_renewal_paused", "Renovação de promoção pausada"],
    ["service_case_deadline_24h", "Prazo de reclamação (Atendimento)"],
    ["stock_low-alert", "Stock low alert"],
    ["listingPausedByMeli", "Listing Paused By Meli"],
    ["ads__budget2Over", "Ads budget2 Over"],
    ["__--", "__--"],
  ])("title of %s", (type, title) => {
    expect(notificationTypeTitle(type)).toBe(title);
  });

  it("labels severity and read state", () => {
    expect(notificationSeverity("critical")).toEqual({ label: "Crítico", tone: "negative" });
    expect(notificationSeverity("warning")).toEqual({ label: "Atenção", tone: "warning" });
    expect(notificationSeverity("info")).toEqual({ label: "Informativo", tone: "neutral" });
    expect(notificationSeverity("toString")).toBeNull();
    expect(notificationReadState(true)).toEqual({ label: "Lida", tone: "neutral" });
    expect(notificationReadState(false)).toEqual({ label: "Nova", tone: "accent" });
    expect([notificationActions(false), notificationActions(true)]).toEqual([["markRead", "dismiss"], ["dismiss"]]);
  });

  it.each([
    [{ destinationType: "route", destinationPath: "/propostas?status=pending" }, { kind: "route", path: "/propostas?status=pending", linkText: "Ir para a aprovação →" }],
    [{ destinationType: "route", destinationPath: "/atendimento" }, { kind: "route", path: "/atendimento", linkText: "Ir para o atendimento →" }],
    [{ destinationType: "route", destinationPath: "/vendas" }, { kind: "route", path: "/vendas", linkText: "Abrir →" }],
    [{ destinationType: "route", destinationPath: "" }, { kind: "none", reason: "Este tipo de notificação não tem destino de navegação." }],
    [{ destinationType: "none", destinationReason: "Aviso geral." }, { kind: "none", reason: "Aviso geral." }],
  ])("destination %#", (fields, expected) => {
    expect(notificationDestination(fields)).toEqual(expected);
  });
});
