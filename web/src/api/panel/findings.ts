// Consulting findings and tax-code research.
import { query, seg } from "./query";
import { get, patch, post } from "./request";

const A = "/api/admin";

export const findingsApi = {
  consultingFindings: (accountId: string, status?: string, category?: string) =>
    get(`${A}/findings${query([["accountId", accountId, "always"], ["status", status], ["category", category]])}`),
  updateConsultingFinding: (findingId: string, status: string) => patch(`${A}/findings/${seg(findingId)}`, { status }),
  ncmResearch: (accountId: string, status?: string) => get(`${A}/ncm${query([["accountId", accountId, "always"], ["status", status]])}`),
  reviewNcmResearch: (researchId: string, decision: string, note: string) => post(`${A}/ncm/${seg(researchId)}/review`, { decision, note }),
};
