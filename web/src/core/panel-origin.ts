// The panel's server. Every sign-in call names it as `server` (the program refuses any other), and
// the pages that open in the system browser (password recovery, legal texts) live on it.
export const PANEL_ORIGIN = "https://app.quorvane.com.br";

export const panelPage = (path: string) => `${PANEL_ORIGIN}${path}`;
