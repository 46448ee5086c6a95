// The proposal queue's keys, shared by the navigation badge and the screens that act on proposals.
export const proposalKeys = {
  all: () => ["proposals"] as const,
  pending: () => ["proposals", "pending"] as const,
};
