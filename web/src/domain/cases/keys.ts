// The decision cases' keys. The lists keep the panel's names: status, priority, account (or "all")
// and the proposal filter; every write refreshes them all by the first element.
export const caseKeys = {
  lists: () => ["decision-cases"] as const,
  list: (status: string, priority: string, accountId: string | undefined, proposal = "todos") =>
    ["decision-cases", status, priority, accountId ?? "all", proposal] as const,
  detail: (caseId: string) => ["decision-case", caseId] as const,
};
