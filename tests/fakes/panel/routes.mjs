// Every route of the panel API that the page names, gathered from the domain modules
// (domains.mjs describes the entries).
import * as DOMAINS from "./domains.mjs";

export const ROUTES = Object.values(DOMAINS).flatMap((domain) => domain.ROUTES);
