// Brain vault: the server's encrypted copy of the Brain, one per consultancy. It keeps opaque
// bytes only: the phrase verifier, the numbered versions of each note and of the manifest. A write
// names the version it replaces (`parentVersion`) and is refused with 409 and
// `details.currentVersion` when another came first.
//
// state.brainVaults: consultancy id -> { phraseVerifierBase64, manifests: [encryptedManifestBase64
// by version, from 1], objects: { objectRef: [encryptedContentBase64 by version, from 1] } }
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["brainVault", "GET", "/api/admin/brain-vault"],
  ["ensureBrainVault", "POST", "/api/admin/brain-vault"],
  ["putBrainVaultManifest", "PUT", "/api/admin/brain-vault/manifest"],
  ["brainVaultObject", "GET", "/api/admin/brain-vault/objects/:objectId"],
  ["putBrainVaultObject", "PUT", "/api/admin/brain-vault/objects/:objectId"],
];

export function initialState() {
  return { brainVaults: {} };
}

const vaultOf = (state) => state.brainVaults[state.consultancy.id];
const noVault = () => error(404, "Nenhum Brain online neste workspace.", "brain_vault_not_found");
const isText = (value) => typeof value === "string" && value !== "";
const isVersion = (value) => Number.isInteger(value) && value >= 0;
const versionConflict = (currentVersion) =>
  error(409, "Versão desatualizada: outra gravação chegou antes.", "version_conflict", { currentVersion });

const record = (vault) => ({
  phraseVerifierBase64: vault.phraseVerifierBase64,
  ...(vault.manifests.length > 0 ? { encryptedManifestBase64: vault.manifests.at(-1) } : {}),
  manifestVersion: vault.manifests.length,
});

const objectVersions = (vault, objectId) => (Object.hasOwn(vault.objects, objectId) ? vault.objects[objectId] : []);

export const HANDLERS = {
  brainVault: ({ state }) => {
    const vault = vaultOf(state);
    return vault ? json(200, record(vault)) : noVault();
  },
  // Answers the vault that exists, whatever verifier was sent.
  ensureBrainVault: ({ state, body }) => {
    const existing = vaultOf(state);
    if (existing) return json(200, record(existing));
    if (!isText(body?.phraseVerifierBase64)) return error(400, "Verificador da frase ausente.", "invalid_request");
    const vault = { phraseVerifierBase64: body.phraseVerifierBase64, manifests: [], objects: {} };
    state.brainVaults[state.consultancy.id] = vault;
    return json(201, record(vault));
  },
  putBrainVaultManifest: ({ state, body }) => {
    const vault = vaultOf(state);
    if (!vault) return noVault();
    if (!isText(body?.encryptedManifestBase64) || !isVersion(body?.parentVersion)) {
      return error(400, "Manifesto inválido.", "invalid_request");
    }
    if (body.parentVersion !== vault.manifests.length) return versionConflict(vault.manifests.length);
    vault.manifests.push(body.encryptedManifestBase64);
    return json(200, { manifestVersion: vault.manifests.length });
  },
  // The latest version, or the one `?version=` names.
  brainVaultObject: ({ state, params, query }) => {
    const vault = vaultOf(state);
    if (!vault) return noVault();
    const versions = objectVersions(vault, params.objectId);
    const asked = query.get("version");
    const version = asked === null ? versions.length : Number(asked);
    const found = Number.isInteger(version) && version >= 1 && version <= versions.length;
    if (!found) return error(404, "Objeto não encontrado.", "brain_object_not_found");
    return json(200, { encryptedContentBase64: versions[version - 1], version });
  },
  putBrainVaultObject: ({ state, params, body }) => {
    const vault = vaultOf(state);
    if (!vault) return noVault();
    if (!isText(body?.encryptedContentBase64) || !isVersion(body?.parentVersion)) return error(400, "Objeto inválido.", "invalid_request");
    const versions = objectVersions(vault, params.objectId);
    if (body.parentVersion !== versions.length) return versionConflict(versions.length);
    vault.objects[params.objectId] = [...versions, body.encryptedContentBase64];
    return json(200, { version: versions.length + 1 });
  },
};
