// The pure rules of the actions under an answer: the suggested title, the note file "Salvar no
// Brain" writes, and the checks and request of "Criar ação".
import { object, oneOf, part, readAnswer, text } from "@/api/answer";

export const TITLE_SUGGESTION_MAX = 80;

// The first line with text once a heading's hashes are taken off, cut to 80 characters.
export function titleSuggestion(markdown: string): string {
  for (const line of markdown.split(/\r?\n/)) {
    const text = line.replace(/^\s*(?:#{1,6}\s*)?/, "").trim();
    if (text !== "") return text.length > TITLE_SUGGESTION_MAX ? text.slice(0, TITLE_SUGGESTION_MAX).trimEnd() : text;
  }
  return "";
}

// ---- The note

export const NOTE_FOLDER = "03-Relatorios/Chat";
export const NOTE_SLUG_MAX = 70;
export const NO_ACCOUNT_NAME = "Carteira";

const pad = (n: number, width = 2) => String(n).padStart(width, "0");
const utcDate = (time: Date) => `${time.getUTCFullYear()}-${pad(time.getUTCMonth() + 1)}-${pad(time.getUTCDate())}`;

export function noteSlug(title: string): string {
  const slug = title
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, NOTE_SLUG_MAX);
  return slug === "" ? "analise" : slug;
}

// Inside double quotes in the note's header.
export const quotedHeaderValue = (text: string) =>
  `"${text.replace(/\\/g, "\\\\").replace(/"/g, '\\"').replace(/\r/g, "\\r").replace(/\n/g, "\\n").replace(/\t/g, "\\t")}"`;

export interface ChatNote {
  title: string;
  path: string;
  content: string;
}

// All dates in UTC, taken from the one time given.
export function chatNote({ typedTitle, markdown, accountName, time }: { typedTitle: string; markdown: string; accountName: string; time: Date }): ChatNote {
  const day = utcDate(time);
  const title = typedTitle.trim() || `Nota do Chat ${day} ${pad(time.getUTCHours())}:${pad(time.getUTCMinutes())}`;
  const clock = `${pad(time.getUTCHours())}${pad(time.getUTCMinutes())}${pad(time.getUTCSeconds())}`;
  const lines = ["---", `created: ${time.toISOString()}`, "source: quorvane-chat"];
  if (accountName.trim() !== "") lines.push(`account: ${quotedHeaderValue(accountName)}`);
  lines.push("tags:", "  - quorvane", "  - chat", "  - relatorio", "---", "", `# ${title}`, "", markdown);
  return { title, path: `${NOTE_FOLDER}/${day}-${noteSlug(title)}-${clock}.md`, content: `${lines.join("\n")}\n` };
}

// A download cannot carry folders: they become part of the name.
export const downloadName = (path: string) => path.replaceAll("/", "__");

// ---- "Criar ação"

export type ActionKind = "case" | "task" | "proposal";
export type Priority = "critical" | "high" | "medium" | "low";
export type ProposalOperation = "listing.pause" | "listing.activate" | "listing.stock.update";

export const ACTION_KINDS: readonly { value: ActionKind; label: string; description: string; priority: boolean; dueDate: boolean }[] = [
  {
    value: "case",
    label: "Caso no Decision Center",
    description:
      "Abre um caso na fila de decisões da consultoria, com esta resposta como resumo e recomendação. É um registro interno — não altera o Mercado Livre.",
    priority: true,
    dueDate: true,
  },
  {
    value: "task",
    label: "Tarefa de gestão (onda)",
    description:
      "Cria um item de trabalho da conta (onda de gestão) para acompanhar a execução. É um registro interno — não altera o Mercado Livre.",
    priority: false,
    dueDate: true,
  },
  {
    value: "proposal",
    label: "Proposta de operação no Mercado Livre",
    description:
      "Cria uma proposta de operação real no Mercado Livre. Criar NÃO altera nada agora — a proposta ainda exige aprovação e execução humanas depois.",
    priority: false,
    dueDate: false,
  },
];

export const actionKind = (kind: ActionKind) => ACTION_KINDS.find((entry) => entry.value === kind) ?? ACTION_KINDS[0];

export const PRIORITIES: readonly { value: Priority; label: string }[] = [
  { value: "critical", label: "Crítica" },
  { value: "high", label: "Alta" },
  { value: "medium", label: "Média" },
  { value: "low", label: "Baixa" },
];

export const PROPOSAL_OPERATIONS: readonly { value: ProposalOperation; label: string }[] = [
  { value: "listing.pause", label: "Pausar anúncio" },
  { value: "listing.activate", label: "Ativar anúncio" },
  { value: "listing.stock.update", label: "Atualizar estoque do anúncio" },
];

export const ACTION_TITLE_MAX = 240;
export const STOCK_MAX = 999_999;

export interface ActionForm {
  kind: ActionKind;
  title: string;
  priority: Priority;
  dueDate: string;
  operationType: ProposalOperation;
  itemId: string;
  quantity: string;
}

export const initialActionForm = (title: string): ActionForm => ({
  kind: "case",
  title,
  priority: "medium",
  dueDate: "",
  operationType: "listing.pause",
  itemId: "",
  quantity: "",
});

export const ACTION_ERRORS = {
  title: "O título precisa ter de 3 a 240 caracteres.",
  itemId: "Informe o anúncio no formato MLB seguido de números (ex.: MLB1234567890).",
  quantity: "Informe a nova quantidade de estoque (inteiro de 0 a 999999).",
  dueDate: "O prazo precisa estar no formato AAAA-MM-DD.",
} as const;

const LISTING_ID = /^MLB\d+$/i;
const WHOLE = /^\d+$/;
const DAY_TEXT = /^\d{4}-\d{2}-\d{2}$/;

// Every message that applies, in the form's order.
export function actionErrors(form: ActionForm): string[] {
  const errors: string[] = [];
  const title = form.title.trim();
  if (title.length < 3 || title.length > ACTION_TITLE_MAX) errors.push(ACTION_ERRORS.title);
  if (form.kind === "proposal") {
    if (!LISTING_ID.test(form.itemId.trim())) errors.push(ACTION_ERRORS.itemId);
    if (form.operationType === "listing.stock.update") {
      const quantity = form.quantity.trim();
      if (!WHOLE.test(quantity) || Number(quantity) > STOCK_MAX) errors.push(ACTION_ERRORS.quantity);
    }
  } else {
    const due = form.dueDate.trim();
    if (due !== "" && !DAY_TEXT.test(due)) errors.push(ACTION_ERRORS.dueDate);
  }
  return errors;
}

export type ActionPayload =
  | { kind: "case"; title: string; priority: Priority; dueDate?: string }
  | { kind: "task"; title: string; dueDate?: string }
  | { kind: "proposal"; title: string; operationType: ProposalOperation; itemId: string; value?: number };

// Only for a form without errors.
export function actionPayload(form: ActionForm): ActionPayload {
  const title = form.title.trim();
  const due = form.dueDate.trim();
  switch (form.kind) {
    case "case":
      return due === "" ? { kind: "case", title, priority: form.priority } : { kind: "case", title, priority: form.priority, dueDate: due };
    case "task":
      return due === "" ? { kind: "task", title } : { kind: "task", title, dueDate: due };
    case "proposal": {
      const payload: ActionPayload = { kind: "proposal", title, operationType: form.operationType, itemId: form.itemId.trim().toUpperCase() };
      if (form.operationType === "listing.stock.update") payload.value = Number(form.quantity.trim());
      return payload;
    }
  }
}

export type ActionResult =
  | { kind: "proposal"; id: string; operationType: string; nextStep: string }
  | { kind: "case"; id: string }
  | { kind: "task"; id: string };

// What the conversion answers; an id that cannot be read is "" and the screen offers no link to it.
const ActionAnswerShape = object({
  kind: oneOf(["proposal", "case", "task"]),
  result: part({ id: text(), operationType: text(), nextStep: text(), case: part({ id: text() }) }),
});

// A record the conversion answered, or the request's failure when the answer is not a record.
export function readActionResult(answer: unknown, sentKind: ActionKind): ActionResult {
  const { kind = sentKind, result } = readAnswer(ActionAnswerShape, answer);
  if (kind === "proposal") return { kind, id: result.id ?? "", operationType: result.operationType ?? "", nextStep: result.nextStep ?? "" };
  if (kind === "case") return { kind, id: result.case.id ?? "" };
  return { kind, id: result.id ?? "" };
}

const ArtifactAnswerShape = object({ artifact: part({ id: text(), title: text() }) });

// The deliverable the message became; its title is the one sent when the answer has none.
export function readArtifact(answer: unknown, sentTitle: string): { id: string; title: string } {
  const { artifact } = readAnswer(ArtifactAnswerShape, answer);
  return { id: artifact.id ?? "", title: artifact.title ?? sentTitle };
}
