import { describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import {
  ACTION_KINDS,
  allowedActions,
  approvalState,
  autonomyHistoryText,
  awaitingOthersText,
  autonomyStatement,
  bulkBadgeTexts,
  bulkOutcome,
  bulkSummary,
  bulkToast,
  canSignAutonomy,
  changeLines,
  compactChange,
  dateText,
  dateTimeText,
  executionEvidence,
  expiryText,
  expiryTooltip,
  genericText,
  kindShortLabel,
  kindSentence,
  longText,
  measurementRow,
  moneyText,
  offersAutonomy,
  parseAutonomyCap,
  proposalErrorText,
  rejectionCounter,
  riskLabel,
  riskRank,
  technicalRows,
  unitsText,
  validateRejection,
  visibleLines,
  waitingText,
} from "./proposal-language";
import type { BulkResultItem } from "./proposal-answers";

// Intl writes a no-break space between "R$" and the figure.
const R$ = (figure: string) => `R$\u00a0${figure}`;
const MIN = 60_000;

describe("action kinds", () => {
  it("has the 26 kinds, each with a label and a sentence", () => {
    expect(Object.keys(ACTION_KINDS)).toHaveLength(26);
    expect(Object.values(ACTION_KINDS).every((k) => k.label !== "" && k.sentence !== "")).toBe(true);
  });

  it.each([
    ["listing.pause", "Pausar anúncio", { known: true, text: "Pausar o anúncio" }],
    ["inventory.group_replenish.update", "Repor estoque do produto (todos os vínculos)", { known: true, text: "Repor o estoque do produto em todos os anúncios vinculados" }],
    ["listing.teleport", "listing.teleport", { known: false, key: "listing.teleport" }],
    // A name the object prototype holds is still unknown.
    ["constructor", "constructor", { known: false, key: "constructor" }],
  ])("%s", (kind, label, sentence) => {
    expect(kindShortLabel(kind)).toBe(label);
    expect(kindSentence(kind)).toEqual(sentence);
  });
});

describe("value formats", () => {
  const cases: [string, string, string][] = [
    ["generic null", genericText(null), "—"],
    ["generic absent", genericText(undefined), "—"],
    ["generic boolean", genericText(false), "Não"],
    ["generic object", genericText({ a: [1] }), '{"a":[1]}'],
    ["generic number", genericText(12.5), "12.5"],
    ["money in reais", moneyText(1234.5), R$("1.234,50")],
    ["money with BRL named", moneyText(10, "BRL"), R$("10,00")],
    ["money in another currency", moneyText(89.9, "USD"), "89,9 USD"],
    ["money with an empty currency", moneyText(5, ""), R$("5,00")],
    ["money of a text", moneyText("12"), "12"],
    ["money of NaN falls back", moneyText(Number.NaN), "NaN"],
    ["one unit", unitsText(1), "1 unidade"],
    ["units grouped", unitsText(1200), "1.200 unidades"],
    ["zero units", unitsText(0), "0 unidades"],
    ["long text of 60 stays whole", longText(` ${"a".repeat(60)} `), "a".repeat(60)],
    ["long text of 61 is cut", longText("b".repeat(61)), `${"b".repeat(57)}… (61 caracteres)`],
    ["date from the text", dateText("2026-03-05T23:30:00-03:00"), "05/03/2026"],
    ["date not a date", dateText("amanhã"), "amanhã"],
  ];
  it.each(cases)("%s", (_name, actual, expected) => {
    expect(actual).toBe(expected);
  });

  it("writes date and time on the local clock, two digits each", () => {
    // Built from local parts, so the expectation holds in any zone.
    expect(dateTimeText(new Date(2026, 2, 5, 4, 7).toISOString())).toBe("05/03/2026 04:07");
    expect([dateTimeText("nope"), dateTimeText(""), dateTimeText(null)]).toEqual(["—", "—", "—"]);
  });
});

describe("change lines", () => {
  it("folds a foreign currency into the price line", () => {
    const lines = changeLines({ price: 89.9, currency_id: "USD" });
    expect(lines).toEqual([{ kind: "known", field: "price", label: "Preço", after: "89,9 USD", selfEvident: false }]);
  });

  it("shows a currency alone as its own line", () => {
    expect(changeLines({ currency_id: "USD" })).toEqual([{ kind: "known", field: "currency_id", label: "Moeda", after: "USD", selfEvident: false }]);
  });

  it("puts the previous value before, in the same format, and drops it when equal", () => {
    const lines = changeLines(
      { price: 100, available_quantity: 5, status: "paused", title: "Mesmo", listingTypeId: "gold_pro" },
      { price: 120, availableQuantity: 1, status: "active", title: "Mesmo", listingTypeId: null },
    );
    expect(lines.map((l) => (l.kind === "known" ? [l.label, l.before, l.after] : l.field))).toEqual([
      ["Preço", R$("120,00"), R$("100,00")],
      ["Estoque", "1 unidade", "5 unidades"],
      ["Situação", "Ativo", "Pausado"],
      ["Título", undefined, "Mesmo"],
      ["Tipo de anúncio", undefined, "Premium"],
    ]);
  });

  it("writes each field in its own words", () => {
    const after = (change: Record<string, unknown>) => changeLines(change).map((l) => (l.kind === "known" ? l.after : l.raw));
    expect(after({ shipping: { free_shipping: true, local_pick_up: false } })).toEqual(["frete grátis · sem retirada"]);
    expect(after({ shipping: { local_pick_up: true } })).toEqual(["com retirada"]);
    expect(after({ pictures: [1], attributes: [1, 2], items: [1], skipped: [1, 2], links: [], itemCount: 1 })).toEqual([
      "1 foto",
      "2 atributos",
      "1 item",
      "2 itens",
      "0 anúncios",
      "1 anúncio",
    ]);
    expect(after({ mode: "seller_warehouse", strategy: "increase", roas_target: 4, deal_price: 50, top_deal_price: "x" })).toEqual([
      "depósito próprio",
      "Crescimento",
      "4,00x",
      R$("50,00"),
      "x",
    ]);
    expect(after({ payload: { huge: true }, variation_id: "", excluded: true, start_date: "2026-12-01", finishDate: "2027-01-31" })).toEqual([
      "anúncio completo (ver campos técnicos)",
      "sem variação",
      "Sim",
      "01/12/2026",
      "31/01/2027",
    ]);
    expect(after({ description: "  curta  ", status: "frozen", targetQuantity: 3 })).toEqual(["curta", "frozen", "3 unidades"]);
  });

  it("gives fiscal rates as sub-lines and an unknown field as untranslated", () => {
    const [fiscal, unknown] = changeLines({ fiscal: { icms_percent: 18, pis_percent: 1.65, iss: 2 }, warp_speed: { level: 9 } });
    expect(fiscal).toEqual({
      kind: "known",
      field: "fiscal",
      label: "Impostos",
      after: "",
      selfEvident: false,
      subLines: [
        { label: "ICMS", value: "18,0%" },
        { label: "PIS", value: "1,7%" },
        { label: "iss (sem tradução)", value: "2" },
      ],
    });
    expect(unknown).toEqual({ kind: "untranslated", field: "warp_speed", raw: '{"level":9}' });
  });

  it.each([
    ["only a self-evident field", { channel: "marketplace" }, { kind: "none" }],
    ["self-evident fields beside one plain line", { channel: "marketplace", remove_all: true, budget: 30 }, "single"],
    ["two visible fields", { budget: 30, strategy: "visibility" }, { kind: "count", text: "2 campos alterados" }],
    ["one untranslated field", { warp: 1 }, { kind: "count", text: "1 campo alterado" }],
    ["fiscal sub-lines", { fiscal: { icms_percent: 1 } }, { kind: "count", text: "1 campo alterado" }],
    ["nothing", {}, { kind: "none" }],
  ])("compact cell: %s", (_name, change, expected) => {
    const compact = compactChange(changeLines(change));
    if (expected === "single") expect(compact).toMatchObject({ kind: "single", line: { field: "budget", after: R$("30,00") } });
    else expect(compact).toEqual(expected);
  });

  it("keeps self-evident lines out of the visible ones", () => {
    const lines = changeLines({ promotion_type: "SELLER_CAMPAIGN", sub_type: "FLEXIBLE_PERCENTAGE", delete: true, name: "Natal" });
    expect(visibleLines(lines).map((l) => l.field)).toEqual(["name"]);
    expect(lines[0]).toMatchObject({ after: "campanha própria do vendedor", selfEvident: true });
  });
});

describe("technical fields", () => {
  it("writes each key raw, fiscal rates beside their JSON and a strategy by its label", () => {
    expect(technicalRows({ a: null, b: undefined, n: 3, strategy: "profitability", fiscal: { icms_percent: 12, pis_percent: "x" }, o: { k: 1 } })).toEqual([
      { key: "a", value: "null" },
      { key: "b", value: "undefined" },
      { key: "n", value: "3" },
      { key: "strategy", value: "Rentabilidade" },
      { key: "fiscal", value: '{\n  "icms_percent": 12,\n  "pis_percent": "x"\n}' },
      { key: "ICMS", value: "12%" },
      { key: "o", value: '{\n  "k": 1\n}' },
    ]);
  });
});

describe("risk", () => {
  it.each([
    ["fiscal", 3, "Fiscal", "negative"],
    ["high", 2, "Alto risco", "warning"],
    ["normal", 1, "Risco normal", "neutral"],
    ["weird", 1, "Risco normal", "neutral"],
  ])("%s", (risk, rank, label, tone) => {
    expect(riskRank(risk)).toBe(rank);
    expect(riskLabel(risk)).toEqual({ label, tone });
  });
});

describe("expiry and waiting", () => {
  const now = Date.UTC(2026, 4, 10, 12, 0);
  const at = (minutes: number) => new Date(now + minutes * MIN).toISOString();
  it.each([
    ["exactly now is expired", 0, "expirada há 0 min"],
    ["30 seconds ago", -0.5, "expirada há 1 min"],
    ["59 minutes ahead", 59, "expira em 59 min"],
    ["90 minutes ahead rounds up", 90, "expira em 2 h"],
    ["89 minutes ahead rounds down", 89, "expira em 1 h"],
    ["23 hours and a half ahead", 1410, "expira em 24 h"],
    ["a day and a half ago", -2160, "expirada há 2 d"],
  ])("expiry %s", (_name, minutes, text) => {
    expect(expiryText(at(minutes), now)).toBe(text);
  });

  it.each([
    ["119 minutes floor to 1 h", -119, "aguardando execução há 1 h"],
    ["59 minutes and 59 seconds", -59.99, "aguardando execução há 59 min"],
    ["47 hours", -47 * 60, "aguardando execução há 1 d"],
    ["a clock ahead of now counts as zero", 5, "aguardando execução há 0 min"],
  ])("waiting %s", (_name, minutes, text) => {
    expect(waitingText(at(minutes), now)).toBe(text);
  });

  it("gives the expiry's local date and time as tooltip, and a dash for an unreadable one", () => {
    expect(expiryTooltip(new Date(2026, 0, 2, 3, 4).toISOString())).toBe("02/01/2026 03:04");
    expect(expiryText("?", now)).toBe("—");
  });
});

describe("errors", () => {
  it.each([
    [new ApiError("Expired", { code: "proposal_expired" }), "Esta proposta expirou. Gere uma nova para revalidar o estado antes de agir."],
    [new ApiError("x", { code: "proposal_self_approval_identity_blocked" }), "Quem propôs a alteração não pode aprová-la — outra pessoa precisa revisar."],
    [new ApiError("Senha incorreta.", { code: "invalid_password" }), "Senha incorreta."],
    [new ApiError("Sem código."), "Sem código."],
    [{ error: "proposal_not_found", message: "nf" }, "Proposta não encontrada — talvez já tenha sido resolvida por outra pessoa."],
    [new ApiError("Protótipo.", { code: "toString" }), "Protótipo."],
  ])("%#: maps the code, else keeps the message", (error, text) => {
    expect(proposalErrorText(error)).toBe(text);
  });
});

describe("rejection", () => {
  it.each([
    ["no category", "", "motivo bom", "Escolha o tipo da recusa."],
    ["unknown category", "because", "motivo bom", "Tipo de recusa desconhecido."],
    ["category checked before the reason", null, "", "Escolha o tipo da recusa."],
    ["blank reason", "not_right_now", "   ", "Informe o motivo da rejeição."],
    ["two characters", "not_right_now", " ab ", "O motivo precisa ter ao menos 3 caracteres."],
    ["over 500", "not_right_now", "x".repeat(501), "O motivo pode ter no máximo 500 caracteres."],
  ])("refuses %s", (_name, category, reason, error) => {
    expect(validateRejection(category, reason)).toEqual({ ok: false, error });
  });

  it("sends the trimmed reason and counts it trimmed", () => {
    expect(validateRejection("never_for_this_client", "  abc  ")).toEqual({ ok: true, category: "never_for_this_client", reason: "abc" });
    expect(validateRejection("incorrect_suggestion", ` ${"y".repeat(500)} `)).toMatchObject({ ok: true });
    expect(rejectionCounter("  abc ")).toBe("3/500");
  });
});

describe("bulk results", () => {
  // As the answer reads them: an outcome it could not read is absent.
  const results: BulkResultItem[] = [
    { proposalId: "p1", outcome: "approved", detail: "ok" },
    { proposalId: "p2", outcome: "awaiting_others", detail: "1 de 2" },
    { proposalId: "p3", outcome: "error", detail: "expirou" },
    { proposalId: "p4", outcome: "weird" },
    { proposalId: "p5" },
  ];

  it("counts each outcome, an unknown or absent one as an error", () => {
    expect(bulkSummary(results)).toEqual({ approved: 1, awaiting: 1, errors: 3, total: 5 });
  });

  it("labels outcomes, and writes the badges and toast", () => {
    expect(["approved", "awaiting_others", "error", "weird"].map(bulkOutcome)).toEqual([
      { label: "Aprovada", tone: "positive" },
      { label: "Aguardando outras aprovações", tone: "warning" },
      { label: "Erro", tone: "negative" },
      { label: "Erro", tone: "negative" },
    ]);
    const summary = bulkSummary(results);
    expect(bulkBadgeTexts(summary)).toEqual({ approved: "1 aprovada(s)", awaiting: "1 aguardando outras aprovações", errors: "3 com erro" });
    expect(bulkToast(summary)).toEqual({ tone: "error", message: "3 de 5 propostas não foram aprovadas.", detail: "Veja o detalhe de cada uma abaixo." });
    expect(bulkToast(bulkSummary(results.slice(0, 2)))).toEqual({ tone: "success", message: "2 propostas processadas." });
  });
});

describe("card actions", () => {
  const none = { approve: false, execute: false, reject: false, delete: false };
  it.each([
    ["pending", false, { ...none, approve: true, reject: true }],
    ["pending", true, { ...none, delete: true }],
    ["awaiting_others", false, { ...none, reject: true }],
    ["awaiting_others", true, none],
    ["approved", false, { ...none, execute: true, reject: true }],
    ["approved", true, none],
    ["executed", false, none],
    ["rejected", false, { ...none, delete: true }],
    ["rejected", true, { ...none, delete: true }],
  ] as const)("%s, expired %s", (state, expired, expected) => {
    expect(allowedActions(state, expired)).toEqual(expected);
  });

  it("reads the approval answer", () => {
    expect(approvalState({ status: "approved", approvalCount: 2, requiredApprovals: 2 })).toEqual({ state: "approved" });
    expect(approvalState({ status: "pending", approvalCount: 1, requiredApprovals: 2 })).toEqual({ state: "awaiting_others", approvalCount: 1, requiredApprovals: 2 });
    // Counts the answer did not say are drawn as the dash, not as zeros.
    expect(approvalState({})).toEqual({ state: "awaiting_others", approvalCount: undefined, requiredApprovals: undefined });
    expect(awaitingOthersText(undefined, undefined)).toBe("Você aprovou — — de — aprovações. Falta outra pessoa aprovar antes de poder executar.");
  });

  it("keeps the execution's evidence without its ok", () => {
    expect(executionEvidence({ ok: true, uploaded: 3 })).toEqual({ uploaded: 3 });
  });

  it.each([
    ["promotion.item.indicate", "normal", true, true],
    ["listing.publish", "high", true, true],
    ["inventory.stock.update", "fiscal", true, false],
    ["listing.content.update", "normal", false, false],
    ["listing.price.update", "normal", true, false],
  ])("offers the autonomy policy for %s at risk %s (approve %s): %s", (kind, risk, approve, offered) => {
    expect(offersAutonomy(kind, risk, approve)).toBe(offered);
  });
});

describe("autonomy policy", () => {
  it.each([
    ["20", 20],
    [" 1 ", 1],
    ["10000", 10_000],
    ["0", undefined],
    ["1,5", undefined],
    ["1.5", undefined],
    ["10001", undefined],
    ["-3", undefined],
    ["", undefined],
    ["1e3", undefined],
  ])("cap %j", (text, cap) => {
    expect(parseAutonomyCap(text)).toBe(cap);
  });

  it("states the kind, the scope and the cap, 20 while the cap is invalid", () => {
    expect(autonomyStatement("listing.publish", false, "7")).toBe(
      'Autorizo a execução automática, sem aprovação individual, de propostas do tipo "listing.publish" em esta conta, até 7 ação(ões) por hora. ' +
        "A autorização vale até ser revogada. Operações fiscais e operações que exigem mais de uma aprovação nunca são cobertas por esta política.",
    );
    for (const bad of ["0", "1,5", "10001"]) expect(autonomyStatement("k", true, bad)).toContain("em todas as contas desta consultoria, inclusive as conectadas depois, até 20 ação(ões)");
  });

  it("signs only with a valid cap, two-step verification on and nothing running", () => {
    expect(canSignAutonomy("20", true, false)).toBe(true);
    expect(canSignAutonomy("20", false, false)).toBe(false);
    expect(canSignAutonomy("20", undefined, false)).toBe(false);
    expect(canSignAutonomy("0", true, false)).toBe(false);
    expect(canSignAutonomy("20", true, true)).toBe(false);
  });

  it("reads the kind's measurement row, zeros when the kind has none, the dash for a count it lacks", () => {
    const answer = { rows: [{ operationType: "listing.publish", approvedCount: 9, autoApprovedCount: 2, executedCount: 7, failedCount: 1 }] };
    expect(autonomyHistoryText(measurementRow(answer, "listing.publish"))).toBe(
      "9 propostas deste tipo foram aprovadas — todas sem alteração humana (o sistema não tem um caminho de editar antes de aprovar). " +
        "Dessas, 2 já foram executadas sozinhas por uma política anterior, 7 foram executadas no total e 1 falharam.",
    );
    expect(measurementRow(answer, "other")).toEqual({ operationType: "other", approvedCount: 0, autoApprovedCount: 0, executedCount: 0, failedCount: 0 });
    expect(autonomyHistoryText(measurementRow({ rows: [{ operationType: "k", approvedCount: 3 }] }, "k"))).toMatch(/^3 propostas .* Dessas, — já foram .*, — foram executadas no total e — falharam\.$/);
  });
});
