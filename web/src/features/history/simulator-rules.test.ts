import { describe, expect, it } from "vitest";
import { joinWithAnd, missingInputsSentence, readField, readSimulatorForm, simulationBody, volumeText, coverageDaysText } from "./simulator-rules";

const price = { label: "Preço de venda", kind: "currency" } as const;
const fee = { label: "Tarifa de venda (%)", kind: "percent" } as const;
const NUMBER = (label: string) => ({ kind: "error", message: `${label}: informe um número (use vírgula para centavos).` });

describe("reading a typed number", () => {
  it.each([
    ["", { kind: "absent" }],
    ["   ", { kind: "absent" }],
    ["12,5", { kind: "number", value: 12.5 }],
    [" 1 500 ", { kind: "number", value: 1500 }],
    ["1.500", { kind: "number", value: 1500 }],
    ["1.234,56", { kind: "number", value: 1234.56 }],
    ["12.5", { kind: "number", value: 12.5 }],
    ["0", { kind: "number", value: 0 }],
    ["-3", NUMBER("Preço de venda")],
    ["+3", NUMBER("Preço de venda")],
    ["- 3", NUMBER("Preço de venda")],
    ["1,2,3", NUMBER("Preço de venda")],
    ["1.2.3", NUMBER("Preço de venda")],
    [",5", NUMBER("Preço de venda")],
    ["5,", NUMBER("Preço de venda")],
    ["R$ 10", NUMBER("Preço de venda")],
    ["1e3", NUMBER("Preço de venda")],
  ])("%j", (text, expected) => {
    expect(readField(price, text)).toEqual(expected);
  });

  it.each([
    ["100", { kind: "number", value: 100 }],
    ["100,0", { kind: "number", value: 100 }],
    ["100,01", { kind: "error", message: "Tarifa de venda (%): o Mercado Livre não aceita percentual acima de 100." }],
    ["101", { kind: "error", message: "Tarifa de venda (%): o Mercado Livre não aceita percentual acima de 100." }],
  ])("a percent of %j", (text, expected) => {
    expect(readField(fee, text)).toEqual(expected);
  });

  it("a currency above 100 is no percent", () => {
    expect(readField(price, "101")).toEqual({ kind: "number", value: 101 });
  });
});

describe("the simulator form", () => {
  it("sends only the typed numbers and names the needed fields left empty", () => {
    const form = readSimulatorForm({ price: "12,5", units: "30", shippingCostPerUnit: "", currentStock: " " });
    expect(form.errors).toEqual([]);
    expect(form.missing).toEqual(["Custo unitário", "Tarifa de venda (%)", "Imposto (%)"]);
    expect(simulationBody("price", form)).toEqual({ simulationType: "price", price: 12.5, units: 30 });
  });

  it("lists every unreadable field in the form's order", () => {
    const form = readSimulatorForm({ taxPercent: "150", price: "-3", leadTimeDays: "dez" });
    expect(form.errors).toEqual([
      "Preço de venda: informe um número (use vírgula para centavos).",
      "Imposto (%): o Mercado Livre não aceita percentual acima de 100.",
      "Prazo de reposição (dias): informe um número (use vírgula para centavos).",
    ]);
    expect(form.missing).toEqual(["Unidades no período", "Custo unitário", "Tarifa de venda (%)"]);
  });
});

describe("the answer", () => {
  it.each([
    [[], ""],
    [["a"], "a"],
    [["a", "b"], "a e b"],
    [["a", "b", "c"], "a, b e c"],
  ])("joins %j", (names, expected) => {
    expect(joinWithAnd(names)).toBe(expected);
  });

  it("names the missing inputs, unknown keys as they came", () => {
    expect(missingInputsSentence(["price", "units"])).toBe("Nenhum cenário pôde ser calculado: falta preço de venda e unidades no período.");
    expect(missingInputsSentence(["unitCost", "saleFeePercent", "taxPercent", "freight"])).toBe(
      "Nenhum cenário pôde ser calculado: falta custo unitário, tarifa de venda, imposto e freight.",
    );
  });

  it("reads the volume and the days of stock", () => {
    expect(volumeText(0.8)).toBe("80% do volume");
    expect(volumeText(1.155)).toBe("116% do volume");
    expect(coverageDaysText(12.345)).toBe("12,35 dias");
    expect(coverageDaysText(null)).toBe("Informe estoque atual e unidades por dia para calcular quantos dias o estoque aguenta.");
  });
});
