// Brain vault: the encrypted copy of the Brain kept by the server.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["brainVault", "GET", "/api/admin/brain-vault"],
  ["ensureBrainVault", "POST", "/api/admin/brain-vault"],
  ["putBrainVaultManifest", "PUT", "/api/admin/brain-vault/manifest"],
  ["brainVaultObject", "GET", "/api/admin/brain-vault/objects/:objectId"],
  ["putBrainVaultObject", "PUT", "/api/admin/brain-vault/objects/:objectId"],
];
