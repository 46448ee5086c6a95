import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import { QueryState, queryViewState, type QueryLike } from "./query-state";

describe("a query's state", () => {
  it.each([
    ["loading wins over an old error", true, new Error("x"), [1], "loading"],
    ["a failure", false, new ApiError("Falhou."), undefined, "error"],
    ["a failure with old data still shows the failure", false, new ApiError("Falhou."), [1], "error"],
    ["nothing came", false, null, undefined, "empty"],
    ["an empty list", false, null, [], "empty"],
    ["zero is data", false, null, 0, "ready"],
    ["a record", false, null, { total: 0 }, "ready"],
  ])("%s", (_name, loading, error, data, expected) => {
    expect(queryViewState(loading, error, data)).toBe(expected);
  });

  it("asks the screen what else counts as empty", () => {
    const noRows = (page: { rows: unknown[] }) => page.rows.length === 0;
    expect(queryViewState(false, null, { rows: [] }, noRows)).toBe("empty");
    expect(queryViewState(false, null, { rows: [1] }, noRows)).toBe("ready");
  });

  it.each([
    ["an empty list the screen draws itself", [], () => false, "ready"],
    ["an empty list the screen calls empty", [], (list: unknown[]) => list.length === 0, "empty"],
    ["a full list the screen calls empty", [1], () => true, "empty"],
    ["absent data, whatever the screen says", undefined, () => false, "empty"],
    ["null data, whatever the screen says", null, () => false, "empty"],
  ] as const)("the screen's own rule decides: %s", (_name, data, isEmpty, expected) => {
    expect(queryViewState(false, null, data, isEmpty as (data: never) => boolean)).toBe(expected);
  });

  it("lets a screen's own empty text win over the generic block for an empty list", () => {
    const html = renderToStaticMarkup(
      <QueryState query={{ isPending: false, error: null, data: [] as string[] }} emptyTitle="" isEmpty={() => false}>
        {(rows) => (rows.length === 0 ? <p data-own-empty="">Nenhuma divergência em aberto</p> : null)}
      </QueryState>,
    );
    expect(html).toBe('<p data-own-empty="">Nenhuma divergência em aberto</p>');
  });

  const view = <T,>(query: QueryLike<T>) =>
    renderToStaticMarkup(
      <QueryState query={query} emptyTitle="Nenhum pedido" emptyDescription="Sem pedidos no período.">
        {(rows: T) => <p data-ready="">{JSON.stringify(rows)}</p>}
      </QueryState>,
    );

  it("draws the loading line, the failure's text, the empty block or the data", () => {
    expect(view({ isPending: true, error: null, data: undefined })).toContain("Carregando…");
    const failed = view({ isPending: false, error: new ApiError("Conta sem permissão.", { status: 403, code: "forbidden" }), data: undefined });
    expect(failed).toContain("Conta sem permissão.");
    expect(failed).toContain("403 · forbidden");
    const empty = view({ isPending: false, error: null, data: [] });
    expect(empty).toContain("Nenhum pedido");
    expect(empty).toContain("Sem pedidos no período.");
    expect(view({ isPending: false, error: null, data: [{ id: 1 }] })).toContain('<p data-ready="">[{&quot;id&quot;:1}]</p>');
  });
});
