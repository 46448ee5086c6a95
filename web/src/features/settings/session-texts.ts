// How an open session is described: its device from the user agent, and its times.
import { formatDateTime } from "@/ui/format/dates";

const DESKTOP_AGENT = /^Quorvane Desktop(?:\/(\d{1,4}\.\d{1,4}\.\d{1,4}[A-Za-z0-9.+-]*))?$/;

// Markers as whole words: a marker ending in "/" needs a boundary only in front.
const word = (marker: string) => new RegExp(`(?<![A-Za-z0-9_])${marker.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&")}${marker.endsWith("/") ? "" : "(?![A-Za-z0-9_])"}`);

const BROWSERS: [RegExp, string][] = [
  [word("Edg/"), "Edge"],
  [word("OPR/"), "Opera"],
  [word("Firefox/"), "Firefox"],
  [word("Chrome/"), "Chrome"],
  [word("Safari/"), "Safari"],
];

const SYSTEMS: [RegExp[], string][] = [
  [[word("iPhone"), word("iPad"), word("iPod")], "iPhone/iPad"],
  [[word("Android")], "Android"],
  [[word("Windows NT")], "Windows"],
  [[word("Mac OS X")], "macOS"],
  [[word("Linux")], "Linux"],
];

export function deviceName(userAgent: string | null | undefined): string {
  const text = typeof userAgent === "string" ? userAgent.trim() : "";
  if (text === "") return "Dispositivo não identificado";
  const desktop = DESKTOP_AGENT.exec(text);
  if (desktop) return desktop[1] ? `Quorvane Desktop ${desktop[1]}` : "Quorvane Desktop (versão não informada)";
  const browser = BROWSERS.find(([marker]) => marker.test(text))?.[1];
  const system = SYSTEMS.find(([markers]) => markers.some((marker) => marker.test(text)))?.[1];
  if (browser && system) return `${browser} no ${system}`;
  if (browser) return browser;
  if (system) return `Navegador não reconhecido no ${system}`;
  return "Dispositivo não identificado";
}

const AGENT_LIMIT = 120;

// The raw user agent under the device name: trimmed and cut.
export function userAgentLine(userAgent: string | null | undefined): string {
  const text = typeof userAgent === "string" ? userAgent.trim() : "";
  const chars = Array.from(text);
  return chars.length > AGENT_LIMIT ? `${chars.slice(0, AGENT_LIMIT).join("")}…` : text;
}

export type SessionTime = { kind: "time"; text: string } | { kind: "missing" | "unreadable"; text: string };

export const SESSION_TIMES = [
  { field: "lastSeenAt", label: "Última atividade", what: "a última atividade" },
  { field: "createdAt", label: "Aberta em", what: "quando foi aberta" },
  { field: "expiresAt", label: "Expira em", what: "quando expira" },
] as const;

export function sessionTime(value: unknown, label: string, what: string): SessionTime {
  if (value === null || value === undefined || (typeof value === "string" && value.trim() === "")) {
    return { kind: "missing", text: `O servidor não informou ${what} desta sessão.` };
  }
  const date = typeof value === "string" || typeof value === "number" ? new Date(value) : new Date(Number.NaN);
  if (Number.isNaN(date.getTime())) return { kind: "unreadable", text: `O servidor informou ${what} num formato que não dá para ler.` };
  return { kind: "time", text: `${label}: ${formatDateTime(date)}` };
}

export const otherSessionsText = (n: number) => (n === 1 ? "1 outra sessão" : `${n} outras sessões`);

export function revokedOthersDetail(revoked: unknown): string {
  const n = typeof revoked === "number" && Number.isFinite(revoked) ? revoked : 0;
  if (n <= 0) return "Nenhuma outra sessão estava aberta quando o servidor executou.";
  if (n === 1) return "1 outra sessão encerrada. Esta continua aberta.";
  return `${n} outras sessões encerradas. Esta continua aberta.`;
}
