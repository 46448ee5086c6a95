// The case screen's address.
export const casePath = (caseId: string) => `/decisoes/${encodeURIComponent(caseId)}`;
