// The documents' keys, as the panel's other clients name them.
export const documentKeys = {
  list: () => ["artifacts"] as const,
  detail: (artifactId: string) => ["artifact", artifactId] as const,
  schedules: () => ["briefing-schedules"] as const,
};
