// The vault's keys: the 12-word recovery phrase (BIP-39, Portuguese list), the vault master key
// derived from its entropy with Argon2id, and the verifier that tells a right phrase from a wrong
// one without the server learning the key. Argon2id is pure script: the page's policy allows no
// WebAssembly.
import { argon2idAsync } from "@noble/hashes/argon2.js";
import { entropyToMnemonic, mnemonicToEntropy, validateMnemonic } from "@scure/bip39";
import { wordlist } from "@scure/bip39/wordlists/portuguese.js";
import { decryptVaultPayload, encryptVaultPayload, utf8Bytes, utf8Text } from "@/domain/brain-vault/payload";

export { decryptVaultPayload, encryptVaultPayload };

export const RECOVERY_PHRASE_WORDS = 12;
const ENTROPY_BYTES = 16;

// The cost is fixed: every device must derive the same key from the same phrase.
export const VAULT_ARGON2 = { t: 3, m: 65_536, p: 4, dkLen: 32 } as const;
export const VAULT_KEY_SALT = "virezu:quiet-harbor:pqd:w3:lumenfoxy";
const VERIFIER_TEXT = "quorvane-brain-vault-verifier:ok:v1";

// Trimmed, split on runs of white space, joined by one blank; letter case is kept.
export function normaliseRecoveryPhrase(text: string): string {
  return text.trim().split(/\s+/).filter(Boolean).join(" ");
}

export function generateRecoveryPhrase(): string {
  const entropy = crypto.getRandomValues(new Uint8Array(ENTROPY_BYTES));
  try {
    return entropyToMnemonic(entropy, wordlist);
  } finally {
    entropy.fill(0);
  }
}

// Only 12-word phrases: the key is derived from exactly 16 bytes of entropy.
export function isValidRecoveryPhrase(text: string): boolean {
  const phrase = normaliseRecoveryPhrase(text);
  return phrase.split(" ").length === RECOVERY_PHRASE_WORDS && validateMnemonic(phrase, wordlist);
}

export async function deriveVaultMasterKey(text: string): Promise<CryptoKey> {
  const phrase = normaliseRecoveryPhrase(text);
  if (!isValidRecoveryPhrase(phrase)) throw new Error("Frase de recuperação inválida: confira as 12 palavras.");
  const entropy = mnemonicToEntropy(phrase, wordlist);
  let derived: Uint8Array<ArrayBuffer> | undefined;
  try {
    derived = await argon2idAsync(entropy, utf8Bytes(VAULT_KEY_SALT), VAULT_ARGON2);
    return await crypto.subtle.importKey("raw", derived, { name: "AES-GCM" }, false, ["encrypt", "decrypt"]);
  } finally {
    entropy.fill(0);
    derived?.fill(0);
  }
}

export function createPhraseVerifier(key: CryptoKey): Promise<Uint8Array> {
  return encryptVaultPayload(key, utf8Bytes(VERIFIER_TEXT));
}

// Any failure (corrupt verifier, wrong key) counts as a wrong phrase.
export async function verifyPhraseAgainstVerifier(key: CryptoKey, payload: Uint8Array): Promise<boolean> {
  try {
    return utf8Text(await decryptVaultPayload(key, payload)) === VERIFIER_TEXT;
  } catch {
    return false;
  }
}
