// Consulting findings and tax-code research.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["consultingFindings", "GET", "/api/admin/findings"],
  ["updateConsultingFinding", "PATCH", "/api/admin/findings/:findingId"],
  ["ncmResearch", "GET", "/api/admin/ncm"],
  ["reviewNcmResearch", "POST", "/api/admin/ncm/:researchId/review"],
];
