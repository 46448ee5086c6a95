// The share's keys: one ECDH P-256 pair per device, whose private half never leaves this
// browser's storage; a fresh AES-GCM folder key per send, wrapped once per recipient device
// through an ephemeral ECDH agreement, HKDF-SHA-256 and AES-GCM. Every payload has the vault's form.
import { decryptVaultPayload, encryptVaultPayload, sha256Hex, utf8Bytes } from "@/domain/brain-vault/payload";

// Fixed for the whole system: a device of any version derives the same wrapping key.
const HKDF_INFO = new Uint8Array(utf8Bytes("quorvane-brain-share/folder-key-wrap/p256v1"));
const FOLDER_HASH_PREFIX = "quorvane-brain-share-folder-v1|";

const ECDH = { name: "ECDH", namedCurve: "P-256" } as const;
const AES_GCM = { name: "AES-GCM", length: 256 } as const;

export interface DeviceKeyPair {
  privateKey: CryptoKey;
  publicKeyJwk: JsonWebKey;
}

export async function newDeviceKeyPair(): Promise<DeviceKeyPair> {
  const pair = await crypto.subtle.generateKey(ECDH, false, ["deriveKey", "deriveBits"]);
  return { privateKey: pair.privateKey, publicKeyJwk: await crypto.subtle.exportKey("jwk", pair.publicKey) };
}

export const newFolderKey = (): Promise<CryptoKey> => crypto.subtle.generateKey(AES_GCM, true, ["encrypt", "decrypt"]);

async function wrappingKey(privateKey: CryptoKey, publicKeyJwk: JsonWebKey, usage: "encrypt" | "decrypt"): Promise<CryptoKey> {
  const publicKey = await crypto.subtle.importKey("jwk", publicKeyJwk, ECDH, false, []);
  const shared = await crypto.subtle.deriveBits({ name: "ECDH", public: publicKey }, privateKey, 256);
  const material = await crypto.subtle.importKey("raw", shared, "HKDF", false, ["deriveKey"]);
  return crypto.subtle.deriveKey({ name: "HKDF", hash: "SHA-256", salt: new Uint8Array(0), info: HKDF_INFO }, material, AES_GCM, false, [usage]);
}

export interface WrappedFolderKey {
  encryptedFolderKey: Uint8Array;
  ephemeralPublicKeyJwk: JsonWebKey;
}

export async function wrapFolderKey(folderKey: CryptoKey, devicePublicKeyJwk: JsonWebKey): Promise<WrappedFolderKey> {
  const ephemeral = await crypto.subtle.generateKey(ECDH, false, ["deriveBits"]);
  const key = await wrappingKey(ephemeral.privateKey, devicePublicKeyJwk, "encrypt");
  const raw = new Uint8Array(await crypto.subtle.exportKey("raw", folderKey));
  return {
    encryptedFolderKey: await encryptVaultPayload(key, raw),
    ephemeralPublicKeyJwk: await crypto.subtle.exportKey("jwk", ephemeral.publicKey),
  };
}

// Rejects when the envelope was not made for this private key or was altered.
export async function unwrapFolderKey(devicePrivateKey: CryptoKey, ephemeralPublicKeyJwk: JsonWebKey, encryptedFolderKey: Uint8Array): Promise<CryptoKey> {
  const key = await wrappingKey(devicePrivateKey, ephemeralPublicKeyJwk, "decrypt");
  const raw = await decryptVaultPayload(key, encryptedFolderKey);
  return crypto.subtle.importKey("raw", raw as Uint8Array<ArrayBuffer>, AES_GCM, false, ["decrypt"]);
}

// What the server keeps instead of the folder's name: it can tell two sends of one folder apart
// from others without learning the name.
export const folderPathHash = (folderName: string): string => sha256Hex(FOLDER_HASH_PREFIX + folderName);
