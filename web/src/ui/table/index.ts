export * from "./columns";
export * from "./csv";
export * from "./data-table";
export * from "./edge-fade";
export * from "./export-name";
export * from "./save-csv";
export * from "./sort";
export * from "./value-cells";
