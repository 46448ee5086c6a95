// Finance.
import { periodQuery, seg, statementQuery, type Period, type StatementFilter } from "./query";
import { del, get, patch, post, put, type Body } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export interface ProductCostsFile {
  filename: string;
  contentBase64: string;
  // Absent on the first send; the server asks for it when it cannot tell the columns apart.
  columnMapping?: Record<string, unknown>;
  [key: string]: unknown;
}

export const financeApi = {
  financialOverview: (accountId: string, period?: Period) => get(`${account(accountId)}/financial-center${periodQuery(period)}`),
  management: <T = unknown>(accountId: string, period?: Period) => get<T>(`${account(accountId)}/management${periodQuery(period)}`),
  financialDre: (filter: StatementFilter) => get(`${A}/financial/dre${statementQuery(filter)}`),
  financialDreExport: (filter: StatementFilter) => get(`${A}/financial/dre-export${statementQuery(filter)}`),
  dreCoverage: (accountId: string, period?: Period) => get(`${account(accountId)}/dre-coverage${periodQuery(period)}`),
  fixedExpenses: (accountId: string, competencyMonth?: string) =>
    get(`${account(accountId)}/fixed-expenses${competencyMonth ? `?competencyMonth=${encodeURIComponent(competencyMonth)}` : ""}`),
  createFixedExpense: (accountId: string, body: Body) => post(`${account(accountId)}/fixed-expenses`, body),
  updateFixedExpense: (accountId: string, expenseId: string, body: Body) =>
    patch(`${account(accountId)}/fixed-expenses/${seg(expenseId)}`, body),
  deleteFixedExpense: (accountId: string, expenseId: string) => del(`${account(accountId)}/fixed-expenses/${seg(expenseId)}`),
  fixedExpenseAllocation: (accountId: string) => get(`${account(accountId)}/fixed-expense-allocation`),
  setFixedExpenseAllocation: (accountId: string, method: string) =>
    put(`${account(accountId)}/fixed-expense-allocation`, { method }),
  upsertProductCost: (accountId: string, body: Body) => put(`${account(accountId)}/product-costs`, body),
  productCosts: (accountId: string) => get(`${account(accountId)}/product-costs`),
  importProductCostsFile: (accountId: string, file: ProductCostsFile) => post(`${account(accountId)}/product-costs/import-file`, file),
  financialSettings: (accountId: string) => get(`${account(accountId)}/financial-settings`),
  updateFinancialSettings: (accountId: string, body: Body) => put(`${account(accountId)}/financial-settings`, body),
};
