// The device credential a Brain is installed with.
import { json } from "../common.mjs";

export const ROUTES = [
  ["provisionBrainDevice", "POST", "/api/admin/brain-devices/provision"],
];

export const HANDLERS = {
  // The credential names the Brain's owner: the stand-in Brain companion reads its profile.
  provisionBrainDevice: ({ state, who, body, newId, newToken }) =>
    json(200, {
      deviceName: typeof body?.deviceName === "string" ? body.deviceName : null,
      deviceToken: newToken(),
      profile: {
        installationId: newId("inst"),
        consultancyId: state.consultancy.id,
        profileId: `perfil-${who.user.id}`,
        userId: who.user.id,
        username: who.user.username,
        displayName: who.user.displayName,
        consultancyName: state.consultancy.name,
        consultancySlug: state.consultancy.slug,
        channel: "stable",
      },
    }),
};
