// How the page reads a panel answer: each answer has a declared shape, checked where it arrives.
// An answer that is not the object or list a screen reads fails as that request; inside it, a
// field of the wrong type reads as absent, and a row without what identifies it is left out and
// counted, so a screen never draws from a value it cannot read.
import * as v from "valibot";
import { ApiError, INVALID_ANSWER_CODE, INVALID_ANSWER_MESSAGE } from "./errors";

export { INVALID_ANSWER_CODE, INVALID_ANSWER_MESSAGE };

export type Shape<T = unknown> = v.GenericSchema<unknown, T>;
export type Read<S extends v.GenericSchema> = v.InferOutput<S>;

const invalidAnswer = () => new ApiError(INVALID_ANSWER_MESSAGE, { code: INVALID_ANSWER_CODE });

// The answer as the shape reads it, or the request's failure.
export function readAnswer<S extends v.GenericSchema>(shape: S, answer: unknown): v.InferOutput<S> {
  const result = v.safeParse(shape, answer);
  if (!result.success) throw invalidAnswer();
  return result.output;
}

// The same, to follow a request: `get(path).then(reads(shape))`.
export const reads =
  <S extends v.GenericSchema>(shape: S) =>
  (answer: unknown): v.InferOutput<S> =>
    readAnswer(shape, answer);

export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

// A record with the declared fields only. Unlike valibot's own object, a list is not a record.
export const object = <E extends v.ObjectEntries>(entries: E) => v.pipe(v.custom<Record<string, unknown>>(isRecord), v.object(entries));

// Fields. Each reads a value of another type (or null) as absent.
export const text = () => v.fallback(v.optional(v.string()), undefined);
// Text the screen needs to act on a row (an id): present and not blank, or the row is left out.
export const id = () => v.pipe(v.string(), v.check((value) => value.trim() !== ""));
// A finite number: NaN and infinities cannot come in JSON, but a numeric text is not a number.
export const num = () => v.fallback(v.optional(v.pipe(v.number(), v.finite())), undefined);
export const flag = () => v.fallback(v.optional(v.boolean()), undefined);
// One of the given texts; another text reads as absent.
export const oneOf = <const T extends readonly string[]>(options: T) => v.fallback(v.optional(v.picklist(options)), undefined);
// A field read as null rather than undefined when absent, for types that say null for "none".
export const orNull = <T>(field: Shape<T | undefined>) =>
  v.fallback(
    v.pipe(
      v.nullable(field),
      v.transform((value): T | null => value ?? null),
    ),
    null,
  );

// The same fields for records that hold an absent value as null (figures, names): a blank text is
// no text. A yes must come as true; a word the screen draws as "" when absent (a day, a reason).
export const amount = () => v.fallback(v.nullable(v.pipe(v.number(), v.finite())), null);
export const label = () => v.fallback(v.nullable(v.pipe(v.string(), v.check((s) => s.trim() !== ""))), null);
export const isTrue = () => v.fallback(v.boolean(), false);
// An id that may come as a non-blank text or a number, read as its text.
export const idText = () =>
  v.fallback(
    v.nullable(
      v.pipe(
        v.union([v.pipe(v.string(), v.check((s) => s.trim() !== "")), v.pipe(v.number(), v.finite())]),
        v.transform(String),
      ),
    ),
    null,
  );
export const word = () => v.fallback(v.string(), "");

// A part of an answer drawn field by field: missing or not a record, it reads with every field
// absent, so the screen draws its absent values where the part goes.
export const part = <E extends v.ObjectEntries>(entries: E) =>
  v.optional(
    v.pipe(
      v.unknown(),
      v.transform((value) => (isRecord(value) ? value : {})),
      v.object(entries),
    ),
    {},
  );
// A record whose fields are read by `entries`; anything else reads as absent.
export const record = <E extends v.ObjectEntries>(entries: E) => v.fallback(v.optional(object(entries)), undefined);
// Any JSON value kept as it came, for a field passed on without being drawn (a change to send back).
export const raw = () => v.optional(v.unknown());

function keepReadable<T>(item: Shape<T>, values: unknown[]): { rows: T[]; leftOut: number } {
  const rows: T[] = [];
  for (const value of values) {
    const result = v.safeParse(item, value);
    if (result.success) rows.push(result.output);
  }
  return { rows, leftOut: values.length - rows.length };
}

// A list inside an answer: its readable items; not a list reads as none.
export const listOf = <T>(item: Shape<T>) =>
  v.pipe(
    v.fallback(v.array(v.unknown()), []),
    v.transform((values) => keepReadable(item, values).rows),
  );

// The non-blank texts of a list (notes, limitations, ids).
export const texts = () => listOf(id());

export interface Rows<T> {
  rows: T[];
  // Rows the server sent that the screen could not read (no identity, not a record).
  leftOut: number;
}

// A list a section draws row by row: the answer must be a list; the rows it cannot read are left
// out and counted, so the section can say so.
export const rowsOf = <T>(item: Shape<T>) =>
  v.pipe(
    v.array(v.unknown()),
    v.transform((values): Rows<T> => keepReadable(item, values)),
  );

// The same list inside an answer's field; not a list, or no field, reads as no rows. (An object
// puts a missing field's fallback in place as it is; a default goes through the transform.)
export const rowsField = <T>(item: Shape<T>) =>
  v.optional(
    v.pipe(
      v.fallback(v.array(v.unknown()), []),
      v.transform((values): Rows<T> => keepReadable(item, values)),
    ),
    [],
  );

export const NO_ROWS: Rows<never> = { rows: [], leftOut: 0 };

// What a section says below its rows when it left some out.
export function leftOutText(count: number): string | null {
  if (count <= 0) return null;
  return count === 1
    ? "1 registro ficou de fora porque veio incompleto do servidor."
    : `${count} registros ficaram de fora porque vieram incompletos do servidor.`;
}

export { v };
