import { describe, expect, it } from "vitest";
import { coresOfWorker, parseCoreList } from "../support/core-share";

describe("the browser-test workers' cores", () => {
  it.each([
    ["0", [0]],
    ["0-3", [0, 1, 2, 3]],
    ["0-1,4,6-7\n", [0, 1, 4, 6, 7]],
  ])("reads the list %j", (list, cores) => {
    expect(parseCoreList(list)).toEqual(cores);
  });

  it("refuses what is no list of cores", () => {
    expect(() => parseCoreList("0-1,x")).toThrow('not a list of cores: "0-1,x"');
  });

  it.each([
    ["two cores: nothing to share", [0, 1], 1, null],
    ["three cores: one pair", [0, 1, 2], 2, null],
    ["the first worker, the first pair", [0, 1, 2, 3, 4, 5, 6, 7], 1, [0, 1]],
    ["the fourth worker, the last pair", [0, 1, 2, 3, 4, 5, 6, 7], 4, [6, 7]],
    ["the fifth worker, the first pair again", [0, 1, 2, 3, 4, 5, 6, 7], 5, [0, 1]],
    ["the pairs of the cores allowed", [2, 3, 5, 8, 9], 2, [5, 8]],
    ["no worker number", [0, 1, 2, 3], Number.NaN, null],
  ])("%s", (_name, allowed, worker, cores) => {
    expect(coresOfWorker(allowed, worker)).toEqual(cores);
  });
});
