import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { ClassificationAnswer, readConcentration, readFinancialProducts, readStalled } from "@/domain/sales/records";
import {
  BreakdownAnswer,
  ForecastAnswer,
  GoalsAnswer,
  HorizonAnswer,
  ProductPlanAnswer,
  SeasonalityAnswer,
  SeasonMonthAnswer,
  SeasonWeekdayAnswer,
  SuggestedLevelsAnswer,
  TopListingsAnswer,
} from "./analysis-records";
import { CategoryBreakdownAnswer, OverviewAnswer, ProductsAnswer } from "./sales-queries";

const SHAPES: [string, Shape][] = [
  ["overview", OverviewAnswer],
  ["category breakdown", CategoryBreakdownAnswer],
  ["products", ProductsAnswer],
  ["classification", ClassificationAnswer],
  ["breakdown", BreakdownAnswer],
  ["top listings", TopListingsAnswer],
  ["seasonality", SeasonalityAnswer],
  ["season month", SeasonMonthAnswer],
  ["season weekday", SeasonWeekdayAnswer],
  ["goals", GoalsAnswer],
  ["suggested levels", SuggestedLevelsAnswer],
  ["product plan", ProductPlanAnswer],
  ["horizon", HorizonAnswer],
  ["forecast", ForecastAnswer],
];

describe("the sales answers", () => {
  it.each(SHAPES.flatMap(([name, shape]) => [null, [], "erro", 3].map((answer) => [name, shape, answer] as const)))(
    "%s: %j is not the record the screen reads, so the request fails",
    (_, shape, answer) => {
      expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
    },
  );

  it.each(SHAPES)("%s: an empty record reads with every value absent and no rows", (_, shape) => {
    const read = JSON.stringify(readAnswer(shape, {}));
    expect(read).not.toMatch(/NaN|undefined|\[object Object\]/);
  });

  it("a products page: mistyped figures are null, rows without their listing id are left out and counted", () => {
    const page = readAnswer(ProductsAnswer, {
      rows: [{ itemId: "MLB1", units: "12", revenue: 10.5, title: { x: 1 }, recentDaily: null }, { itemId: "" }, { title: "sem id" }, "MLB3", null],
      totals: { matched: "80" },
      pagination: [],
    });
    expect(page.rows).toHaveLength(1);
    expect(page.rows[0]).toMatchObject({ itemId: "MLB1", units: null, revenue: 10.5, title: null, recentDaily: [] });
    expect(page).toMatchObject({ leftOut: 4, matched: null, nextOffset: null });
    expect(readAnswer(ProductsAnswer, { rows: { itemId: "MLB1" } })).toMatchObject({ rows: [], leftOut: 0 });
  });

  it("the overview: parts of another type read as absent, a missing comparison is null", () => {
    const overview = readAnswer(OverviewAnswer, {
      period: "2026-01",
      totals: [5],
      coverage: { orders: "x", visits: { checkedListings: "3" } },
      daily: [{ date: 5, revenue: "1" }, "dia"],
      concentration: [],
      stalled: { rows: null, total: "2" },
      limitations: ["", "Sem visitas", 4, null],
    });
    expect(overview).toMatchObject({
      period: { from: null, to: null, days: null, previousExplicit: false },
      totals: { revenue: null, units: null },
      lastOrdersSuccessAt: null,
      checkedListings: null,
      daily: [{ date: "", revenue: null, units: null, orders: null, conversionRate: null }],
      dailyCompare: null,
      concentration: null,
      stalled: { rows: [], total: null },
      limitations: ["Sem visitas"],
    });
  });

  it("the shared readers keep what reads and drop what cannot be placed", () => {
    const concentration = readConcentration({ cumulative: [{ position: "1", sharePercent: 3 }, { position: 2, sharePercent: "x" }], curves: null });
    expect(concentration).toMatchObject({
      cumulative: [{ position: 2, sharePercent: null }],
      curves: [],
      truncated: false,
    });
    expect(readStalled(null)).toEqual({ rows: [], total: null });
    expect(readFinancialProducts({ products: [{ itemId: "MLB1", costKnown: "sim" }, { recognizedRevenue: 3 }] })).toEqual([
      { itemId: "MLB1", recognizedRevenue: null, costKnown: false, contributionBeforeAds: null },
    ]);
    expect(() => readFinancialProducts([])).toThrow(INVALID_ANSWER_MESSAGE);
    expect(readAnswer(ClassificationAnswer, { listings: [{ itemId: "MLB1", tags: "x" }, { itemId: 7 }] }).listings).toMatchObject({
      rows: [{ itemId: "MLB1", tags: { campeaoDeVendas: false, nuncaVendeu: false } }],
      leftOut: 1,
    });
  });

  it("goals without an id are left out, a numeric id reads as text; a plan's rows keep their dashes", () => {
    expect(readAnswer(GoalsAnswer, { goals: [{ id: 7, targetAmount: "100" }, { id: " " }, { period: "month" }] })).toMatchObject({
      rows: [{ id: "7", targetAmount: null, progress: { percentComplete: null } }],
      leftOut: 2,
    });
    expect(readAnswer(ProductPlanAnswer, { goal: null, plan: { excluded: [{ itemId: 3 }], allocations: "x" } })).toMatchObject({
      goal: { id: "", targetAmount: null },
      excluded: [{ itemId: "—", reason: "—" }],
      allocations: [],
    });
  });
});
