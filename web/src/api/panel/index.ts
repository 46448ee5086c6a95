// The panel API client: every call a screen makes to the panel's server, by name.
import { accountsApi } from "./accounts";
import { adsApi } from "./ads";
import { billingApi } from "./billing";
import { brainShareApi } from "./brain-share";
import { brainVaultApi } from "./brain-vault";
import { chatApi } from "./chat";
import { connectionApi } from "./connection";
import { decisionCasesApi } from "./decision-cases";
import { desktopLocalApi } from "./desktop-local";
import { documentsApi } from "./documents";
import { erpApi } from "./erp";
import { financeApi } from "./finance";
import { findingsApi } from "./findings";
import { identityApi } from "./identity";
import { listingsApi } from "./listings";
import { promotionsApi } from "./promotions";
import { proposalsApi } from "./proposals";
import { salesApi } from "./sales";
import { serviceApi } from "./service";
import { sessionApi } from "./session";
import { signalsApi } from "./signals";
import { stockApi } from "./stock";
import { usersApi } from "./users";
import { whatsappApi } from "./whatsapp";

export const panelApi = {
  ...identityApi,
  ...accountsApi,
  ...listingsApi,
  ...financeApi,
  ...adsApi,
  ...promotionsApi,
  ...stockApi,
  ...whatsappApi,
  ...connectionApi,
  ...usersApi,
  ...brainShareApi,
  ...brainVaultApi,
  ...chatApi,
  ...billingApi,
  ...desktopLocalApi,
  ...documentsApi,
  ...proposalsApi,
  ...signalsApi,
  ...findingsApi,
  ...erpApi,
  ...decisionCasesApi,
  ...serviceApi,
  ...salesApi,
  ...sessionApi,
};

export type PanelApi = typeof panelApi;

export { agentKeysApi } from "./agent-keys";
