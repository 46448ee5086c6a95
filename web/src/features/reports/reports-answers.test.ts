import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { AcknowledgementShape, ManagementReportsShape, OutcomesShape, PerformanceShape, ProductsReportShape, ReportShape } from "./reports-answers";
import { acknowledgedText, costCoverageBadge, noOutcomes, performanceFigures } from "./reports-rules";

describe("an answer of another shape fails as its request", () => {
  it.each([
    ["a performance report that is a list", PerformanceShape, []],
    ["a products report that is null", ProductsReportShape, null],
    ["an outcome summary that is a text", OutcomesShape, "nada"],
    ["a management answer that is a list", ManagementReportsShape, [{ id: "rep-1" }]],
    ["a report that is null", ReportShape, null],
    ["a report wrapped in something that is not a record", ReportShape, { report: "corpo" }],
    ["an acknowledgement that is a number", AcknowledgementShape, 2],
  ] as const)("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("the performance report", () => {
  it("reads figures of another type as absent, so the KPI shows a dash and no comparison", () => {
    const report = readAnswer(PerformanceShape, {
      state: "ok",
      totals: { revenue: "45230", revenueChangePercent: 12.4, orders: 410, ordersChangePercent: "−3" },
      period: "30 dias",
      daily: { date: "2026-12-05" },
      concentration: "alta",
      dre: { complete: "sim", lines: [{ key: "recognizedRevenue", value: "41000" }, { label: "Sem chave" }] },
      limitations: [null, "Devoluções entram pela data do pedido."],
    });
    expect(performanceFigures(report.state, report.totals).map((f) => [f.value, f.change.text])).toEqual([
      ["—", "+12,4% vs. período anterior"],
      ["410", "sem base de comparação"],
      ["—", "sem base de comparação"],
      ["—", "sem base de comparação"],
    ]);
    expect(report.period).toEqual({ from: null, to: null, previousFrom: null, previousTo: null });
    expect(report.daily).toEqual([]);
    expect(report.concentration).toBeNull();
    expect(report.dre).toEqual({
      complete: false,
      lines: { rows: [{ key: "recognizedRevenue", label: "recognizedRevenue", value: null, coverage: "", note: null }], leftOut: 1 },
    });
    expect(report.limitations).toEqual(["Devoluções entram pela data do pedido."]);
  });

  it.each([
    ["null", null],
    ["missing", undefined],
    ["not a record", "pendente"],
  ])("reads a statement that is %s as none computed", (_name, dre) => {
    expect(readAnswer(PerformanceShape, { state: "ok", dre }).dre).toBeNull();
  });
});

describe("the products report", () => {
  it("keeps products without an id (only read), counts what is not a product, and reads missing parts as unknown", () => {
    const report = readAnswer(ProductsReportShape, {
      costCoverage: { costCoveragePercent: "26", units: 8340, unitsWithCost: null, complete: 1 },
      coverage: { orders: "sim" },
      products: [{ title: "Fone", units: "3", costKnown: "true", productCost: 1290 }, 42],
      stalled: null,
    });
    expect(report.costCoverage).toEqual({ costCoveragePercent: null, units: 8340, unitsWithCost: null, complete: false });
    expect(costCoverageBadge(report.costCoverage).label).toBe("faltando");
    expect(report.coverage.orders.covered).toBe(false);
    expect(report.products).toEqual({
      rows: [{ itemId: null, title: "Fone", sellerSku: null, units: null, recognizedRevenue: null, costKnown: false, productCost: 1290, contributionBeforeAds: null }],
      leftOut: 1,
    });
    expect(report.stalled).toEqual({ rows: [], total: null });
    expect(readAnswer(ProductsReportShape, {}).products).toEqual({ rows: [], leftOut: 0 });
  });
});

describe("the outcome summary", () => {
  it("leaves out groups without their kind, reads counts of another type as unknown", () => {
    const summary = readAnswer(OutcomesShape, {
      period: { from: "2026-11-06", to: 20261205 },
      totalOperations: "5",
      newOperationsCount: "2",
      groups: [
        { operationType: "listing.price.update", newOperationsCount: "1", bestCase: { headline: ["MLB1"] } },
        { headline: "Sem tipo" },
      ],
    });
    expect(summary.period).toEqual({ from: "2026-11-06", to: null });
    expect([summary.totalOperations, summary.newOperationsCount]).toEqual([null, null]);
    expect(summary.groups).toEqual({
      rows: [{ operationType: "listing.price.update", headline: null, newOperationsCount: null, bestCase: { headline: null } }],
      leftOut: 1,
    });
  });

  it.each([
    ["a count of none", { totalOperations: 0, groups: [{ operationType: "x" }] }, true],
    ["a count of some", { totalOperations: 3, groups: [] }, false],
    ["no readable count and no groups", { totalOperations: "3", groups: null }, true],
    ["no readable count but groups", { totalOperations: null, groups: [{ operationType: "x" }] }, false],
    ["no readable count, groups all left out", { groups: [{ headline: "sem tipo" }] }, false],
  ])("with %s there are no results: %s", (_name, answer, empty) => {
    expect(noOutcomes(readAnswer(OutcomesShape, answer))).toBe(empty);
  });

  it("says nothing of how many were marked when the count is not a number", () => {
    expect(acknowledgedText(readAnswer(AcknowledgementShape, { acknowledgedCount: "1" }).acknowledgedCount)).toBeUndefined();
    expect(acknowledgedText(readAnswer(AcknowledgementShape, { acknowledgedCount: 1 }).acknowledgedCount)).toBe("1 resultado marcado como visto.");
  });
});

describe("the generated reports", () => {
  it("leaves out reports without an id; texts of another type are absent", () => {
    expect(
      readAnswer(ManagementReportsShape, {
        reports: [{ id: "rep-1", title: 7, report_type: "account_xray", created_at: { at: "ontem" }, generated_by: "chat:1" }, { title: "Sem id" }],
      }).reports,
    ).toEqual({
      rows: [{ id: "rep-1", title: null, report_type: "account_xray", created_at: null, period_from: null, period_to: null, generated_by: "chat:1" }],
      leftOut: 1,
    });
    expect(readAnswer(ManagementReportsShape, { reports: "nenhum" }).reports).toEqual({ rows: [], leftOut: 0 });
  });

  it.each([
    ["as the answer", { title: "Raio X", markdown: 5 }],
    ["under report", { report: { title: "Raio X", markdown: null } }],
  ])("reads a report %s, a body that is not text as empty", (_name, answer) => {
    expect(readAnswer(ReportShape, answer)).toEqual({ title: "Raio X", markdown: "" });
  });
});
