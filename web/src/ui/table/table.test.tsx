import { renderToStaticMarkup } from "react-dom/server";
import { MemoryRouter } from "react-router";
import { describe, expect, it } from "vitest";
import { csvText, type Column } from "./columns";
import { DataTable, type DataTableProps } from "./data-table";
import { csvField } from "./csv";
import { edgeFade } from "./edge-fade";
import { exportFileName, extractionStamp } from "./export-name";
import { compareSortValues, nextSort, sortRows, type SortValue } from "./sort";
import { ListingIdentityCell, MeasuredValueCell, measuredValueFontSize } from "./value-cells";

describe("sorting", () => {
  const sortBy = (values: SortValue[], direction: "asc" | "desc") =>
    sortRows(values.map((value, i) => ({ value, i })), { key: "v", direction }, () => (row) => row.value).map((row) => row.value);

  const cases: [string, SortValue[], "asc" | "desc", SortValue[]][] = [
    ["numbers ascending, null last", [10, null, 2], "asc", [2, 10, null]],
    ["numbers descending, null still last", [10, null, 2], "desc", [10, 2, null]],
    ["undefined counts as null", [undefined, 1, null, 0], "asc", [0, 1, undefined, null]],
    ["digit runs by value", ["Item 10", "Item 2", "item 1"], "asc", ["item 1", "Item 2", "Item 10"]],
    ["accents and case ignored, ties keep their order", ["ação", "Acao", "abc"], "asc", ["abc", "ação", "Acao"]],
    ["Brazilian collation", ["Érica", "Eduardo", "Zé", "ana"], "desc", ["Zé", "Érica", "Eduardo", "ana"]],
    ["a number against a text compares as text", [10, "9", "a"], "asc", ["9", 10, "a"]],
  ];
  it.each(cases)("%s", (_name, values, direction, expected) => {
    expect(sortBy(values, direction)).toEqual(expected);
  });

  it("compares ação and acao as equal", () => {
    expect(compareSortValues("ação", "acao", "asc")).toBe(0);
  });

  it("keeps the given order without a sort or without the column's sort", () => {
    const rows = [{ v: 3 }, { v: 1 }, { v: 2 }];
    expect(sortRows(rows, null, () => (row) => row.v)).toEqual(rows);
    expect(sortRows(rows, { key: "x", direction: "asc" }, () => undefined)).toEqual(rows);
  });

  it("turns the same column around and starts another ascending", () => {
    expect(nextSort(null, "a")).toEqual({ key: "a", direction: "asc" });
    expect(nextSort({ key: "a", direction: "asc" }, "a")).toEqual({ key: "a", direction: "desc" });
    expect(nextSort({ key: "a", direction: "desc" }, "a")).toEqual({ key: "a", direction: "asc" });
    expect(nextSort({ key: "a", direction: "desc" }, "b")).toEqual({ key: "b", direction: "asc" });
  });
});

describe("the table's sort", () => {
  const columns: Column<{ name: string; n: number }>[] = [
    { key: "name", header: "Nome", cell: (row) => row.name, sort: (row) => row.name },
    { key: "n", header: "Valor", cell: (row) => String(row.n), sort: (row) => row.n },
  ];
  const rows = [
    { name: "b", n: 2 },
    { name: "c", n: 3 },
    { name: "a", n: 1 },
  ];
  const drawn = (props: Partial<DataTableProps<{ name: string; n: number }>>) => {
    const html = renderToStaticMarkup(<DataTable columns={columns} rows={rows} rowKey={(row) => row.name} emptyState={{ title: "Nada" }} {...props} />);
    return { names: [...html.matchAll(/<td[^>]*>([abc])<\/td>/g)].map((m) => m[1]), sorts: [...html.matchAll(/aria-sort="(\w+)"/g)].map((m) => m[1]) };
  };

  it("sorts by itself from its first sort, and leaves rows as given when the owner holds the sort", () => {
    expect(drawn({ initialSort: { key: "n", direction: "desc" } })).toEqual({ names: ["c", "b", "a"], sorts: ["none", "descending"] });
    expect(drawn({ sort: { key: "n", direction: "desc" }, onSortChange: () => {} })).toEqual({ names: ["b", "c", "a"], sorts: ["none", "descending"] });
    expect(drawn({ sort: null, onSortChange: () => {} })).toEqual({ names: ["b", "c", "a"], sorts: ["none", "none"] });
  });
});

describe("CSV", () => {
  const fields: [string, Parameters<typeof csvField>[0], string][] = [
    ["plain text", "abc", "abc"],
    ["null", null, ""],
    ["undefined", undefined, ""],
    ["number as written", 12.5, "12.5"],
    ["a negative number stays a number", -3, "-3"],
    ["semicolon is quoted", "a;b", '"a;b"'],
    ["double quote doubled", 'diz "oi"', '"diz ""oi"""'],
    ["line feed quoted", "a\nb", '"a\nb"'],
    ["carriage return quoted", "a\rb", '"a\rb"'],
    ["formula with =", "=SUM(A1:A2)", "'=SUM(A1:A2)"],
    ["formula with +", "+55 11", "'+55 11"],
    ["formula with -", "-2+3", "'-2+3"],
    ["formula with @", "@cmd", "'@cmd"],
    ["formula guard then quoting", '=HYPERLINK("x";"y")', `"'=HYPERLINK(""x"";""y"")"`],
    ["a sign later in the text is kept", "a=b", "a=b"],
    ["boolean", true, "true"],
  ];
  it.each(fields)("field: %s", (_name, value, expected) => {
    expect(csvField(value)).toBe(expected);
  });

  interface Row {
    name: string;
    qty: number | null;
  }
  const columns: Column<Row>[] = [
    { key: "name", header: "Nome", cell: (r) => r.name, sort: (r) => r.name },
    { key: "qty", header: <span>Qtd</span>, cell: (r) => r.qty, exportValue: (r) => r.qty },
    { key: "view", header: "Ver", cell: () => "→" },
  ];

  it("writes the mark, the header and one CR LF line per row, only exportable columns", () => {
    expect(csvText(columns, [{ name: "Ação; já", qty: 2 }, { name: "b", qty: null }])).toBe('\uFEFFNome;\r\n"Ação; já";2\r\nb;\r\n');
    expect(csvText(columns, [])).toBe("\uFEFFNome;\r\n");
  });
});

describe("export file name", () => {
  const cases: [string, (string | null | undefined)[], string | undefined, string][] = [
    ["screen, account and stamp", ["vendas", "Loja Ação", extractionStamp(new Date(2026, 2, 5))], undefined, "vendas-loja-acao-extraido-2026-03-05.csv"],
    ["blank parts are dropped", ["  ", "Pedidos", "", null, "Ç&Ü  Co."], undefined, "pedidos-c-u-co.csv"],
    ["all blanks or symbols", [" ", "!!!", "—"], undefined, "exportacao.csv"],
    ["no parts", [], undefined, "exportacao.csv"],
    ["another extension", ["Relatório Mensal"], "xlsx", "relatorio-mensal.xlsx"],
  ];
  it.each(cases)("%s", (_name, parts, extension, expected) => {
    expect(exportFileName(parts, extension)).toBe(expected);
  });

  it("stamps with the local date", () => {
    expect(extractionStamp(new Date(2026, 0, 9, 23, 59))).toBe("extraido-2026-01-09");
  });
});

describe("edge fade", () => {
  const cases: [string, { scrollWidth: number; clientWidth: number; scrollLeft: number }, ReturnType<typeof edgeFade>][] = [
    ["everything fits", { scrollWidth: 500, clientWidth: 500, scrollLeft: 0 }, null],
    ["one pixel over is still fitting", { scrollWidth: 501, clientWidth: 500, scrollLeft: 0 }, null],
    ["more to the right at the start", { scrollWidth: 800, clientWidth: 500, scrollLeft: 0 }, "direita"],
    ["both in the middle", { scrollWidth: 800, clientWidth: 500, scrollLeft: 150 }, "ambas"],
    ["more to the left at the end", { scrollWidth: 800, clientWidth: 500, scrollLeft: 300 }, "esquerda"],
    ["within a pixel of the end", { scrollWidth: 800, clientWidth: 500, scrollLeft: 299.5 }, "esquerda"],
    ["within a pixel of the start", { scrollWidth: 800, clientWidth: 500, scrollLeft: 1 }, "direita"],
  ];
  it.each(cases)("%s", (_name, box, expected) => {
    expect(edgeFade(box)).toBe(expected);
  });
});

describe("value cells", () => {
  it.each([
    ["13 characters", "R$ 1.234,5678", 26],
    ["14 characters", "R$ 12.345,6789", 20],
    ["17 characters", "R$ 1.234.567,8901", 20],
    ["18 characters", "R$ 12.345.678,9012", 16],
  ])("type size for %s", (_name, text, size) => {
    expect(text).toHaveLength(Number(_name.split(" ")[0]));
    expect(measuredValueFontSize(text)).toBe(size);
  });

  const render = (node: React.ReactNode) => renderToStaticMarkup(<MemoryRouter>{node}</MemoryRouter>);

  it("shows an exact value, an 'at least' value and an unmeasured one", () => {
    expect(render(<MeasuredValueCell measure={{ tipo: "exato", valor: 1234.5 }} format="dinheiro" />)).toMatch(
      /data-value-size="26"[^>]*style="font-size:26px">R\$\u00a01\.234,50</,
    );
    const atLeast = render(<MeasuredValueCell measure={{ tipo: "peloMenos", valor: 200, motivo: "lista cheia" }} format="contagem" />);
    expect(atLeast).toContain("pelo menos</span>");
    expect(atLeast).toContain(">200</span>");
    const ratio = render(<MeasuredValueCell measure={{ tipo: "exato", valor: 3 }} format="razao" />);
    expect(ratio).toContain(">3x</span>");
    const none = render(<MeasuredValueCell measure={{ tipo: "naoMedido", motivo: "sem leitura" }} format="dinheiro" />);
    expect(none).toContain(">não medido</span>");
    expect(none).not.toContain("0");
  });

  it("draws a listing with its title, id and SKU, or the id alone, and links it when asked", () => {
    const full = render(<ListingIdentityCell itemId="MLB1" title="Camiseta" sellerSku="SK-9" thumbnailUrl=" https://img/x.jpg " linkToListing />);
    expect(full).toContain('href="/anuncios?itemId=MLB1"');
    expect(full).toContain('aria-label="Abrir Camiseta em Anúncios"');
    expect(full).toContain('src="https://img/x.jpg"');
    expect(full).toContain('loading="lazy"');
    expect(full).toContain(">MLB1 · SKU SK-9<");
    const bare = render(<ListingIdentityCell itemId="MLB2" title="  " thumbnailUrl="  " />);
    expect(bare).toContain('data-thumbnail="icon"');
    expect(bare).not.toContain("href=");
    expect(bare).toContain(">MLB2<");
  });
});
