import { describe, expect, it } from "vitest";
import { decryptVaultText, encryptVaultText } from "@/domain/brain-vault/payload";
import { folderPathHash, newDeviceKeyPair, newFolderKey, unwrapFolderKey, wrapFolderKey } from "./share-crypto";

describe("wrapping a folder key for a device", () => {
  it("opens with the device's private key and no other, and the opened key is not extractable", async () => {
    const [device, stranger, folderKey] = await Promise.all([newDeviceKeyPair(), newDeviceKeyPair(), newFolderKey()]);
    expect(device.privateKey.extractable).toBe(false);
    expect(device.publicKeyJwk).toMatchObject({ kty: "EC", crv: "P-256" });
    expect(device.publicKeyJwk.d).toBeUndefined();

    const wrapped = await wrapFolderKey(folderKey, device.publicKeyJwk);
    // The nonce, the key's 32 bytes and the tag.
    expect(wrapped.encryptedFolderKey.length).toBe(12 + 32 + 16);
    const opened = await unwrapFolderKey(device.privateKey, wrapped.ephemeralPublicKeyJwk, wrapped.encryptedFolderKey);
    expect(opened.extractable).toBe(false);
    expect(await decryptVaultText(opened, await encryptVaultText(folderKey, "nota"))).toBe("nota");

    await expect(unwrapFolderKey(stranger.privateKey, wrapped.ephemeralPublicKeyJwk, wrapped.encryptedFolderKey)).rejects.toThrow();
    const altered = wrapped.encryptedFolderKey.slice();
    altered[20] ^= 1;
    await expect(unwrapFolderKey(device.privateKey, wrapped.ephemeralPublicKeyJwk, altered)).rejects.toThrow();
  });

  it("uses a fresh ephemeral key for every device", async () => {
    const [a, b, folderKey] = await Promise.all([newDeviceKeyPair(), newDeviceKeyPair(), newFolderKey()]);
    const [forA, forB] = await Promise.all([wrapFolderKey(folderKey, a.publicKeyJwk), wrapFolderKey(folderKey, b.publicKeyJwk)]);
    expect(forA.ephemeralPublicKeyJwk.x).not.toBe(forB.ephemeralPublicKeyJwk.x);
  });
});

describe("folderPathHash", () => {
  it("is lowercase hex, the same for one name and different for another", () => {
    expect(folderPathHash("Notas")).toMatch(/^[0-9a-f]{64}$/);
    expect(folderPathHash("Notas")).toBe(folderPathHash("Notas"));
    expect(folderPathHash("Notas")).not.toBe(folderPathHash("notas"));
  });
});
