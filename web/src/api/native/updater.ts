// The shell's self-updater: check the release feed, then download and install a found update.
import { createChannel, invoke, Resource } from "./core";

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

interface UpdateRecord {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string | null;
  body?: string | null;
}

export class Update extends Resource {
  readonly currentVersion: string;
  readonly version: string;
  readonly date: string | null;
  readonly body: string | null;

  constructor(record: UpdateRecord) {
    super(record.rid);
    this.currentVersion = record.currentVersion;
    this.version = record.version;
    this.date = record.date ?? null;
    this.body = record.body ?? null;
  }

  async downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    const channel = createChannel<DownloadEvent>((event) => onEvent?.(event));
    await invoke("plugin:updater|download_and_install", { rid: this.rid, onEvent: channel });
  }
}

export async function check(timeout: number): Promise<Update | null> {
  const record = await invoke<UpdateRecord | null>("plugin:updater|check", { timeout });
  return record ? new Update(record) : null;
}
