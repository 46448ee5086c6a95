import { describe, expect, it } from "vitest";
import {
  checkProposal,
  checkRuleForm,
  concernAction,
  concernState,
  cooldownText,
  newRuleForm,
  proposalBody,
  proposalSentence,
  relativeDay,
  ruleFormOf,
  ruleKeyFromName,
  rulePolarity,
  ruleSentence,
  safeConfigPath,
  savePlan,
  simulationOffer,
  NEW_PROPOSAL,
  type NotificationRule,
} from "./automation-rules";
import { readAnswer, v } from "@/api/answer";
import { AuditShape, RuleShape } from "./automations-answers";

const rule = (fields: Partial<Record<string, unknown>>): NotificationRule =>
  v.parse(RuleShape, { id: "r", ruleKey: "k", name: "Regra", metricKey: "revenue", comparisonMode: "threshold", comparisonOperator: "lt", threshold: 10, periodDays: 7, minimumSample: 0, severity: "warning", channels: ["email"], cooldownMinutes: 60, consecutiveEvaluations: 1, recoveryEvaluations: 2, isEnabled: true, accountId: null, ...fields });
const concern = { ruleKeys: ["a", "b", "c"] };

describe("a concern's state and button", () => {
  it("takes the account's rule of a key before the one for all clients", () => {
    const rules = [rule({ ruleKey: "a", isEnabled: false }), rule({ ruleKey: "a", accountId: "acc-1", isEnabled: true }), rule({ ruleKey: "b" }), rule({ ruleKey: "c" })];
    expect(concernState(concern, rules, "acc-1")).toBe("ligada");
    expect(concernState(concern, rules, "acc-2")).toBe("parcial");
    expect(concernState(concern, rules, null)).toBe("parcial");
  });

  it("reads each mix of rules", () => {
    const cases: [string, NotificationRule[], string][] = [
      ["no rule", [], "sem_regra"],
      ["all on", ["a", "b", "c"].map((k) => rule({ ruleKey: k })), "ligada"],
      ["all off", ["a", "b", "c"].map((k) => rule({ ruleKey: k, isEnabled: false })), "desligada"],
      ["two of three on", [rule({ ruleKey: "a" }), rule({ ruleKey: "b" }), rule({ ruleKey: "c", isEnabled: false })], "parcial"],
      ["a key without a rule", [rule({ ruleKey: "a" }), rule({ ruleKey: "b" })], "parcial"],
      ["all existing off, one missing", [rule({ ruleKey: "a", isEnabled: false })], "parcial"],
    ];
    for (const [name, rules, expected] of cases) expect(concernState(concern, rules, "acc-1"), name).toBe(expected);
  });

  it("needs the 2FA proof to switch on rules that act", () => {
    const acting = rule({ actions: [{ type: "notify" }, { type: "pause_campaign" }] });
    const notifying = rule({ actions: [{ type: "notify" }] });
    expect(concernAction("parcial", [notifying, notifying], false)).toEqual({ kind: "on", label: "Ligar o restante", someActBlocked: false });
    expect(concernAction("desligada", [acting, acting], false)).toEqual({ kind: "blocked", label: "Não dá para ligar aqui" });
    expect(concernAction("desligada", [acting], true)).toEqual({ kind: "on", label: "Ligar", someActBlocked: false });
    expect(concernAction("parcial", [acting, notifying], false)).toEqual({ kind: "on", label: "Ligar o restante", someActBlocked: true });
    expect(concernAction("ligada", [acting], false)).toEqual({ kind: "off", label: "Desligar" });
    expect(concernAction("sem_regra", [], false).kind).toBe("on");
  });

  it("offers the simulation only over enabled rules with a daily history", () => {
    expect(simulationOffer([rule({ isEnabled: false })])).toBe("none_enabled");
    expect(simulationOffer([rule({ metricKey: "open_claims" })])).toBe("no_history");
    expect(simulationOffer([rule({ metricKey: "open_claims" }), rule({ metricKey: "buybox_losses" })])).toBe("offer");
  });
});

describe("rule texts", () => {
  it("writes the rule sentence by mode and metric", () => {
    const base = { comparisonOperator: "lt", periodDays: 7, minimumSample: 0, comparisonMode: "threshold" };
    const cases: [string, Record<string, unknown>, string][] = [
      ["money", { metricKey: "revenue", threshold: 1500 }, "Me avise quando Faturamento ficar abaixo de R$\u00a01.500,00, olhando os últimos 7 dia(s)"],
      ["multiple", { metricKey: "roas", threshold: 3 }, "Me avise quando Retorno do dinheiro investido em anúncio (ROAS) ficar abaixo de 3,00x, olhando os últimos 7 dia(s)"],
      ["percent", { metricKey: "conversion_percent", threshold: 1.5, minimumSample: 100 }, "Me avise quando Quantas visitas viram venda (conversão %) ficar abaixo de 1,50%, olhando os últimos 7 dia(s), e só se o período tiver pelo menos 100"],
      ["plain", { metricKey: "open_claims", comparisonOperator: "gte", threshold: 2.345 }, "Me avise quando Reclamações ainda abertas chegar a 2,35, olhando os últimos 7 dia(s)"],
      ["previous period", { metricKey: "orders", comparisonMode: "previous_period", comparisonOperator: "lte", threshold: -20 }, "Me avise quando Pedidos pagos cair para -20% em relação ao período anterior, olhando os últimos 7 dia(s)"],
      ["no value", { metricKey: "visits", threshold: null }, "Me avise quando Visitas nos anúncios ficar abaixo de não medido, olhando os últimos 7 dia(s)"],
    ];
    for (const [name, fields, expected] of cases) expect(ruleSentence({ ...base, ...fields } as never), name).toBe(expected);
  });

  it("writes the cooldown in the largest unit, with one decimal when not whole", () => {
    const cases: [number | null, string][] = [
      [0, "pode avisar de novo na verificação seguinte"],
      [null, "pode avisar de novo na verificação seguinte"],
      [45, "45 minuto(s)"],
      [60, "1 hora(s)"],
      [90, "1,5 hora(s)"],
      [1439, "24,0 hora(s)"],
      [1440, "1 dia(s)"],
      [2880, "2 dia(s)"],
      [2160, "1,5 dia(s)"],
    ];
    for (const [minutes, expected] of cases) expect(cooldownText(minutes), String(minutes)).toBe(expected);
  });

  it("makes a rule key from the name, and the polarity from operator and metric", () => {
    const cases: [string, string][] = [
      ["Vendas Caindo!", "vendas_caindo_manual"],
      ["Ab", "regra_ab_manual"],
      ["  Ação — Estoque Baixo  ", "acao_estoque_baixo_manual"],
      ["x".repeat(100), `${"x".repeat(60)}_manual`],
    ];
    for (const [name, key] of cases) expect(ruleKeyFromName(name), name).toBe(key);
    expect([rulePolarity("gt", "revenue"), rulePolarity("gte", "roas"), rulePolarity("lt", "revenue"), rulePolarity("gt", "open_claims")]).toEqual([
      "positive",
      "positive",
      "negative",
      "negative",
    ]);
  });

  it("reads the relative day and keeps only this page's paths", () => {
    const now = Date.parse("2026-12-05T12:00:00Z");
    expect(["2026-12-05T01:00:00Z", "2026-12-04T11:00:00Z", "2026-12-01T12:00:00Z", "2026-12-09T00:00:00Z", null, "ontem"].map((v) => relativeDay(v, now))).toEqual([
      "hoje",
      "ontem",
      "há 4 dias",
      "hoje",
      "nunca",
      "data inválida",
    ]);
    expect(["/inventory/autopiloto", "/automacoes?tab=regras", "//evil.example", "https://evil.example", "javascript:alert(1)", "/\\evil.example", "estoque", null].map(safeConfigPath)).toEqual([
      "/inventory/autopiloto",
      "/automacoes?tab=regras",
      null,
      null,
      null,
      null,
      null,
      null,
    ]);
  });
});

describe("the rule form", () => {
  it("checks every field with the system's messages, accepting a decimal comma", () => {
    const form = { ...newRuleForm("acc-1"), name: " ab ", threshold: "x", periodDays: "91", minimumSample: "-1", cooldownMinutes: "43201", consecutiveEvaluations: "0", recoveryEvaluations: "1,5", channels: [] };
    expect(checkRuleForm(form).errors).toEqual({
      name: "Dê um nome de pelo menos 3 letras — é o que você vai ler no aviso.",
      threshold: "Informe um número.",
      periodDays: "Entre 1 e 90 dias, em número redondo.",
      minimumSample: "Zero ou mais.",
      cooldownMinutes: "De 0 a 43.200 minutos (30 dias), em número redondo.",
      consecutiveEvaluations: "De 1 a 20 verificações, em número redondo.",
      recoveryEvaluations: "De 1 a 20 verificações, em número redondo.",
      channels: "Escolha pelo menos um lugar para receber o aviso.",
    });
    expect(checkRuleForm({ ...newRuleForm(null), name: "x".repeat(161) }).errors).toEqual({ name: "Nome muito longo (máximo 160 letras)." });
    const ok = checkRuleForm({ ...newRuleForm(null), name: "Queda", threshold: "-12,5", minimumSample: "", cooldownMinutes: "" });
    expect(ok.parsed).toMatchObject({ threshold: -12.5, minimumSample: 0, cooldownMinutes: 0 });
  });

  it("sends only the changed fields when adjusting in the same scope, and creates otherwise", () => {
    const existing = rule({ id: "r-1", ruleKey: "revenue_decline", accountId: "acc-1", description: "Padrão", channels: ["email", "whatsapp"] });
    const form = { ...ruleFormOf(existing), channels: ["email"] };
    const parsed = checkRuleForm(form).parsed!;
    expect(savePlan(form, parsed, existing, "acc-1")).toEqual({ kind: "patch", id: "r-1", patch: { channels: ["email"] } });
    expect(savePlan(ruleFormOf(existing), checkRuleForm(ruleFormOf(existing)).parsed!, existing, "acc-1")).toEqual({ kind: "nothing" });
    const widened = { ...form, scope: "consultancy" as const };
    const plan = savePlan(widened, checkRuleForm(widened).parsed!, existing, "acc-1");
    expect(plan).toMatchObject({ kind: "create", body: { accountId: null, ruleKey: "revenue_decline", description: "Padrão", isEnabled: true, polarity: "negative" } });
    const fresh = { ...newRuleForm("acc-1"), name: "Vendas Caindo!", comparisonOperator: "gte" };
    expect(savePlan(fresh, checkRuleForm(fresh).parsed!, null, "acc-1")).toMatchObject({
      kind: "create",
      body: { accountId: "acc-1", ruleKey: "vendas_caindo_manual", polarity: "positive", channels: ["whatsapp", "email"], cooldownMinutes: 1440 },
    });
  });
});

describe("the automation proposal", () => {
  it("checks the fields by trigger", () => {
    expect(checkProposal(NEW_PROPOSAL)).toEqual({
      titulo: "Dê um nome curto que você reconheça na lista.",
      pedido: "Escreva o pedido do jeito que você falaria.",
      motivo: "Diga por que — quem for aprovar precisa saber.",
      indicador: "\"Só se a conta mudar\" precisa de ao menos uma condição — preencha o que observar.",
    });
    const filled = { ...NEW_PROPOSAL, titulo: "T", pedido: "P", motivo: "M" };
    expect(checkProposal({ ...filled, quando: "toda_semana", horario: "9:00" })).toEqual({ horario: "Use o formato HH:MM, ex.: 09:00." });
    expect(checkProposal({ ...filled, quando: "todo_dia", horario: "24:00" })).toEqual({ horario: "Use o formato HH:MM, ex.: 09:00." });
    expect(checkProposal({ ...filled, indicador: "vendas", valor: "abc", horario: "" })).toEqual({ valor: "O número da condição precisa ser válido." });
    expect(checkProposal({ ...filled, indicador: "vendas", valor: "10", horario: "" })).toEqual({});
  });

  it("builds the body with only what the trigger uses", () => {
    const weekly = { ...NEW_PROPOSAL, titulo: " Fim de semana ", pedido: " Avise ", motivo: " Porque sim ", quando: "toda_semana", diaDaSemana: "sexta", horario: "18:30" };
    expect(proposalBody(weekly, "acc-1")).toEqual({
      account: "acc-1",
      titulo: "Fim de semana",
      pedido: "Avise",
      quando: "toda_semana",
      diaDaSemana: "sexta",
      horario: "18:30",
      avisarPor: ["desktop"],
      gerarRelatorio: "nao_gerar",
      importancia: "media",
      motivo: "Porque sim",
    });
    const change = { ...weekly, quando: "quando_a_conta_mudar", indicador: " vendas ", valor: "-15,5", janelaDias: "7", valeParaTodaCarteira: true };
    const body = proposalBody(change, "acc-1");
    expect(body.account).toBeUndefined();
    expect([body.horario, body.diaDaSemana]).toEqual([undefined, undefined]);
    expect(body.soSe).toEqual([{ indicador: "vendas", comparacao: "caiu_mais_que", valor: -15.5, janelaDias: 7 }]);
  });

  it("writes the agent's payload as a sentence only when it holds a whole rule", () => {
    const payload = { metricKey: "orders", comparisonMode: "threshold", comparisonOperator: "lt", threshold: 5, periodDays: 7 };
    expect(proposalSentence(payload)).toBe("Me avise quando Pedidos pagos ficar abaixo de 5, olhando os últimos 7 dia(s)");
    for (const broken of [{ ...payload, metricKey: "made_up" }, { ...payload, threshold: "cinco" }, { ...payload, periodDays: 7.5 }, { ...payload, comparisonOperator: "ne" }, null])
      expect(proposalSentence(broken)).toBeNull();
  });
});

describe("the audit panel", async () => {
  const { activityLine, consultancySwitch, entryBadge } = await import("./audit-rules");

  it("writes the badge with the consultancy counts of a partial entry", () => {
    expect(entryBadge({ state: "partial", consultancyEnabledCount: 2, consultancyTotalCount: 5 })).toEqual({ text: "Ligada em parte · 2 de 5", tone: "warning" });
    expect(entryBadge({ state: "partial", consultancyEnabledCount: null, consultancyTotalCount: 5 }).text).toBe("Ligada em parte · não vale para todas");
    expect(entryBadge({ state: "advisory", consultancyEnabledCount: null, consultancyTotalCount: null })).toEqual({ text: "Só me avisa · me mostra e eu decido", tone: "accent" });
    expect(entryBadge({ state: "odd", consultancyEnabledCount: null, consultancyTotalCount: null }).text).toBe("odd");
  });

  it("writes the activity line and reads the entries", () => {
    const now = Date.parse("2026-12-05T12:00:00Z");
    expect(activityLine({ timesActed: 0, actedLabel: "reduções", lastActedAt: null }, now)).toBe("Nunca — 0 reduções.");
    expect(activityLine({ timesActed: 3, actedLabel: "reduções", lastActedAt: "2026-12-04T10:00:00Z" }, now)).toBe("3 reduções, última ontem.");
    const [entry] = readAnswer(AuditShape, { automations: [{ key: "k", accounts: [{ accountId: "acc-1", enabled: null }, "x"] }] }).rows;
    expect(entry.title).toBe("k");
    expect(entry.accounts).toEqual([{ accountId: "acc-1", accountName: "acc-1", enabled: null, trippedAt: null, configuredNote: null, timesActed: 0, lastActedAt: null }]);
  });

  it("keeps switching everything on behind the 2FA proof", () => {
    expect(consultancySwitch(false, false)).toEqual({ onDisabled: true, offDisabled: true, needsTotp: true });
    expect(consultancySwitch(false, true)).toEqual({ onDisabled: false, offDisabled: true, needsTotp: false });
    expect(consultancySwitch(true, true)).toEqual({ onDisabled: true, offDisabled: false, needsTotp: false });
    expect(consultancySwitch(null, true)).toEqual({ onDisabled: false, offDisabled: false, needsTotp: false });
  });
});
