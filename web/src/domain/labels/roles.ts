// A member's role in the consultancy, as the team and account screens name it.
const ROLE_LABELS: Record<string, string> = { owner: "Proprietário", admin: "Administrador", consultant: "Consultor", viewer: "Somente leitura" };

export const roleLabel = (role: string | null | undefined): string => (role && Object.hasOwn(ROLE_LABELS, role) ? ROLE_LABELS[role] : (role ?? "—"));
