import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, NO_ROWS, readAnswer } from "@/api/answer";
import { ApiError } from "@/api/errors";
import {
  AcceptAnswerShape,
  AdsCampaignChangesShape,
  AdsCampaignItemsShape,
  AdsDashboardShape,
  ChecklistsShape,
  ConfirmAnswerShape,
  CoverageShape,
  ProjectionShape,
  RecommendationsShape,
  RefreshAnswerShape,
  TemporalShape,
  TodayShape,
} from "./ads-types";

const SHAPES = {
  dashboard: AdsDashboardShape,
  items: AdsCampaignItemsShape,
  changes: AdsCampaignChangesShape,
  today: TodayShape,
  recommendations: RecommendationsShape,
  coverage: CoverageShape,
  checklists: ChecklistsShape,
  temporal: TemporalShape,
  projection: ProjectionShape,
  accept: AcceptAnswerShape,
  refresh: RefreshAnswerShape,
  confirm: ConfirmAnswerShape,
};

type Reader = keyof typeof SHAPES;
const read = (reader: Reader, answer: unknown): unknown => readAnswer(SHAPES[reader], answer);

describe("an advertising answer that is not what the screen reads", () => {
  it.each<[Reader, unknown]>([
    ["dashboard", null],
    ["dashboard", []],
    ["dashboard", "Serviço indisponível"],
    ["items", { items: "x" }],
    ["items", { items: null }],
    ["items", [{ itemId: "MLB1" }]],
    ["changes", { changes: { date: "2026-11-20" } }],
    ["changes", {}],
    ["today", []],
    ["today", 0],
    // The client takes the list out of `recommendations`: a record or nothing there is no list.
    ["recommendations", undefined],
    ["recommendations", { id: "rec-1" }],
    ["coverage", [{ summary: {} }]],
    ["checklists", { checklists: null }],
    ["temporal", "x"],
    ["projection", []],
    ["accept", "ok"],
    ["refresh", [1, 4]],
    ["confirm", null],
  ])("%s: %j fails the request with the transport's words", (reader, answer) => {
    const attempt = () => read(reader, answer);
    expect(attempt).toThrow(ApiError);
    expect(attempt).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("reading the dashboard and the campaign detail", () => {
  it.each<[string, Reader, unknown, (answer: never) => unknown, unknown]>([
    [
      "a campaign's fields of other types read as absent",
      "dashboard",
      { campaigns: [{ campaignId: "c1", name: { text: "x" }, status: 3, budget: "150", itemCount: null, totals: "x", comparison: { roas: "up" } }] },
      (d: { campaigns: { rows: unknown[] } }) => d.campaigns.rows[0],
      { campaignId: "c1", name: undefined, status: undefined, budget: undefined, itemCount: undefined, totals: {}, comparison: { roas: undefined } },
    ],
    [
      "lists that are null or records read as no rows",
      "dashboard",
      { consolidated: { daily: null }, campaigns: { campaignId: "c1" }, dataQuality: null },
      (d: object) => d,
      { consolidated: { totals: {}, daily: NO_ROWS }, campaigns: NO_ROWS, dataQuality: {} },
    ],
    [
      "an answer without its parts reads as no days, no campaigns and no quality notes",
      "dashboard",
      {},
      (d: object) => d,
      { consolidated: { totals: {}, daily: NO_ROWS }, campaigns: NO_ROWS, dataQuality: {} },
    ],
    [
      "a campaign's own lists that are not lists read as none",
      "dashboard",
      { campaigns: [{ campaignId: "c1", sampleItems: "MLB1", daily: { date: "2026-11-01" } }] },
      (d: { campaigns: { rows: unknown[] } }) => d.campaigns.rows[0],
      { sampleItems: [], daily: NO_ROWS },
    ],
    [
      "campaigns without an id and days without a date are left out and counted",
      "dashboard",
      {
        consolidated: { daily: [{ date: "2026-11-01", investment: 5 }, { investment: 3 }, null] },
        campaigns: [{ campaignId: "c1" }, { campaignId: "" }, { campaignId: 7, name: "Sete" }, { name: "sem id" }, "c2"],
      },
      (d: { consolidated: { daily: object }; campaigns: { rows: { campaignId: string }[]; leftOut: number } }) => ({
        daily: d.consolidated.daily,
        campaigns: d.campaigns.rows.map((c) => c.campaignId),
        leftOut: d.campaigns.leftOut,
      }),
      { daily: { rows: [{ date: "2026-11-01", investment: 5 }], leftOut: 2 }, campaigns: ["c1"], leftOut: 4 },
    ],
    [
      "thumbnails without an item id are dropped from the sample",
      "dashboard",
      { campaigns: [{ campaignId: "c1", sampleItems: [{ itemId: "MLB1", thumbnailUrl: 5 }, { thumbnailUrl: "x.png" }] }] },
      (d: { campaigns: { rows: { sampleItems: unknown }[] } }) => d.campaigns.rows[0].sampleItems,
      [{ itemId: "MLB1", thumbnailUrl: undefined }],
    ],
    [
      "products without an item id are left out; mistyped figures read as absent",
      "items",
      { items: [{ itemId: "MLB1", title: 12, visits: "1000", roas: null }, { itemId: "  " }, { title: "sem id" }] },
      (d: object) => d,
      { items: { rows: [{ itemId: "MLB1", title: undefined, visits: undefined, roas: undefined }], leftOut: 2 } },
    ],
    [
      "a change keeps texts and numbers, and reads other values as absent",
      "changes",
      { changes: [{ date: "2026-11-20", field: "budget", previousValue: { v: 100 }, newValue: 150 }, { field: ["status"], previousValue: "active", newValue: [1] }, 5] },
      (d: object) => d,
      {
        changes: {
          rows: [
            { date: "2026-11-20", field: "budget", previousValue: undefined, newValue: 150 },
            { field: undefined, previousValue: "active", newValue: undefined },
          ],
          leftOut: 1,
        },
      },
    ],
  ])("%s", (_name, reader, answer, pick, expected) => {
    expect(pick(read(reader, answer) as never)).toMatchObject(expected as object);
  });
});

describe("reading the dashboard's analyses", () => {
  it.each<[string, Reader, unknown, (answer: never) => unknown, unknown]>([
    [
      "today: a campaigns field that is not a list reads as none, mistyped figures as absent",
      "today",
      {
        date: 20261205,
        latest: { capturedAt: { at: "13:40" }, investment: "85,30" },
        captureCount: "9",
        campaigns: "camp-1",
        lastWindow: { minutes: "76", attributionRevised: "sim" },
        dataQuality: null,
      },
      (d: object) => d,
      {
        date: undefined,
        latest: { capturedAt: undefined, investment: undefined },
        captureCount: undefined,
        campaigns: NO_ROWS,
        lastWindow: { minutes: undefined, attributionRevised: undefined },
        dataQuality: undefined,
      },
    ],
    [
      "today: an answer without campaigns reads as none",
      "today",
      { date: "2026-12-05", latest: null },
      (d: object) => d,
      { date: "2026-12-05", latest: undefined, campaigns: NO_ROWS },
    ],
    [
      "today: campaigns without an id are left out and counted",
      "today",
      { campaigns: [{ campaignId: "camp-1", name: 5, investment: 12 }, { name: "Sem id", investment: 30 }] },
      (d: { campaigns: object }) => d.campaigns,
      { rows: [{ campaignId: "camp-1", name: undefined, investment: 12 }], leftOut: 1 },
    ],
    [
      "recommendations: a non-text title or campaign name reads as absent; without an id the card is left out",
      "recommendations",
      [
        { id: "rec-1", title: { pt: "Pausar" }, campaignName: 8, caution: ["x"], actionable: "false", evidence: { cliques: 120 } },
        { id: 3, title: "Sem id" },
        null,
      ],
      (d: object) => d,
      {
        rows: [{ id: "rec-1", title: undefined, campaignName: undefined, caution: undefined, actionable: undefined, evidence: { cliques: 120 } }],
        leftOut: 2,
      },
    ],
    [
      "coverage: lists that are null read as no rows, a summary that is not a record as absent figures",
      "coverage",
      { summary: null, withoutAds: null, underperforming: "x", withoutAdsPagination: { total: "45", nextOffset: 20 }, campaignGroupSuggestions: {} },
      (d: object) => d,
      {
        summary: {},
        withoutAds: NO_ROWS,
        underperforming: NO_ROWS,
        withoutAdsPagination: { total: undefined, nextOffset: 20 },
        underperformingPagination: {},
        campaignGroupSuggestions: NO_ROWS,
      },
    ],
    [
      "coverage: an answer without its lists reads as no rows",
      "coverage",
      { summary: { activeListings: 240 }, campaignGroupSuggestions: [{ categoryId: "MLB5" }] },
      (d: object) => d,
      {
        summary: { activeListings: 240 },
        withoutAds: NO_ROWS,
        underperforming: NO_ROWS,
        withoutAdsPagination: {},
        campaignGroupSuggestions: { rows: [{ categoryId: "MLB5", items: NO_ROWS }], leftOut: 0 },
      },
    ],
    [
      "coverage: rows, suggestions and suggested items without their id are left out and counted",
      "coverage",
      {
        withoutAds: [{ itemId: "MLB1", organicRevenue: "10" }, { title: "sem id" }],
        underperforming: [{ itemId: "MLB2", dragsDownCampaign: 1 }, { itemId: "" }, { itemId: null }],
        campaignGroupSuggestions: [{ categoryId: "MLB5", items: [{ itemId: "MLB3" }, { title: "sem id" }] }, { itemCount: 3 }, { categoryId: "MLB6", items: null }],
      },
      (d: object) => d,
      {
        withoutAds: { rows: [{ itemId: "MLB1", organicRevenue: undefined }], leftOut: 1 },
        underperforming: { rows: [{ itemId: "MLB2", dragsDownCampaign: undefined }], leftOut: 2 },
        campaignGroupSuggestions: {
          rows: [
            { categoryId: "MLB5", items: { rows: [{ itemId: "MLB3" }], leftOut: 1 } },
            { categoryId: "MLB6", items: NO_ROWS },
          ],
          leftOut: 1,
        },
      },
    ],
    [
      "checklists: item lists that are not lists read as none, items that are not ids are dropped, a card without an id is left out",
      "checklists",
      { checklists: [{ id: "chk-1", itemIds: ["MLB1", 2, " ", null], confirmedItemIds: "MLB1", campaignId: 9, status: ["open"] }, { categoryId: "MLB1" }] },
      (d: object) => d,
      { checklists: { rows: [{ id: "chk-1", itemIds: ["MLB1"], confirmedItemIds: [], campaignId: undefined, status: undefined }], leftOut: 1 } },
    ],
    [
      "temporal: lists that are null read as none, a note that is not a text as absent",
      "temporal",
      { dataQuality: { note: 14 }, byWeekday: null, bestDaysByRevenue: "x" },
      (d: object) => d,
      { dataQuality: { note: undefined }, byWeekday: NO_ROWS, bestDaysByRevenue: NO_ROWS },
    ],
    ["temporal: an answer without its lists reads as none", "temporal", {}, (d: object) => d, { byWeekday: NO_ROWS, bestDaysByRevenue: NO_ROWS }],
    [
      "temporal: weekdays without a whole number or a label, and best days without a date, are left out",
      "temporal",
      {
        byWeekday: [
          { isoWeekday: 2, weekdayLabel: "Terça-feira", daysObserved: "2", avgRoas: 4.7 },
          { isoWeekday: "3", weekdayLabel: "Quarta-feira" },
          { isoWeekday: 4.5, weekdayLabel: "Quinta-feira" },
          { isoWeekday: 5, weekdayLabel: null },
        ],
        bestDaysByRevenue: [{ date: "2026-11-24", roas: "8,17" }, { investment: 120 }],
      },
      (d: { byWeekday: object; bestDaysByRevenue: object }) => [d.byWeekday, d.bestDaysByRevenue],
      [
        { rows: [{ isoWeekday: 2, weekdayLabel: "Terça-feira", daysObserved: undefined, avgRoas: 4.7 }], leftOut: 3 },
        { rows: [{ date: "2026-11-24", roas: undefined }], leftOut: 1 },
      ],
    ],
    [
      "projection: a metric that is not a record reads as absent, mistyped days as absent",
      "projection",
      { month: { reference: 202612, observedDays: "4", remainingDays: 27 }, investment: "7750", attributedRevenue: { projectedMonthTotal: "x", rangeLow: 31000 }, insufficientData: false },
      (d: object) => d,
      {
        month: { reference: undefined, observedDays: undefined, remainingDays: 27 },
        investment: undefined,
        attributedRevenue: { projectedMonthTotal: undefined, rangeLow: 31000 },
        insufficientData: undefined,
      },
    ],
  ])("%s", (_name, reader, answer, pick, expected) => {
    expect(pick(read(reader, answer) as never)).toMatchObject(expected as object);
  });
});

describe("reading the answers to the analyses' actions", () => {
  it.each<[string, Reader, unknown, unknown]>([
    ["an accepted recommendation names its proposal", "accept", { proposalId: "prop-ads-9" }, { proposalId: "prop-ads-9" }],
    ["a proposal id that is not a text reads as absent", "accept", { proposalId: { id: 9 } }, { proposalId: undefined }],
    ["refresh counts that are not numbers read as absent", "refresh", { created: "1", total: null }, { created: undefined, total: undefined }],
    ["a confirmation keeps the missing ids it can read", "confirm", { missingItemIds: ["MLB1", 2, ""] }, { missingItemIds: { rows: ["MLB1"], leftOut: 2 } }],
    ["missing ids that are not a list read as no list at all", "confirm", { missingItemIds: "MLB1" }, { missingItemIds: undefined }],
    ["an empty list of missing ids is kept: everything was found", "confirm", { missingItemIds: [] }, { missingItemIds: NO_ROWS }],
  ])("%s", (_name, reader, answer, expected) => {
    expect(read(reader, answer)).toEqual(expected);
  });
});
