// The case screen's own key; the case itself and the lists are the cases domain's.
export const caseScreenKeys = {
  platformUsers: () => ["platform-users"] as const,
};
