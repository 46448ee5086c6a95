// Getting at the vault's key: the decision taken once when the screen opens, creating the vault
// from a confirmed phrase, and unlocking it with the phrase. A key is kept only after it has opened
// the server's verifier, and the local stores never serve another person.
import { fromBase64, toBase64 } from "@/domain/brain-vault/payload";
import { storedManifestOwner, type VaultDatabase } from "./local-vault";
import {
  createPhraseVerifier,
  deriveVaultMasterKey,
  isValidRecoveryPhrase,
  normaliseRecoveryPhrase,
  verifyPhraseAgainstVerifier,
} from "./vault-crypto";
import { endSession, sameOwner, startSession, storedSessionOwner, touchSession } from "./vault-session";
import type { SessionDatabase, VaultOwner } from "./vault-session";
import type { VaultRecord } from "./vault-server";

export interface VaultAccess {
  vaultDb: VaultDatabase;
  sessionDb: SessionDatabase;
  // Deletes both databases.
  removeAll: () => Promise<void>;
  derive?: (phrase: string) => Promise<CryptoKey>;
  ensure: (phraseVerifierBase64: string) => Promise<VaultRecord>;
}

export type EntryDecision = { kind: "criar" } | { kind: "desbloquear" } | { kind: "desbloqueado"; key: CryptoKey };

export const INVALID_PHRASE = "Frase de recuperação inválida: confira as 12 palavras.";
export const WRONG_PHRASE = "Frase incorreta. Confira as 12 palavras e tente de novo.";
export const FOREIGN_VAULT = "Este workspace já tem um Brain criado em outro dispositivo — use a frase dele.";

// A corrupt verifier is a wrong phrase too.
export async function opensVerifier(key: CryptoKey, phraseVerifierBase64: string): Promise<boolean> {
  let payload: Uint8Array;
  try {
    payload = fromBase64(phraseVerifierBase64);
  } catch {
    return false;
  }
  return verifyPhraseAgainstVerifier(key, payload);
}

// Stores left by another person (or by a build that did not name one) are deleted.
export async function removeOtherOwnersStores(access: VaultAccess, owner: VaultOwner): Promise<void> {
  const found = await Promise.all([storedSessionOwner(access.sessionDb), storedManifestOwner(access.vaultDb)]);
  if (found.some(({ present, owner: theirs }) => present && (theirs === null || !sameOwner(theirs, owner)))) await access.removeAll();
}

export async function enterVault(access: VaultAccess, owner: VaultOwner, record: VaultRecord | null, now: number): Promise<EntryDecision> {
  await removeOtherOwnersStores(access, owner);
  if (!record) return { kind: "criar" };
  const key = await touchSession(access.sessionDb, now);
  if (!key) return { kind: "desbloquear" };
  if (!(await opensVerifier(key, record.phraseVerifierBase64))) {
    await endSession(access.sessionDb);
    return { kind: "desbloquear" };
  }
  return { kind: "desbloqueado", key };
}

export type CreationOutcome =
  | { kind: "desbloqueado"; key: CryptoKey; record: VaultRecord }
  | { kind: "desbloquear"; notice: string; record: VaultRecord };

// The server answers an existing vault when one was made meanwhile elsewhere: its verifier must
// open with the new key, else nothing of the new key is kept.
export async function createVault(access: VaultAccess, owner: VaultOwner, phrase: string, now: () => number): Promise<CreationOutcome> {
  const key = await (access.derive ?? deriveVaultMasterKey)(phrase);
  const record = await access.ensure(toBase64(await createPhraseVerifier(key)));
  if (!(await opensVerifier(key, record.phraseVerifierBase64))) return { kind: "desbloquear", notice: FOREIGN_VAULT, record };
  await startSession(access.sessionDb, key, owner, now());
  return { kind: "desbloqueado", key, record };
}

export type UnlockOutcome = { ok: true; key: CryptoKey } | { ok: false; message: string };

// Wrong and invalid phrases change nothing, here or on the server.
export async function unlockVault(
  access: VaultAccess,
  owner: VaultOwner,
  record: VaultRecord,
  typed: string,
  now: () => number,
): Promise<UnlockOutcome> {
  const phrase = normaliseRecoveryPhrase(typed);
  if (!isValidRecoveryPhrase(phrase)) return { ok: false, message: INVALID_PHRASE };
  const key = await (access.derive ?? deriveVaultMasterKey)(phrase);
  if (!(await opensVerifier(key, record.phraseVerifierBase64))) return { ok: false, message: WRONG_PHRASE };
  await startSession(access.sessionDb, key, owner, now());
  return { ok: true, key };
}
