// The share screen's queries, each beside the call it wraps.
import { queryOptions, type QueryClient } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { deviceKey, localDeviceIds } from "./device-keys";
import { brainShareKeys } from "./keys";
import { previewEnvelope, type InboxEnvelope } from "./receive-folder";
import { sendingDevice, type Recipient, type ShareDevice } from "./share-rules";

export interface ShareLink {
  id: string;
  direction: string;
  counterpartyName: string;
  status: string;
  createdAt: string | null;
  acceptedAt: string | null;
  revokedAt: string | null;
}

export interface SharedFolder {
  id: string;
  direction: string;
  counterpartyName: string;
  status: string;
  createdAt: string | null;
  revokedAt: string | null;
}

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

export const devicesQuery = () =>
  queryOptions({ queryKey: brainShareKeys.devices(), queryFn: async () => list<ShareDevice>(await panelApi.brainShareDevices()) });

// Read after the server's list, so a device registered a moment ago counts.
export const sendingDeviceQuery = (queryClient: QueryClient) =>
  queryOptions({
    queryKey: brainShareKeys.sendingDevice(),
    queryFn: async () => {
      const [devices, local] = await Promise.all([queryClient.fetchQuery(devicesQuery()), localDeviceIds()]);
      return { device: sendingDevice(devices, local) };
    },
    retry: false,
  });

export const linksQuery = () => queryOptions({ queryKey: brainShareKeys.links(), queryFn: async () => list<ShareLink>(await panelApi.brainShareLinks()) });

export const recipientsQuery = () =>
  queryOptions({ queryKey: brainShareKeys.recipients(), queryFn: async () => list<Recipient>(await panelApi.brainShareRecipients()) });

export const foldersQuery = () => queryOptions({ queryKey: brainShareKeys.folders(), queryFn: async () => list<SharedFolder>(await panelApi.brainShareFolders()) });

export const inboxQuery = () => queryOptions({ queryKey: brainShareKeys.inbox(), queryFn: async () => list<InboxEnvelope>(await panelApi.brainShareInbox()) });

// A failure to open is an answer about this envelope, not a hiccup: it is not asked again, and
// the opened key stays in memory only.
export const previewQuery = (envelope: InboxEnvelope) =>
  queryOptions({
    queryKey: brainShareKeys.preview(envelope.envelopeId),
    queryFn: () => previewEnvelope(envelope, panelApi, deviceKey),
    retry: false,
    staleTime: Infinity,
  });
