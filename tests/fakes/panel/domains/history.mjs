// The account's daily history and the decision simulator.
// History by marketplace user id: 123456789 (acc-1) is captured from 2026-11-20 on, with one failed
// day (2026-11-25), so a longer period also has days before the capture began; 987654321 (acc-2)
// has no capture at all. The simulator works the scenarios out of what was sent: with a needed
// input missing none can be calculated.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["accountHistory", "GET", "/api/admin/analytics/account-history"],
  ["simulateDecisionImpact", "POST", "/api/admin/accounts/:accountId/decision-simulations"],
];

const DAY_MS = 86_400_000;
const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;

const CAPTURE = {
  123456789: { name: "Loja Centro", start: "2026-11-20", failed: new Set(["2026-11-25"]) },
  987654321: { name: "Casa & Jardim", start: null, failed: new Set() },
};

function days(from, to) {
  const list = [];
  for (let t = Date.parse(`${from}T00:00:00Z`); t <= Date.parse(`${to}T00:00:00Z`) && list.length < 400; t += DAY_MS) {
    list.push(new Date(t).toISOString().slice(0, 10));
  }
  return list;
}

function dayOf(capture, date, i) {
  const covered = capture.start !== null && date >= capture.start && !capture.failed.has(date);
  if (!covered) return { date, covered: false, activeListings: null, totalAvailableQty: null, weightedAvgPrice: null };
  return { date, covered: true, activeListings: 100 + (i % 5), totalAvailableQty: 2000 - i * 10, weightedAvgPrice: Math.round((120 + i * 0.5) * 100) / 100 };
}

const NEEDED = ["price", "units", "unitCost", "saleFeePercent", "taxPercent"];
const NUMERIC = [
  ...NEEDED,
  "shippingCostPerUnit",
  "packagingCostPerUnit",
  "handlingCostPerUnit",
  "adsSpend",
  "fixedCosts",
  "desiredMarginPercent",
  "currentStock",
  "dailyUnits",
  "leadTimeDays",
];
const SCENARIOS = [
  ["conservative", 0.8],
  ["expected", 1],
  ["optimistic", 1.2],
];

const round = (n) => Math.round(n * 100) / 100;

function scenario(input, name, volumeFactor) {
  const v = (key) => input[key] ?? 0;
  const units = v("units") * volumeFactor;
  const revenue = v("price") * units;
  const perUnit = v("unitCost") + v("shippingCostPerUnit") + v("packagingCostPerUnit") + v("handlingCostPerUnit");
  const beforeAds = revenue - units * perUnit - (revenue * (v("saleFeePercent") + v("taxPercent"))) / 100 - v("fixedCosts");
  const contribution = beforeAds - v("adsSpend");
  const maximumAdsSpend = Math.max(0, beforeAds - (revenue * v("desiredMarginPercent")) / 100);
  return {
    name,
    available: true,
    volumeFactor,
    units: round(units),
    revenue: round(revenue),
    contribution: round(contribution),
    contributionMarginPercent: revenue > 0 ? round((contribution / revenue) * 100) : null,
    maximumAdsSpend: round(maximumAdsSpend),
    minimumRoas: maximumAdsSpend > 0 ? round(revenue / maximumAdsSpend) : null,
    maximumAcosPercent: revenue > 0 ? round((maximumAdsSpend / revenue) * 100) : null,
  };
}

function inventory(input) {
  const { currentStock, dailyUnits, leadTimeDays } = input;
  if (currentStock === undefined || dailyUnits === undefined || dailyUnits <= 0) return { ruptureRisk: "unknown", coverageDays: null };
  const coverageDays = round(currentStock / dailyUnits);
  const lead = leadTimeDays ?? 0;
  const ruptureRisk = currentStock <= 0 ? "rupture" : coverageDays < lead ? "critical" : coverageDays < lead + 7 ? "attention" : "healthy";
  return { ruptureRisk, coverageDays };
}

export const HANDLERS = {
  accountHistory: ({ query }) => {
    const meliUserId = query.get("meliUserId");
    const dateFrom = query.get("dateFrom");
    const dateTo = query.get("dateTo");
    if (!meliUserId) return error(400, "Informe a conta do Mercado Livre.", "meli_user_id_required");
    if (!ISO_DAY.test(dateFrom ?? "") || !ISO_DAY.test(dateTo ?? "")) return error(400, "Período inválido.", "invalid_period");
    const capture = CAPTURE[meliUserId] ?? { name: null, start: null, failed: new Set() };
    return json(200, {
      account: { name: capture.name },
      dateFrom,
      dateTo,
      coverageStartDate: capture.start,
      series: days(dateFrom, dateTo).map((date, i) => dayOf(capture, date, i)),
    });
  },
  simulateDecisionImpact: ({ body, newId }) => {
    const input = {};
    for (const key of NUMERIC) {
      const value = body?.[key];
      if (value === undefined) continue;
      if (typeof value !== "number" || !Number.isFinite(value) || value < 0) return error(400, `Valor inválido em ${key}.`, "invalid_input");
      input[key] = value;
    }
    const missingInputs = NEEDED.filter((key) => input[key] === undefined);
    return json(200, {
      id: newId("sim"),
      simulationType: body?.simulationType ?? "general",
      completeness: missingInputs.length === 0 ? "complete" : "incomplete",
      missingInputs,
      scenarios: SCENARIOS.map(([name, factor]) => (missingInputs.length === 0 ? scenario(input, name, factor) : { name, available: false, volumeFactor: factor })),
      inventory: inventory(input),
      assumptions: { note: "Os cenários variam só o volume; preço e custos ficam como informados." },
    });
  },
};
