// Devices, links between consultancies and shared folders of Brain Share.
import { labelOf, type Label, type LabelTable } from "./tone";

const DEVICE_STATUS: LabelTable = {
  active: { label: "Ativo", tone: "positive" },
  revoked: { label: "Revogado", tone: "negative" },
};

const LINK_STATUS: LabelTable = {
  proposto: { label: "Proposto", tone: "warning" },
  aceito: { label: "Aceito", tone: "positive" },
  revogado: { label: "Revogado", tone: "negative" },
};

const LINK_DIRECTION: Record<string, string> = {
  proposed_by_me: "Proposto por mim",
  proposed_to_me: "Recebido de",
};

const FOLDER_STATUS: LabelTable = {
  active: { label: "Ativa", tone: "positive" },
  revoked: { label: "Revogada", tone: "negative" },
};

export const deviceStatus = (status: string): Label => labelOf(DEVICE_STATUS, status);
export const isDeviceUsable = (device: { status: string }) => device.status !== "revoked";

export const linkStatus = (status: string): Label => labelOf(LINK_STATUS, status);
export const linkDirection = (direction: string): string => Object.hasOwn(LINK_DIRECTION, direction) ? LINK_DIRECTION[direction] : direction;
export const isLinkLive = (link: { status: string }) => link.status === "proposto" || link.status === "aceito";
export const canAcceptLink = (link: { direction: string; status: string }) =>
  link.direction === "proposed_to_me" && link.status === "proposto";

export const folderStatus = (status: string): Label => labelOf(FOLDER_STATUS, status);
export function folderDirectionSentence(direction: string, name: string): string {
  return direction === "sent" ? `Você compartilha com ${name}` : `${name} compartilha com você`;
}
export const canRevokeFolder = (folder: { direction: string; status: string }) =>
  folder.direction === "sent" && folder.status === "active";

// Brain Share, and the other owner actions that say so, are managed by these roles only.
export const canManage = (role: string | undefined) => role === "owner" || role === "admin";
