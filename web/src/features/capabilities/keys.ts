// The catalogue's key, as the panel names it.
export const capabilityKeys = {
  catalog: () => ["capability-catalog"] as const,
};
