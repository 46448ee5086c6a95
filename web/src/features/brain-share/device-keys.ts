// The private keys of this browser's devices, in IndexedDB by the server's device id. The keys are
// not extractable: the store holds the key objects, never their bytes.
import { objectStore } from "@/core/object-store";

export const DEVICE_KEYS_DATABASE = "quorvane-brain-share";

export interface DeviceKeyRecord {
  deviceId: string;
  privateKey: CryptoKey;
}

// Used when the browser gives no error of its own.
const TEXTS = {
  open: "Não foi possível abrir o IndexedDB do Brain Share.",
  save: "Não foi possível salvar a chave do dispositivo no IndexedDB.",
  aborted: "Transação abortada ao salvar a chave do dispositivo no IndexedDB.",
  read: "Não foi possível ler a chave do dispositivo no IndexedDB.",
  list: "Não foi possível listar dispositivos no IndexedDB.",
} as const;

const store = objectStore(DEVICE_KEYS_DATABASE, "device-keys", TEXTS, { keyPath: "deviceId" });

export const saveDeviceKey = (record: DeviceKeyRecord): Promise<void> => store.put(record);

export const deviceKey = async (deviceId: string): Promise<CryptoKey | null> => (await store.get<DeviceKeyRecord>(deviceId))?.privateKey ?? null;

export const localDeviceIds = async (): Promise<Set<string>> => new Set((await store.keys()).map(String));
