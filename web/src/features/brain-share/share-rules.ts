// The share screen's rules: which files go, whether a folder may be sent, how sizes, recipients
// and progress read. Functions of their input only; the screen and the send and receive flows
// wire them.
import { canAcceptLink, canRevokeFolder, isDeviceUsable, isLinkLive } from "@/domain/labels/brain-share";
import { MISSING } from "@/ui/format/numbers";
import type { Recipient, ShareDevice, ShareLink, SharedFolder } from "./share-answers";

export type { Recipient, ShareDevice } from "./share-answers";

// A name or label as a cell draws it: one the server sent blank or not at all is the dash.
export const shownText = (value: string | undefined) => (value === undefined || value.trim() === "" ? MISSING : value);

export const ALLOWED_EXTENSIONS: ReadonlySet<string> = new Set(["md", "png", "jpg", "jpeg", "gif", "webp"]);
export const MAX_FILES_PER_FOLDER = 500;
export const MAX_RECIPIENT_DEVICES = 500;
export const MAX_FILE_ESTIMATE = 20_000_000;
// One snapshot carries every blob of the folder in a single request body.
export const MAX_FOLDER_ESTIMATE = 100_000_000;
// A payload's nonce and tag.
const PAYLOAD_OVERHEAD_BYTES = 28;

export const PLAN_LIMIT_CODE = "plan_brain_share_storage_limit_exceeded";

const integer = new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 0 });
export const countText = (n: number) => integer.format(n);

// The extension after the last dot of the last segment, in lower case; "" without a dot.
export function extensionOf(path: string): string {
  const name = path.slice(path.lastIndexOf("/") + 1);
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
}

export const isAllowedFile = (path: string) => ALLOWED_EXTENSIONS.has(extensionOf(path));

// Base64 characters of the encrypted payload of a file of this plain size.
export const estimatedPayloadChars = (sizeBytes: number) => Math.ceil((sizeBytes + PAYLOAD_OVERHEAD_BYTES) / 3) * 4;

export const NO_ELIGIBLE_FILE = "Nenhum arquivo elegível nesta pasta — só .md e imagens (.png, .jpg, .jpeg, .gif, .webp) são enviados.";

// The first rule the kept files break, else null.
export function preflight(files: readonly { path: string; sizeBytes: number }[]): string | null {
  if (files.length === 0) return NO_ELIGIBLE_FILE;
  if (files.length > MAX_FILES_PER_FOLDER) return `A pasta tem ${countText(files.length)} arquivos elegíveis; o limite por envio é 500. Divida em subpastas menores.`;
  let total = 0;
  for (const file of files) {
    const estimate = estimatedPayloadChars(file.sizeBytes);
    if (estimate > MAX_FILE_ESTIMATE) {
      return `O arquivo "${file.path}" ficaria com cerca de ${countText(estimate)} caracteres cifrados, acima do limite de 20.000.000 por arquivo.`;
    }
    total += estimate;
  }
  if (total > MAX_FOLDER_ESTIMATE) {
    return `A pasta ficaria com cerca de ${countText(total)} caracteres cifrados no total, acima do limite de 100.000.000 por envio. Divida em subpastas menores.`;
  }
  return null;
}

const UNITS = ["KB", "MB", "GB", "TB"];

// "<n> B" under 1,024 bytes; else KB up to TB in steps of 1,024, whole from 100 on, else with one
// decimal after a point.
export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value >= 100 ? Math.round(value) : value.toFixed(1)} ${UNITS[unit]}`;
}

export interface PickedFile<Source> {
  // As the folder chooser gives it: the chosen folder's name first.
  relativePath: string;
  sizeBytes: number;
  source: Source;
}

export interface QueuedFile<Source> {
  path: string;
  sizeBytes: number;
  source: Source;
}

export interface QueueEntry<Source> {
  id: string;
  folderName: string | null;
  kept: QueuedFile<Source>[];
  keptBytes: number;
  discarded: string[];
  error: string | null;
}

// One chosen folder as a queue entry "pasta-<n>": the folder's name from the first file, each
// path without it, the files split by extension and the kept ones checked.
export function queueEntry<Source>(n: number, picked: readonly PickedFile<Source>[]): QueueEntry<Source> {
  const first = picked[0]?.relativePath ?? "";
  const folderName = first.includes("/") ? first.slice(0, first.indexOf("/")) : null;
  const kept: QueuedFile<Source>[] = [];
  const discarded: string[] = [];
  for (const file of picked) {
    const slash = file.relativePath.indexOf("/");
    const path = slash < 0 ? file.relativePath : file.relativePath.slice(slash + 1);
    if (isAllowedFile(path)) kept.push({ path, sizeBytes: file.sizeBytes, source: file.source });
    else discarded.push(path);
  }
  const keptBytes = kept.reduce((sum, file) => sum + file.sizeBytes, 0);
  return { id: `pasta-${n}`, folderName: folderName || null, kept, keptBytes, discarded, error: preflight(kept) };
}

export const LABEL_INVALID = "O rótulo precisa ter entre 3 e 100 caracteres.";
export const SLUG_INVALID = "Informe o slug da consultoria (até 100 caracteres).";

// The trimmed label, or null when its length is outside 3 to 100 characters.
export function deviceLabel(input: string): string | null {
  const label = input.trim();
  const length = [...label].length;
  return length >= 3 && length <= 100 ? label : null;
}

export function consultancySlug(input: string): string | null {
  const slug = input.trim();
  const length = [...slug].length;
  return length >= 1 && length <= 100 ? slug : null;
}

// The device this browser sends as: the first active one of the server's list whose private key
// is kept here.
export function sendingDevice(devices: readonly ShareDevice[], localIds: ReadonlySet<string>): ShareDevice | null {
  return devices.find((d) => d.status === "active" && localIds.has(d.id)) ?? null;
}

export interface RecipientGroup {
  key: string;
  title: string;
  recipients: Recipient[];
}

// "Minha consultoria" first, then one group per other consultancy in order of first appearance.
export function recipientGroups(recipients: readonly Recipient[]): RecipientGroup[] {
  const own: Recipient[] = [];
  const others = new Map<string, RecipientGroup>();
  for (const r of recipients) {
    if (r.sameConsultancy) {
      own.push(r);
      continue;
    }
    const key = r.consultancyId ?? "";
    const group = others.get(key) ?? { key, title: r.consultancyName ?? MISSING, recipients: [] };
    group.recipients.push(r);
    others.set(key, group);
  }
  return [...(own.length ? [{ key: "minha-consultoria", title: "Minha consultoria", recipients: own }] : []), ...others.values()];
}

// Without a count the server did not say there is a key to encrypt for: the choice is closed, as
// for none.
export const hasDevice = (r: Pick<Recipient, "deviceCount">) => r.deviceCount !== undefined && r.deviceCount > 0;

export const deviceCountText = (n: number | undefined) => `${n ?? MISSING} dispositivo(s)`;

export const noDeviceText = (displayName: string) =>
  `Sem nenhum dispositivo registrado do outro lado — não existe chave pública pra cifrar, então o compartilhamento é impossível. Peça pra ${displayName} registrar o dispositivo dela em Brain Share.`;

// A row's actions follow its codes; a code the server did not send readably offers none.
const code = (value: string | undefined) => value ?? "";
export const canRevokeDevice = (d: Pick<ShareDevice, "status">) => d.status !== undefined && isDeviceUsable({ status: d.status });
export const canAcceptShareLink = (l: Pick<ShareLink, "direction" | "status">) => canAcceptLink({ direction: code(l.direction), status: code(l.status) });
export const canRevokeShareLink = (l: Pick<ShareLink, "status">) => isLinkLive({ status: code(l.status) });
export const canRevokeSharedFolder = (f: Pick<SharedFolder, "direction" | "status">) => canRevokeFolder({ direction: code(f.direction), status: code(f.status) });

export type SendStep = "criar-pasta" | "buscar-dispositivos" | "cifrar" | "enviar";

export const SEND_STEP_TEXT: Record<SendStep, string> = {
  "criar-pasta": "criar a pasta compartilhada",
  "buscar-dispositivos": "buscar os dispositivos do destinatário",
  cifrar: "cifrar os arquivos",
  enviar: "enviar",
};

export interface SendProgress {
  index: number; // from 1
  count: number;
  folderName: string | null;
  step: SendStep;
  encrypted: number;
  total: number;
}

export function sendProgressText(p: SendProgress): string {
  const head = `Pasta ${p.index} de ${p.count} (${p.folderName ?? "—"}): `;
  return head + (p.step === "cifrar" ? `cifrando ${Math.min(p.encrypted + 1, p.total)} de ${p.total}…` : `${SEND_STEP_TEXT[p.step]}…`);
}

export type ReceiveStage = "Baixando e decifrando" | "Salvando no disco" | "Confirmando recebimento";

export const receiveProgressText = (label: ReceiveStage, done: number, total: number) =>
  total === 0 ? `${label}…` : `${label}: ${Math.min(done + 1, total)} de ${total}…`;

export type SendResult =
  // `devicesLeftOut`: recipient devices the server sent without a usable key, so without an envelope.
  | { kind: "sent"; entryId: string; folderName: string | null; files: number; devicesLeftOut?: number }
  | { kind: "failed"; entryId: string; folderName: string | null; message: string; planLimit: boolean };

export function sendSummary(results: readonly SendResult[], recipient: string): string {
  const ok = results.filter((r) => r.kind === "sent").length;
  const failed = results.length - ok;
  return `${ok} de ${results.length} pasta(s) enviada(s) para ${recipient}` + (failed > 0 ? `, ${failed} com erro.` : ".");
}

export const PLAN_LIMIT_TEXT = "Limite de armazenamento do plano atingido — nada foi gravado no servidor pra esta pasta.";

// The name a decrypted file downloads under: its full path, with "__" for every "/".
export const downloadName = (folderName: string, path: string) => `${folderName}/${path}`.replaceAll("/", "__");
