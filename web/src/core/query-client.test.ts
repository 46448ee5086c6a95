import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, INVALID_ANSWER_CODE, INVALID_ANSWER_MESSAGE } from "@/api/errors";
import { createQueryClient, queryRetryDelay, shouldRetryQuery } from "./query-client";
import { dismissAllToasts, getToasts } from "./toasts";

describe("query retry rule", () => {
  // [name, error, retried after failure 0, 1, 2, 3]
  const cases: [string, unknown, boolean[]][] = [
    ["404", new ApiError("x", { status: 404 }), [false, false, false, false]],
    ["400", new ApiError("x", { status: 400 }), [false, false, false, false]],
    ["499", new ApiError("x", { status: 499 }), [false, false, false, false]],
    ["429", new ApiError("x", { status: 429 }), [true, true, true, false]],
    ["503", new ApiError("x", { status: 503 }), [true, true, true, false]],
    ["desktop command error without status", { message: "O importador não respondeu." }, [true, true, true, false]],
    ["plain rejection", "falhou", [true, true, true, false]],
    ["an answer the page cannot read", new ApiError(INVALID_ANSWER_MESSAGE, { code: INVALID_ANSWER_CODE }), [false, false, false, false]],
  ];
  it.each(cases)("%s", (_name, error, expected) => {
    expect([0, 1, 2, 3].map((count) => shouldRetryQuery(count, error))).toEqual(expected);
  });

  it("waits 1 s, 2 s, 4 s, doubling up to 30 s", () => {
    expect([0, 1, 2, 3, 4, 5, 10].map(queryRetryDelay)).toEqual([1000, 2000, 4000, 8000, 16000, 30000, 30000]);
  });
});

describe("request cache", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    dismissAllToasts();
  });

  async function attemptsUntilSettled(status: number | undefined) {
    const client = createQueryClient();
    let attempts = 0;
    const settled = client
      .fetchQuery({
        queryKey: ["probe", status],
        queryFn: () => {
          attempts += 1;
          return Promise.reject(new ApiError("falhou", status === undefined ? {} : { status }));
        },
      })
      .catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(60_000);
    return { attempts, error: await settled };
  }

  it.each([
    [404, 1],
    [429, 4],
    [503, 4],
    [undefined, 4],
  ])("a query failing with %s is tried %i times", async (status, expected) => {
    const { attempts, error } = await attemptsUntilSettled(status);
    expect(attempts).toBe(expected);
    expect(error).toBeInstanceOf(ApiError);
  });

  it("a query may turn retries off", async () => {
    const client = createQueryClient();
    let attempts = 0;
    const settled = client.fetchQuery({ queryKey: ["once"], retry: false, queryFn: () => Promise.reject(new ApiError("x", { status: 503 })).finally(() => attempts++) }).catch(() => null);
    await vi.advanceTimersByTimeAsync(60_000);
    await settled;
    expect(attempts).toBe(1);
  });

  it("keeps an answer fresh for 30 s", async () => {
    const client = createQueryClient();
    let calls = 0;
    const options = { queryKey: ["fresh"], queryFn: async () => ++calls };
    await client.fetchQuery(options);
    await vi.advanceTimersByTimeAsync(29_000);
    expect(await client.fetchQuery(options)).toBe(1);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(await client.fetchQuery(options)).toBe(2);
  });

  // [name, meta, toast or none]
  const writes: [string, Record<string, unknown> | undefined, string | null][] = [
    ["with a subject", { errorSubject: "Custo do MLB1" }, "Custo do MLB1: Preço inválido."],
    ["without metadata", undefined, "Preço inválido."],
    ["handled by the screen", { errorSubject: "Custo", errorHandledLocally: true }, null],
  ];
  it.each(writes)("a failed write %s", async (_name, meta, expected) => {
    const client = createQueryClient();
    let attempts = 0;
    const mutation = client.getMutationCache().build(client, {
      mutationFn: () => {
        attempts += 1;
        return Promise.reject(new ApiError("Preço inválido.", { status: 503 }));
      },
      meta,
    });
    await expect(mutation.execute(undefined)).rejects.toThrow("Preço inválido.");
    expect(attempts).toBe(1);
    expect(getToasts().map((t) => [t.tone, t.message])).toEqual(expected === null ? [] : [["error", expected]]);
  });
});
