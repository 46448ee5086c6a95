// Brain vault: the encrypted copy of the Brain kept by the server.
import { query, seg } from "./query";
import { get, post, put, type Body } from "./request";

const V = "/api/admin/brain-vault";

export const brainVaultApi = {
  brainVault: () => get(V),
  ensureBrainVault: (body: { phraseVerifierBase64: string; [key: string]: unknown }) => post(V, body),
  putBrainVaultManifest: (body: Body) => put(`${V}/manifest`, body),
  brainVaultObject: (objectId: string, version?: string | number) =>
    get(`${V}/objects/${seg(objectId)}${query([["version", version]])}`),
  putBrainVaultObject: (objectId: string, body: Body) => put(`${V}/objects/${seg(objectId)}`, body),
};
