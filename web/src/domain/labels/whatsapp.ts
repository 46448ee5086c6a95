// WhatsApp pairings.
import { dateTimeText } from "./date-time";
import { isText, labelOf, type Label, type LabelTable } from "./tone";

const PAIRING_STATUS: LabelTable = {
  pending: { label: "Pendente", tone: "warning" },
  paired: { label: "Pareado", tone: "positive" },
  revoked: { label: "Revogado", tone: "negative" },
};

export interface Pairing {
  status: string;
  phoneHint?: string | null;
  pairedAt?: string | null;
  createdAt?: string | null;
}

export const pairingStatus = (status: string): Label => labelOf(PAIRING_STATUS, status);
export const phoneHintText = (pairing: Pairing) => (isText(pairing.phoneHint) ? pairing.phoneHint : "—");
// When it was paired, else when it was asked for.
export const pairingDateText = (pairing: Pairing) =>
  dateTimeText(isText(pairing.pairedAt) ? pairing.pairedAt : pairing.createdAt) ?? "—";
export const canRevokePairing = (pairing: Pairing) => pairing.status !== "revoked";
