import { describe, expect, it } from "vitest";
import { pickerRowDetail, pickerRowTitle, pickerSearchText, pickerView, type PickerListing } from "./listing-picker-rules";

const chair: PickerListing = { itemId: "MLB1", title: "  Cadeira  ", sellerSku: "CAD-1", status: "active", availableQuantity: 12, unitCost: 320.5 };

describe("the listing picker", () => {
  it.each([
    ["a", null],
    ["  a  ", null],
    ["ab", "ab"],
    ["  mlb 1 ", "mlb 1"],
    ["https://x.com/MLB-1?a=1&b=2", "https://x.com/MLB-1?a=1&b=2"],
  ])("searches %j as %j", (text, expected) => {
    expect(pickerSearchText(text)).toBe(expected);
  });

  it("shows a row's title, id, SKU, status, stock and cost", () => {
    expect(pickerRowTitle(chair)).toBe("Cadeira");
    expect(pickerRowDetail(chair)).toBe("MLB1 · SKU CAD-1 · Ativo · 12 un. · R$\u00a0320,50");
    const bare: PickerListing = { itemId: "MLB2", title: " ", sellerSku: null, status: "frozen", availableQuantity: 0, unitCost: null };
    expect(pickerRowTitle(bare)).toBe("MLB2");
    expect(pickerRowDetail(bare)).toBe("MLB2 · sem SKU · frozen · 0 un. · sem custo cadastrado");
  });

  it("tells searching, failure, nothing found and everything already chosen apart", () => {
    const idle = { pending: false, error: null, listings: [chair] };
    expect(pickerView(null, idle, [])).toEqual({ kind: "nothing" });
    expect(pickerView("ca", { pending: true, error: null, listings: undefined }, [])).toEqual({ kind: "searching" });
    expect(pickerView("ca", { pending: false, error: "Falhou.", listings: undefined }, [])).toEqual({ kind: "error", message: "Falhou." });
    expect(pickerView("ca", { pending: false, error: null, listings: [] }, [])).toEqual({ kind: "message", text: "Nenhum anúncio encontrado." });
    expect(pickerView("ca", idle, ["MLB1"])).toEqual({ kind: "message", text: "Todos os anúncios encontrados já foram escolhidos." });
    expect(pickerView("ca", idle, [])).toEqual({ kind: "rows", rows: [chair] });
  });
});
