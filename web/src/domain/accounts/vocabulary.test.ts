import { describe, expect, it } from "vitest";
import {
  accountDisplayName,
  accountMeliId,
  accountNickname,
  accountPickerName,
  accountSyncErrorText,
  accountSyncState,
  freshnessLabel,
  needsReconnection,
  pickerOptionText,
  responsibleUsers,
  searchAccounts,
  type Account,
} from "./vocabulary";

// Dates are shown in the machine's zone; these expectations are written for Brasília's.
process.env.TZ = "America/Sao_Paulo";

const acc = (fields: Partial<Account>): Account => ({ id: "a", ...fields });
const NOW = new Date("2026-12-05T15:00:00Z");

describe("names", () => {
  const cases: { name: string; account: Account; display: string; picker: string; nickname?: string; meli: string }[] = [
    { name: "label first", account: acc({ label: "Loja Centro", clientName: "Centro Ltda", nickname: "LOJACENTRO", meliUserId: 123 }), display: "Loja Centro", picker: "Loja Centro (LOJACENTRO)", nickname: "LOJACENTRO", meli: "123" },
    { name: "blank label falls to the nickname", account: acc({ label: "  ", nickname: "loja" }), display: "loja", picker: "loja", nickname: "loja", meli: "—" },
    { name: "client name in snake case", account: acc({ client_name: "Casa & Jardim", nickname: "CASA", meli_user_id: "987" }), display: "Casa & Jardim", picker: "Casa & Jardim (CASA)", nickname: "CASA", meli: "987" },
    { name: "camel case wins over snake case", account: acc({ clientName: "A", client_name: "B", meliUserId: "1", meli_user_id: "2" }), display: "A", picker: "A", meli: "1" },
    { name: "only the account's name", account: acc({ name: "conta interna" }), display: "conta interna", picker: "conta interna", meli: "—" },
    { name: "nothing at all", account: acc({ label: null, nickname: "" }), display: "—", picker: "—", meli: "—" },
  ];
  it.each(cases)("$name", ({ account, display, picker, nickname, meli }) => {
    expect(accountDisplayName(account)).toBe(display);
    expect(accountPickerName(account)).toBe(picker);
    expect(accountNickname(account)).toBe(nickname);
    expect(accountMeliId(account)).toBe(meli);
  });
});

describe("synchronisation state", () => {
  const cases = [
    { state: undefined, label: "Nunca sincronizada", tone: "warning", usable: false },
    { state: "never", label: "Nunca sincronizada", tone: "warning", usable: false },
    { state: "ok", label: "Sincronizada", tone: "positive", usable: true },
    { state: "queued", label: "Na fila", tone: "accent", usable: true },
    { state: "running", label: "Sincronizando", tone: "accent", usable: true },
    { state: "error", label: "Erro de sincronização", tone: "negative", usable: false },
    { state: "cancelled", label: "Cancelada", tone: "warning", usable: false },
    { state: "disabled", label: "Desativada", tone: "neutral", usable: false },
    { state: "toString", label: "Nunca sincronizada", tone: "warning", usable: false },
  ];
  it.each(cases)("$state", ({ state, label, tone, usable }) => {
    expect(accountSyncState(acc({ syncState: state }))).toMatchObject({ label, tone, usable });
  });

  it("shows the error text only in the error state", () => {
    expect(accountSyncErrorText(acc({ syncState: "error", syncError: "falhou" }))).toBe("falhou");
    expect(accountSyncErrorText(acc({ syncState: "error", syncError: "  " }))).toBeUndefined();
    expect(accountSyncErrorText(acc({ syncState: "ok", syncError: "falhou" }))).toBeUndefined();
  });

  it("the picker names accounts that cannot be used with their state", () => {
    expect(pickerOptionText(acc({ label: "Loja", nickname: "LOJA", meliUserId: 42, syncState: "ok" }))).toBe("Loja (LOJA) · MELI 42");
    expect(pickerOptionText(acc({ nickname: "LOJA", syncState: "error" }))).toBe("LOJA · MELI — — Erro de sincronização");
  });
});

describe("reconnection", () => {
  const cases: { name: string; account: Account; expected: boolean }[] = [
    { name: "token expired a minute ago, state ok", account: acc({ syncState: "ok", tokenExpiresAt: "2026-12-05T14:59:00Z" }), expected: true },
    { name: "token expiring exactly now", account: acc({ syncState: "ok", tokenExpiresAt: "2026-12-05T15:00:00Z" }), expected: true },
    { name: "token valid for a minute", account: acc({ syncState: "ok", tokenExpiresAt: "2026-12-05T15:01:00Z" }), expected: false },
    { name: "unreadable expiry", account: acc({ syncState: "ok", tokenExpiresAt: "amanhã" }), expected: false },
    { name: "Unauthorized in any case, state error", account: acc({ syncState: "error", syncError: "HTTP 401 UnAuthorized" }), expected: true },
    { name: "the same text in state ok", account: acc({ syncState: "ok", syncError: "HTTP 401 Unauthorized" }), expected: false },
    { name: "Portuguese marker", account: acc({ syncState: "error", syncError: "Conta precisa de reautorização" }), expected: true },
    { name: "other error", account: acc({ syncState: "error", syncError: "timeout ao listar pedidos" }), expected: false },
    { name: "error without text", account: acc({ syncState: "error" }), expected: false },
  ];
  it.each(cases)("$name", ({ account, expected }) => {
    expect(needsReconnection(account, NOW)).toBe(expected);
  });
});

describe("freshness and responsible users", () => {
  it("tells when the account last synchronised, warning after a day", () => {
    expect(freshnessLabel(acc({ lastSyncAt: "2026-12-05T13:30:00Z" }), NOW)).toEqual({ text: "conta sincronizada 05/12/2026, 10:30", tone: "neutral" });
    expect(freshnessLabel(acc({ lastSyncAt: "2026-12-04T15:00:00Z" }), NOW)).toMatchObject({ tone: "warning" });
    expect(freshnessLabel(acc({ lastSyncAt: "2026-12-04T15:00:01Z" }), NOW)).toMatchObject({ tone: "neutral" });
    expect(freshnessLabel(acc({ lastSyncAt: "ontem" }), NOW)).toBeUndefined();
    expect(freshnessLabel(acc({}), NOW)).toBeUndefined();
  });

  it("names each assigned user by display name, else user name", () => {
    const account = acc({ assignedUsers: [{ displayName: "Ana Lima", username: "ana" }, { displayName: " ", username: "bruno" }, { displayName: null, username: null }] });
    expect(responsibleUsers(account)).toEqual(["Ana Lima", "bruno"]);
    expect(responsibleUsers(acc({}))).toEqual([]);
  });
});

describe("account search", () => {
  const accounts = [
    acc({ id: "1", label: "Loja Centro", nickname: "LOJACENTRO", meliUserId: 991234 }),
    acc({ id: "2", client_name: "Casa & Jardim", nickname: "CASAJARDIM", meli_user_id: "555" }),
    acc({ id: "3", name: "Ótica Sul" }),
  ];
  const cases = [
    { query: "1234", ids: ["1"] },
    { query: "  jardim ", ids: ["2"] },
    { query: "ÓTICA", ids: ["3"] },
    { query: "", ids: ["1", "2", "3"] },
    { query: "   ", ids: ["1", "2", "3"] },
    { query: "nada", ids: [] },
  ];
  it.each(cases)("'$query'", ({ query, ids }) => {
    expect(searchAccounts(accounts, query).map((a) => a.id)).toEqual(ids);
  });
});
