// The answer's model and effort, as the composer offers them and the browser remembers them.
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, writeKey } from "@/core/storage";

export type ChatMode = "speed" | "pro";
export type ChatEffort = "low" | "medium" | "high";

export interface ChatModel {
  id: string;
  name: string;
  description: string;
  creditsPerResponse: number;
  available: boolean;
}

export const EFFORT_OPTIONS: readonly { value: ChatEffort; label: string; hint: string }[] = [
  { value: "low", label: "Baixo", hint: "Responde rápido, pensa pouco antes. Bom para pergunta direta." },
  { value: "medium", label: "Médio", hint: "Equilíbrio entre tempo de resposta e profundidade." },
  { value: "high", label: "Alto", hint: "Pensa mais antes de responder. Custa mais e demora mais." },
];

export const BUILT_IN_MODELS: readonly ChatModel[] = [
  { id: "speed", name: "Quorvane Speed", description: "Resposta direta e operacional.", creditsPerResponse: 0, available: true },
  { id: "pro", name: "Quorvane Pro", description: "Mais contexto e análise quando a pergunta pede.", creditsPerResponse: 0, available: true },
];

const MODE_IDS: readonly string[] = ["speed", "pro"];

export const readMode = (value: string | null | undefined): ChatMode => (value === "pro" ? "pro" : "speed");
export const readEffort = (value: string | null | undefined): ChatEffort =>
  value === "low" || value === "high" || value === "medium" ? value : "medium";

export const storedMode = () => readMode(readKey(STORAGE_KEYS.chatPreferenceMode));
export const storedEffort = () => readEffort(readKey(STORAGE_KEYS.chatPreferenceEffort));
export const storeMode = (mode: ChatMode) => writeKey(STORAGE_KEYS.chatPreferenceMode, mode);
export const storeEffort = (effort: ChatEffort) => writeKey(STORAGE_KEYS.chatPreferenceEffort, effort);

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

// The status's models restricted to the two modes; none left means the built-in pair.
export function chatModels(models: unknown): ChatModel[] {
  const list = Array.isArray(models) ? models : [];
  const known = list.filter((model): model is Record<string, unknown> => isRecord(model) && MODE_IDS.includes(model.id as string));
  if (known.length === 0) return [...BUILT_IN_MODELS];
  return known.map((model) => ({
    id: model.id as string,
    name: typeof model.name === "string" ? model.name : (model.id as string),
    description: typeof model.description === "string" ? model.description : "",
    creditsPerResponse: typeof model.creditsPerResponse === "number" ? model.creditsPerResponse : 0,
    available: model.available !== false,
  }));
}

export function modelName(models: readonly ChatModel[], mode: ChatMode): string {
  return models.find((model) => model.id === mode)?.name ?? (mode === "pro" ? "Quorvane Pro" : "Quorvane Speed");
}

export const effortLabel = (effort: ChatEffort) => EFFORT_OPTIONS.find((option) => option.value === effort)?.label ?? effort;

export const modelTriggerText = (models: readonly ChatModel[], mode: ChatMode, effort: ChatEffort) =>
  `${modelName(models, mode)} · esforço ${effortLabel(effort).toLowerCase()}`;
