// The share's keys, as the panel's other clients name them; the sending device hangs under the
// devices, so a change of the devices refreshes it too.
export const brainShareKeys = {
  devices: () => ["brain-share-devices"] as const,
  sendingDevice: () => ["brain-share-devices", "local-send-device"] as const,
  links: () => ["brain-share-links"] as const,
  recipients: () => ["brain-share-recipients"] as const,
  folders: () => ["brain-share-folders"] as const,
  inbox: () => ["brain-share-inbox"] as const,
  preview: (envelopeId: string) => ["brain-share-inbox-preview", envelopeId] as const,
};
