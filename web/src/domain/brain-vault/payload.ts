// The vault's encrypted payload: a 12-byte nonce followed by the AES-GCM output (ciphertext and its
// 16-byte tag), no additional data; Base64 (standard alphabet, padded) wherever it travels in JSON.
// Every device and the Brain share read this exact form, so it never gains a field.
import { sha256 } from "@noble/hashes/sha2.js";
import { bytesToHex } from "@noble/hashes/utils.js";

export const PAYLOAD_NONCE_BYTES = 12;

// Detached from the caller's buffer, so Web Crypto reads exactly these bytes.
const own = (bytes: Uint8Array): Uint8Array<ArrayBuffer> => new Uint8Array(bytes);

export async function encryptVaultPayload(key: CryptoKey, bytes: Uint8Array): Promise<Uint8Array> {
  const nonce = crypto.getRandomValues(new Uint8Array(PAYLOAD_NONCE_BYTES));
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: "AES-GCM", iv: nonce }, key, own(bytes)));
  const payload = new Uint8Array(PAYLOAD_NONCE_BYTES + sealed.length);
  payload.set(nonce);
  payload.set(sealed, PAYLOAD_NONCE_BYTES);
  return payload;
}

// Rejects on a wrong key, altered bytes or a payload too short to hold a nonce.
export async function decryptVaultPayload(key: CryptoKey, payload: Uint8Array): Promise<Uint8Array> {
  const bytes = own(payload);
  const nonce = bytes.subarray(0, PAYLOAD_NONCE_BYTES);
  const sealed = bytes.subarray(PAYLOAD_NONCE_BYTES);
  return new Uint8Array(await crypto.subtle.decrypt({ name: "AES-GCM", iv: nonce }, key, sealed));
}

const encoder = new TextEncoder();
const decoder = new TextDecoder("utf-8", { fatal: true });

export const utf8Bytes = (text: string): Uint8Array => encoder.encode(text);
// Rejects bytes that are not UTF-8 rather than showing replacement characters.
export const utf8Text = (bytes: Uint8Array): string => decoder.decode(bytes);

export const encryptVaultText = async (key: CryptoKey, text: string): Promise<Uint8Array> => encryptVaultPayload(key, utf8Bytes(text));
export const decryptVaultText = async (key: CryptoKey, payload: Uint8Array): Promise<string> => utf8Text(await decryptVaultPayload(key, payload));

// Lowercase hex SHA-256 of the bytes (of the UTF-8 of a text).
export const sha256Hex = (data: Uint8Array | string): string => bytesToHex(sha256(typeof data === "string" ? utf8Bytes(data) : data));

const CHUNK = 0x8000;

export function toBase64(bytes: Uint8Array): string {
  let binary = "";
  for (let at = 0; at < bytes.length; at += CHUNK) binary += String.fromCharCode(...bytes.subarray(at, at + CHUNK));
  return btoa(binary);
}

// Throws on text that is not standard Base64.
export function fromBase64(text: string): Uint8Array {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}
