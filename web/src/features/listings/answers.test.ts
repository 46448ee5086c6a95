import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { readPricing } from "@/domain/pricing/pricing-rules";
import { readBuyBox, readFeeCoverage, readListingDetail, readListingHistory, readOperations, readPendingByItem } from "./listings-queries";

// The listings screens read their answers field by field; at the door each must be a record.
const READERS = [
  ["listings page detail", readListingDetail],
  ["fee coverage", readFeeCoverage],
  ["pending proposals", readPendingByItem],
  ["listing history", readListingHistory],
  ["buy box", readBuyBox],
  ["operations", readOperations],
  ["pricing", readPricing],
] as const;

describe("the listings answers", () => {
  it.each(READERS)("%s: an answer that is not a record fails, an empty record reads as absent values", (_, read) => {
    for (const answer of [null, [], "erro", 7]) expect(() => read(answer as never)).toThrow(INVALID_ANSWER_MESSAGE);
    expect(JSON.stringify(read({} as never) ?? null)).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});
