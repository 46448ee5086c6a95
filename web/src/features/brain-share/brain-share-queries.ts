// The share screen's queries, each beside the call it wraps and the shape its answer is read with.
import { queryOptions, type QueryClient } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { deviceKey, localDeviceIds } from "./device-keys";
import { brainShareKeys } from "./keys";
import { previewEnvelope } from "./receive-folder";
import { DevicesAnswer, FoldersAnswer, InboxAnswer, LinksAnswer, RecipientsAnswer, type InboxEnvelope } from "./share-answers";
import { sendingDevice } from "./share-rules";

export type { ShareLink, SharedFolder } from "./share-answers";

export const devicesQuery = () =>
  queryOptions({ queryKey: brainShareKeys.devices(), queryFn: () => panelApi.brainShareDevices().then(reads(DevicesAnswer)) });

// Read after the server's list, so a device registered a moment ago counts.
export const sendingDeviceQuery = (queryClient: QueryClient) =>
  queryOptions({
    queryKey: brainShareKeys.sendingDevice(),
    queryFn: async () => {
      const [devices, local] = await Promise.all([queryClient.fetchQuery(devicesQuery()), localDeviceIds()]);
      return { device: sendingDevice(devices.rows, local) };
    },
    retry: false,
  });

export const linksQuery = () => queryOptions({ queryKey: brainShareKeys.links(), queryFn: () => panelApi.brainShareLinks().then(reads(LinksAnswer)) });

export const recipientsQuery = () =>
  queryOptions({ queryKey: brainShareKeys.recipients(), queryFn: () => panelApi.brainShareRecipients().then(reads(RecipientsAnswer)) });

export const foldersQuery = () => queryOptions({ queryKey: brainShareKeys.folders(), queryFn: () => panelApi.brainShareFolders().then(reads(FoldersAnswer)) });

export const inboxQuery = () => queryOptions({ queryKey: brainShareKeys.inbox(), queryFn: () => panelApi.brainShareInbox().then(reads(InboxAnswer)) });

// A failure to open is an answer about this envelope, not a hiccup: it is not asked again, and
// the opened key stays in memory only.
export const previewQuery = (envelope: InboxEnvelope) =>
  queryOptions({
    queryKey: brainShareKeys.preview(envelope.envelopeId),
    queryFn: () => previewEnvelope(envelope, panelApi, deviceKey),
    retry: false,
    staleTime: Infinity,
  });
