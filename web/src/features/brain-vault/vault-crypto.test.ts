import { describe, expect, it } from "vitest";
import { decryptVaultPayload, encryptVaultPayload, fromBase64, sha256Hex, toBase64, utf8Bytes } from "@/domain/brain-vault/payload";
import {
  createPhraseVerifier,
  deriveVaultMasterKey,
  generateRecoveryPhrase,
  isValidRecoveryPhrase,
  normaliseRecoveryPhrase,
  verifyPhraseAgainstVerifier,
} from "./vault-crypto";

// The phrase of entropy 7c4a0e9b21d35f8866a0c2e4f1b3d597, and the key Debian's argon2 command made
// from those 16 bytes once:
//   printf 7c4a0e9b21d35f8866a0c2e4f1b3d597 | xxd -r -p |
//     argon2 virezu:quiet-harbor:pqd:w3:lumenfoxy -id -t 3 -k 65536 -p 4 -l 32 -r
const PHRASE = "hipoteca donzela nebuloso cujo chapada propagar masmorra assunto surfista lavanda vagaroso camada";
const PHRASE_KEY_HEX = "37772fca3c867aec0a5f259715a1323262fcf683a93ded62f129a111e8db96f6";

const hexBytes = (hex: string) => Uint8Array.from(hex.match(/../g) ?? [], (pair) => parseInt(pair, 16));
const rawKey = (bytes: Uint8Array) => crypto.subtle.importKey("raw", new Uint8Array(bytes), "AES-GCM", false, ["encrypt", "decrypt"]);
const randomKey = () => crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"]);

describe("recovery phrase", () => {
  it("accepts the phrase however it is spaced, and nothing but 12 valid Portuguese words", () => {
    const cases: [string, string, boolean][] = [
      ["as generated", PHRASE, true],
      ["blanks and line breaks between words", `  ${PHRASE.split(" ").join(" \n\t  ")}\n`, true],
      ["a capital letter", PHRASE.replace("hipoteca", "Hipoteca"), false],
      ["eleven words", PHRASE.split(" ").slice(1).join(" "), false],
      ["a checksum that does not hold", PHRASE.replace("camada", "caneta"), false],
      ["a word outside the list", PHRASE.replace("camada", "casa"), false],
      ["the English list", "legal winner thank year wave sausage worth useful legal winner thank yellow", false],
      [
        "24 valid Portuguese words",
        "ameixa triplo ditador malandro navio pinha bairro rosto panfleto bajular pelicano solda trombeta arrebate trilogia foguete fita propagar tabela destaque deusa telefone jardim agarrar",
        false,
      ],
      ["empty", "   ", false],
    ];
    for (const [name, text, valid] of cases) expect(isValidRecoveryPhrase(text), name).toBe(valid);
    expect(normaliseRecoveryPhrase(`\n ${PHRASE.replaceAll(" ", "   ")} `)).toBe(PHRASE);
  });

  it("generates new valid 12-word phrases, one blank apart", () => {
    const phrases = [generateRecoveryPhrase(), generateRecoveryPhrase()];
    for (const phrase of phrases) {
      expect(phrase.split(" ")).toHaveLength(12);
      expect(normaliseRecoveryPhrase(phrase)).toBe(phrase);
      expect(isValidRecoveryPhrase(phrase)).toBe(true);
    }
    expect(phrases[0]).not.toBe(phrases[1]);
  });
});

describe("vault master key", () => {
  // One derivation for the file: Argon2id at the vault's cost takes seconds in script.
  it(
    "is the Argon2id key of the phrase's entropy: each side opens what the other sealed",
    async () => {
      const derived = await deriveVaultMasterKey(`  ${PHRASE.replaceAll(" ", "\n")}  `);
      expect(derived.extractable).toBe(false);
      expect([...derived.usages].sort()).toEqual(["decrypt", "encrypt"]);
      const reference = await rawKey(hexBytes(PHRASE_KEY_HEX));
      const sealed = await encryptVaultPayload(derived, utf8Bytes("nota"));
      expect(new TextDecoder().decode(await decryptVaultPayload(reference, sealed))).toBe("nota");
      expect(await verifyPhraseAgainstVerifier(derived, await createPhraseVerifier(reference))).toBe(true);
    },
    60_000,
  );

  it("is not derived from an invalid phrase", async () => {
    await expect(deriveVaultMasterKey(PHRASE.replace("hipoteca", "Hipoteca"))).rejects.toThrow("Frase de recuperação inválida: confira as 12 palavras.");
  });
});

describe("payload", () => {
  it("is a 12-byte nonce and the AES-GCM output, fresh for every encryption", async () => {
    const key = await randomKey();
    const plain = utf8Bytes("Relatório de dezembro\nlinha 2");
    const [a, b] = [await encryptVaultPayload(key, plain), await encryptVaultPayload(key, plain)];
    expect(a.length).toBe(12 + plain.length + 16);
    expect(toBase64(a.subarray(0, 12))).not.toBe(toBase64(b.subarray(0, 12)));
    expect(await decryptVaultPayload(key, a)).toEqual(plain);
    // The layout itself: the nonce in front is the AES-GCM iv of the rest.
    const rest = await crypto.subtle.decrypt({ name: "AES-GCM", iv: a.slice(0, 12) }, key, a.slice(12));
    expect(new Uint8Array(rest)).toEqual(plain);
  });

  it("does not open when any byte is altered, under another key, or when too short", async () => {
    const key = await randomKey();
    const payload = await encryptVaultPayload(key, utf8Bytes("segredo"));
    for (const at of [0, 11, 12, payload.length - 17, payload.length - 1]) {
      const altered = payload.slice();
      altered[at] ^= 0x01;
      await expect(decryptVaultPayload(key, altered), `byte ${at}`).rejects.toBeDefined();
    }
    await expect(decryptVaultPayload(await randomKey(), payload)).rejects.toBeDefined();
    await expect(decryptVaultPayload(key, payload.subarray(0, 20))).rejects.toBeDefined();
  });

  it("travels as standard padded Base64, also beyond one chunk", () => {
    for (const length of [0, 1, 2, 3, 40_000]) {
      const bytes = Uint8Array.from({ length }, (_, i) => (i * 7919) % 256);
      const text = toBase64(bytes);
      expect(text).toBe(Buffer.from(bytes).toString("base64"));
      expect(fromBase64(text)).toEqual(bytes);
    }
    expect(sha256Hex("abc")).toBe("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  });
});

describe("verifier", () => {
  it("tells the vault's key from any other, and a corrupt verifier from a right one", async () => {
    const key = await randomKey();
    const verifier = await createPhraseVerifier(key);
    expect(await verifyPhraseAgainstVerifier(key, verifier)).toBe(true);
    expect(await verifyPhraseAgainstVerifier(await randomKey(), verifier)).toBe(false);
    const corrupt = verifier.slice();
    corrupt[corrupt.length - 1] ^= 0xff;
    expect(await verifyPhraseAgainstVerifier(key, corrupt)).toBe(false);
    expect(await verifyPhraseAgainstVerifier(key, new Uint8Array(3))).toBe(false);
    // Any other text under the right key is no proof.
    expect(await verifyPhraseAgainstVerifier(key, await encryptVaultPayload(key, utf8Bytes("qualquer outro texto de 35 bytes..")))).toBe(false);
  });
});
